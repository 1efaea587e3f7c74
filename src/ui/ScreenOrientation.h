// Keeps the e-reader's own screen rotation and the program's apart across
// runs: the system's is recorded at start and given back at the end, the
// program's recorded at the end and put back at the next start. Each lives
// in a small file of _Configuration.
#pragma once

#include <string>

class CScreenOrientation {
public:
  static constexpr unsigned invalid = 0xFFFF;

  explicit CScreenOrientation(const std::string& directory);
  virtual ~CScreenOrientation();
  CScreenOrientation(const CScreenOrientation&) = delete;
  CScreenOrientation& operator=(const CScreenOrientation&) = delete;

  // The rotation in force (DisplayOrientation_t), invalid when unreadable.
  static unsigned GetScreenSetting();
  // The number on file, invalid when there is none or it is no rotation.
  static unsigned GetSavedSetting(const std::string& path);
  static bool Save(const std::string& path);
  static bool Restore(const std::string& path);
  static bool SetScreenSetting(unsigned rotation);

  const std::string& ProgramFile() const { return mZVFilePath; }
  const std::string& SystemFile() const { return mOSFilePath; }

private:
  std::string mZVFilePath;
  std::string mOSFilePath;
};
