// The typed values behind the dialogs' properties: limits, steps, edit and
// display formats, the choice list of the picker, the keyboard, and one
// access callback that tells the dialog of every change. Main thread only.
#pragma once

#include <string>
#include <vector>


struct ComboListEntry_t {
  int ItemIndex;
  int DataFieldIndex;  // what SetFromCombo receives
  std::string StringValue;
  std::string StringValueFormatted;
};

class ComboList {
public:
  static constexpr int ComboPopupLISTMAX = 2000;
  // Reserved data indices (never a position or an id, never -1).
  static constexpr int ComboMoreAfterIndex = -800001;
  static constexpr int ComboMoreBeforeIndex = -800002;
  static constexpr int ComboSteppedIndex = -800003;

  ComboList() = default;
  ComboList(const ComboList&) = delete;
  ComboList& operator=(const ComboList&) = delete;
  ~ComboList() { FreeComboPopupItemList(); }

  // A heap entry with copies of the texts (null gives ""); the stepped
  // index is stored as 0.
  static ComboListEntry_t* CreateItem(int item_index, int data_index, const char* text,
                                      const char* formatted);
  // Appends an entry; false (and nothing added) once the list is full.
  bool Append(int data_index, const char* text, const char* formatted);
  void FreeComboPopupItemList();

  int ComboPopupDrawListIndex = 0;
  int ComboPopupItemIndex = -1;
  int ComboPopupItemSavedIndex = -1;
  int ComboPopupItemCount = 0;
  ComboListEntry_t* ComboPopupItemList[ComboPopupLISTMAX] = {};
  int PropertyDataFieldIndexSaved = 0;
  char PropertyValueSaved[100] = "";
  char PropertyValueSavedFormatted[100] = "";
};

class DataField {
public:
  enum DataAccessKind_t { daGet = 0, daPut = 1, daChange = 2, daInc = 3, daDec = 4, daSpecial = 5 };
  using DataAccessCallback_t = void (*)(DataField* sender, DataAccessKind_t mode);

  DataField(const char* edit_format, const char* display_format, DataAccessCallback_t callback);
  DataField(const DataField&) = delete;
  DataField& operator=(const DataField&) = delete;
  virtual ~DataField() = default;

  virtual void Clear() {}
  virtual void Special() { Access(daSpecial); }
  virtual void Inc() { Access(daInc); }
  virtual void Dec() { Access(daDec); }
  virtual void GetData() { Access(daGet); }
  virtual void SetData() { Access(daPut); }

  virtual bool GetAsBoolean() const { return false; }
  virtual int GetAsInteger() const { return 0; }
  virtual double GetAsFloat() const { return 0.0; }
  virtual const char* GetAsString() const { return nullptr; }
  virtual const char* GetAsDisplayString() const { return GetAsString(); }

  virtual bool SetAsBoolean(bool) { return false; }
  virtual int SetAsInteger(int) { return 0; }
  virtual double SetAsFloat(double) { return 0.0; }
  virtual const char* SetAsString(const char*) { return nullptr; }

  virtual void Set(bool) {}
  virtual void Set(int) {}
  virtual void Set(double) {}
  virtual void Set(const char*) {}
  virtual void Set(unsigned) {}

  virtual int SetMin(int) { return 0; }
  virtual double SetMin(double) { return 0.0; }
  virtual int SetStep(int) { return 0; }
  virtual double SetStep(double) { return 0.0; }
  virtual int SetMax(int) { return 0; }
  virtual double SetMax(double) { return 0.0; }

  virtual void addEnumText(const char*, const char* = nullptr) {}
  virtual void addEnumTextNoLF(const char*) {}
  virtual void Sort(int = 0) {}
  virtual int Find(const char*) const { return -1; }
  virtual int CreateComboList() { return 0; }
  // Opens the keyboard of the field; false when it has none.
  virtual bool CreateKeyboard() { return false; }
  virtual void SetFromCombo(int index, const char*) { SetAsInteger(index); }

  void SetDisplayFormat(const char* text);
  void SetEditFormat(const char* text);
  // At most 10 characters.
  void SetUnits(const char* text);
  const char* GetUnits() const { return mUnits; }
  // The display (formatted) or edit text, at most 99 characters; "" for none.
  void CopyString(char* buffer, bool formatted) const;
  int CreateComboListStepping();

  bool GetSupportCombo() const { return SupportCombo; }
  ComboList& GetCombo() { return mComboList; }
  void SetDetachGUI(bool value) { mDetachGUI = value; }
  bool GetDetachGUI() const { return mDetachGUI; }
  void SetDisableSpeedUp(bool value) { mDisableSpeedup = value; }
  bool GetDisableSpeedUp() const { return mDisableSpeedup; }
  void SetDataAccessCallback(DataAccessCallback_t cb);

  int Use() { return ++mUsageCounter; }
  int Unuse() { return --mUsageCounter; }

protected:
  void Access(DataAccessKind_t kind) {
    if (!mDetachGUI) mOnDataAccess(this, kind);
  }

  bool SupportCombo = false;
  DataAccessCallback_t mOnDataAccess;
  char mEditFormat[33] = "";
  char mDisplayFormat[33] = "";
  char mUnits[11] = "";
  ComboList mComboList;
  int mUsageCounter = 0;
  bool mDisableSpeedup = false;
  bool mDetachGUI = false;
};

using DataAccessCallback_t = DataField::DataAccessCallback_t;

class DataFieldBoolean : public DataField {
public:
  DataFieldBoolean(const char* edit_format, const char* display_format, bool value,
                   const char* text_true, const char* text_false, DataAccessCallback_t callback);

  void Inc() override { SetAsBoolean(!mValue); }
  void Dec() override { SetAsBoolean(!mValue); }
  bool GetAsBoolean() const override { return mValue; }
  int GetAsInteger() const override { return mValue ? 1 : 0; }
  double GetAsFloat() const override { return mValue ? 1.0 : 0.0; }
  const char* GetAsString() const override { return mValue ? mTextTrue : mTextFalse; }
  void Set(bool value) override { mValue = value; }
  void Set(int value) override { mValue = value >= 1; }
  bool SetAsBoolean(bool value) override;
  int SetAsInteger(int value) override;
  double SetAsFloat(double value) override;
  const char* SetAsString(const char* value) override;
  int CreateComboList() override;

private:
  bool mValue;
  char mTextTrue[33];
  char mTextFalse[33];
};

struct DataFieldEnumEntry {
  unsigned index;  // the id
  std::string mText;
  std::string mLabel;
};

class DataFieldEnum : public DataField {
public:
  DataFieldEnum(const char* edit_format, const char* display_format, DataAccessCallback_t callback);

  void Clear() override;
  void Inc() override;
  void Dec() override;
  bool GetAsBoolean() const override;
  int GetAsInteger() const override;
  const char* GetAsString() const override;
  const char* GetAsDisplayString() const override;
  void Set(unsigned id) override;
  void Set(int id) override;
  void Set(bool value) override { Set(value ? 1u : 0u); }
  int SetAsInteger(int id) override;
  void addEnumText(const char* text, const char* label = nullptr) override;
  void addEnumTextNoLF(const char* text) override;
  void Sort(int start = 0) override;
  int Find(const char* text) const override;
  int CreateComboList() override;
  unsigned Count() const { return unsigned(mEntries.size()); }

private:
  unsigned mValue = 0;  // position of the selected entry
  std::vector<DataFieldEnumEntry> mEntries;
};

struct DataFieldFileReaderEntry {
  std::string mTextFile;      // shown name
  std::string mTextPathFile;  // path relative to the scanned folder
};

class DataFieldFileReader : public DataField {
public:
  static constexpr unsigned MAX_FILES = 300;

  DataFieldFileReader(const char* edit_format, const char* display_format,
                      DataAccessCallback_t callback);

  void Clear() override;
  void Inc() override;
  void Dec() override;
  int GetAsInteger() const override { return int(mValue); }
  const char* GetAsString() const override;
  void Set(int value) override;
  int SetAsInteger(int value) override;
  void Sort(int start = 0) override;
  int CreateComboList() override;

  void addFile(const char* name, const char* path);
  // Every file of the subdirectory of the user data folder (and its
  // subdirectories) that passes the filter, sorted by name.
  bool ScanDirectoryTop(const char* subdirectory, const char* filter);
  bool ScanDirectories(const char* top, const char* subdirectory, const char* filter);
  unsigned GetNumFiles() const { return nFiles; }
  const char* GetPathFile() const;
  bool Lookup(const char* path);
  int GetLabelIndex(const char* name) const;
  static bool checkFilter(const char* name, const char* filter);

private:
  bool ScanFolder(const std::string& top, const std::string& sub, const char* filter, int depth);

  unsigned nFiles = 1;
  unsigned mValue = 0;
  std::vector<DataFieldFileReaderEntry> fields;  // entry 0 is the none entry
};

class DataFieldInteger : public DataField {
public:
  DataFieldInteger(const char* edit_format, const char* display_format, int min, int max,
                   int value, int step, DataAccessCallback_t callback);

  void Inc() override;
  void Dec() override;
  bool GetAsBoolean() const override { return mValue != 0; }
  int GetAsInteger() const override { return mValue; }
  double GetAsFloat() const override { return mValue; }
  const char* GetAsString() const override;
  const char* GetAsDisplayString() const override;
  void Set(int value) override { mValue = value; }
  int SetMin(int value) override;
  int SetMax(int value) override;
  // A step of 0 is refused (the old one stays).
  int SetStep(int value) override;
  bool SetAsBoolean(bool value) override;
  int SetAsInteger(int value) override;
  double SetAsFloat(double value) override;
  const char* SetAsString(const char* value) override;
  bool CreateKeyboard() override;
  int CreateComboList() override { return CreateComboListStepping(); }
  void SetFromCombo(int, const char* text) override { SetAsString(text); }

private:
  int SpeedUp(bool up);
  // Value plus delta, held to the limits without overflowing.
  int Offset(long long delta) const;

  int mValue, mMin, mMax, mStep;
  unsigned mTmLastStep = 0;  // monotonic ms of the last step
  int mSpeedup = 0;
  mutable char mOutBuf[129] = "";
};

class DataFieldFloat : public DataField {
public:
  DataFieldFloat(const char* edit_format, const char* display_format, double min, double max,
                 double value, double step, int fine, DataAccessCallback_t callback);

  void Inc() override;
  void Dec() override;
  bool GetAsBoolean() const override { return mValue != 0.0; }
  int GetAsInteger() const override;
  double GetAsFloat() const override { return mValue; }
  const char* GetAsString() const override;
  const char* GetAsDisplayString() const override;
  void Set(double value) override { mValue = value; }
  void Set(int value) override { mValue = value; }
  double SetMin(double value) override;
  double SetMax(double value) override;
  double SetStep(double value) override;
  bool SetAsBoolean(bool value) override;
  int SetAsInteger(int value) override;
  double SetAsFloat(double value) override;
  const char* SetAsString(const char* value) override;
  bool CreateKeyboard() override;
  int CreateComboList() override { return CreateComboListStepping(); }
  void SetFromCombo(int, const char* text) override { SetAsString(text); }

private:
  int SpeedUp(bool up);

  double mValue, mMin, mMax, mStep;
  unsigned mTmLastStep = 0;  // monotonic ms of the last step
  int mSpeedup = 0;
  int mFine;
  mutable char mOutBuf[129] = "";
};

class DataFieldString : public DataField {
public:
  DataFieldString(const char* edit_format, const char* display_format, const char* value,
                  DataAccessCallback_t callback);

  const char* GetAsString() const override { return mValue; }
  void Set(const char* value) override;
  const char* SetAsString(const char* value) override;
  bool CreateKeyboard() override;

private:
  char mValue[32] = "";
};

// The step acceleration: the last step's direction, shared by all fields.
extern bool DataFieldKeyUp;

// The step multiplier (1 or 10) of a number field's step in a direction.
int DataFieldSpeedUp(bool up, bool disabled, unsigned& last_step, int& speedup);

// A printf format that takes exactly one number of the kind ('d' integer,
// 'f' floating) and at most one text after it (the units); anything else is
// refused, so a bad form cannot make the formatting read what it was not given.
bool IsNumberFormat(const char* format, char kind);
