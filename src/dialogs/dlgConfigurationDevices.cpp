// The configuration dialog's device page: the driver, port and speed of
// each slot.
#include "dialogs/dlgConfigurationParts.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "comm/ComPortList.h"
#include "comm/Device.h"
#include "comm/Sound.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/RuntimeLog.h"
#include "core/Profile.h"
#include "core/Settings.h"
#include "lib/UTF8.h"
#include "ui/DialogHooks.h"
#include "ui/Message.h"

namespace config {

// ---- the device page

const char* const kSpeeds[] = {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"};

struct DeviceModel {
  const char* text;
  int code;
};
// The list field works with positions in this table, the settings with the codes. Rows can
// therefore be moved without changing what a stored setting means, except that the first one is
// the fallback for an unknown code or position.
const DeviceModel kModels[] = {
    {"Generic", 10000},
    {"HP31x", 10201},
    {"MedionP5", 11401},
    {"MIO", 10600},
    {"Nokia500", 12001},
    {"PN6000", 10401},
    {"Navigon", 10700},
    {"Holux FunTrek GM-130 / GM-132", 14001},
    {"Medion S3747 / Royaltek BV-3200", 14101},
    {"LX MiniMap", 15000},
    {"Keyboard A", 10011},
    {"KeyBoard B", 10012},
    {"KeyBoard C", 10013},
    {"KeyBoard 1", 10021},
    {"KeyBoard 2", 10022},
    {"KeyBoard 3", 10023},
};

// Turns a stored code into a list position: 10600 gives 3. An unknown code gives 0, shown as
// "Generic".
int GlobalToBoxType(int code) {
  for (int i = 0; i < static_cast<int>(std::size(kModels)); ++i)
    if (kModels[i].code == code) return i;
  return 0;
}

// For each slot, the index of its driver in the device register. FillDevicePage rebuilds it from
// the stored names at each opening, because the names are what is kept.
int dwDeviceIndex[NUMDEV];
// While the slot's fields are being filled their callbacks only show:
// a half-filled slot is never written back.
bool deviceFilling = false;

// The position in this array is the slot number, which also yields the letter in the frame's
// caption. With six names given, NUMDEV cannot be smaller than six.
const char* const kSlotButtons[NUMDEV] = {"cmdA", "cmdB", "cmdC", "cmdD", "cmdE", "cmdF"};

// A selection outside the slots counts as slot 0, so the result can index the slot arrays without
// a further check.
int Slot() { return SelectedDevice >= 0 && SelectedDevice < NUMDEV ? SelectedDevice : 0; }

// A bare "BT:" with no address behind it does not count, because the name must be longer than
// three characters.
bool IsBluetoothPort(const char* port) {
  return std::strlen(port) > 3 && (std::strncmp(port, "BT:", 3) == 0 || std::strncmp(port, "Bluetooth Server", 3) == 0);
}

bool IsNetworkPort(const char* port) {
  return std::strcmp(port, "TCPClient") == 0 || std::strcmp(port, "TCPServer") == 0 ||
         std::strcmp(port, "UDPServer") == 0;
}

// The flag is changed under the comm lock, the same one that guards the reading of the device
// status below.
void SetDisabled(int slot, bool disabled) {
  CScopeLock guard(LockComm, UnlockComm);
  DeviceList[slot].Disabled = disabled;
}

// Brings the caption, the visible fields, the button lights and the status text in line with the
// slot. The port is passed in because it may be a choice just made in the list and not yet stored
// in szPort.
void UpdateComPortSetting(WndForm* form, int slot, const char* port) {
  if (form == nullptr || wf == nullptr) return;
  if (WindowControl* frame = form->FindByName("frmCommName")) {
    char caption[100];
    CopyTruncateStringUTF8(caption, sizeof caption, MsgToken(232), 24);
    if (caption[0] != '\0') {
      // The last whole character gives way to the slot letter; a text that
      // ends in a space ("Device ") keeps it and takes the letter after it.
      char* last = caption;
      // Steps by whole UTF-8 sequences, so a last character of several bytes is replaced from its
      // first byte. The minimum of 1 keeps the loop moving if a length of 0 comes back. For slot
      // 2, "Device A" and "Device " both become "Device C".
      for (char* p = caption; *p; p += std::max(1u, SequenceLengthUTF8(p))) last = p;
      if (*last == ' ') last += 1;
      // Both the letter and the terminator need room: at the buffer's last byte the terminator
      // would fall outside.
      if (last < caption + sizeof caption - 1) {
        last[0] = static_cast<char>('A' + slot);
        last[1] = '\0';
      }
    }
    frame->SetCaption(caption);
  }

  const DataField* driver = Field("prpComDevice1");
  const char* name = driver != nullptr && driver->GetAsString() != nullptr ? driver->GetAsString() : "";
  const bool disabled = std::strcmp(name, "DISABLED") == 0;
  const bool hide = disabled || std::strcmp(name, "Internal") == 0;
  // Only a form with the driver field may change the flag. Without the field the name is empty,
  // which would read as "not disabled" and switch a disabled slot on.
  if (driver != nullptr) SetDisabled(slot, disabled);
  for (const char* field : {"prpComPort1", "prpComSpeed1", "prpComBit1", "prpComIpAddr1", "prpComIpPort1",
                            "prpExtSound1"})
    if (hide) ShowWindowControl(form, field, false);

  for (int i = 0; i < NUMDEV; ++i) {
    if (auto* b = dynamic_cast<WndButton*>(form->FindByName(kSlotButtons[i]))) {
      // Runs after SetDisabled, so the light of the slot on show already follows the driver just
      // chosen.
      b->LedSetOnOff(!DeviceList[i].Disabled);
      b->Redraw();
    }
  }

  if (!hide) {
    // Speed and bits are for a serial port of the slot's own. "TCPClient" shows address and port
    // number, the two server kinds only the port number, and a slot with a shared port gets none
    // of these unless its port is a network one.
    const bool serial = !IsBluetoothPort(port) && !IsNetworkPort(port) && DeviceList[slot].iSharedPort < 0;
    const bool client = std::strcmp(port, "TCPClient") == 0;
    ShowWindowControl(form, "prpComPort1", true);
    ShowWindowControl(form, "prpComSpeed1", serial);
    ShowWindowControl(form, "prpComBit1", serial);
    ShowWindowControl(form, "prpComIpAddr1", !serial && client);
    ShowWindowControl(form, "prpComIpPort1", !serial && IsNetworkPort(port));
    ShowWindowControl(form, "prpExtSound1", IsSoundInit());
  }

  if (WndProperty* status = Prop("prpStatus")) {
    // All four words together take 25 characters, so the buffer holds them; a longer list of words
    // must be checked against its size. The lock makes the flags belong to one moment.
    char text[64] = "";
    {
      CScopeLock guard(LockComm, UnlockComm);
      const DeviceDescriptor_t& d = DeviceList[slot];
      if (d.nmeaParser.gpsValid) std::strcat(text, "GPSFix ");
      if (d.nmeaParser.isFlarm) std::strcat(text, "Flarm ");
      if (d.nmeaParser.RMZAvailable || d.nmeaParser.TASAvailable) std::strcat(text, "Baro ");
      if (d.iSharedPort >= 0) std::strcat(text, "Shared ");
    }
    status->SetText(text);
    if (DeviceList[slot].Disabled) status->Hide();
    else status->Show();
  }
}

// The slot's fields as UpdateDeviceEntries filled them: one slot is shown
// at a time, and a field the pilot left alone is not stored (a speed or a
// port the lists lack would otherwise come back as another one).
std::vector<ShownValue> slotShown;

// Returns the field if its value must be stored, or null if it is absent or still as filled.
// Position and text are both compared, since a list choice and a typed address show their change
// in different ways.
DataField* SlotChanged(const char* name) {
  DataField* f = Field(name);
  if (f == nullptr) return nullptr;
  const ShownValue now = ValueOf(f);
  for (auto was = slotShown.begin(); was != slotShown.end(); ++was) {
    if (was->field != f) continue;
    if (was->position == now.position && was->text == now.text) return nullptr;
    // Touched once, the field is stored from now on, also when it returns
    // to its first value: its change was stored at once.
    slotShown.erase(was);
    return f;
  }
  return f;
}

// Stores the edited fields into the given slot, which must be the one whose values are on show, as
// the fields themselves do not know their slot. COMPORTCHANGED is raised only where a stored value
// really differs.
void UpdateDeviceSetupButton(int slot) {
  if (wf == nullptr || slot < 0 || slot >= NUMDEV) return;
  if (const DataField* f = SlotChanged("prpComPort1"); f != nullptr && f->GetAsString() != nullptr) {
    if (std::strcmp(f->GetAsString(), szPort[slot]) != 0) {
      CopyTruncateString(szPort[slot], f->GetAsString());
      COMPORTCHANGED = true;
    }
  }
  // The sound option is stored without raising COMPORTCHANGED, unlike the other fields here.
  if (const DataField* f = SlotChanged("prpExtSound1")) {
    if (f->GetAsBoolean() != UseExtSound[slot]) UseExtSound[slot] = f->GetAsBoolean();
  }
  if (const DataField* f = SlotChanged("prpComSpeed1")) {
    // The value is a position in kSpeeds, not a speed: 9600 is stored as 3.
    const unsigned v = static_cast<unsigned>(f->GetAsInteger());
    if (v != dwSpeedIndex[slot]) {
      dwSpeedIndex[slot] = v;
      COMPORTCHANGED = true;
    }
  }
  if (const DataField* f = SlotChanged("prpComBit1")) {
    const unsigned v = static_cast<unsigned>(f->GetAsInteger());
    if (v != dwBitIndex[slot]) {
      dwBitIndex[slot] = v;
      COMPORTCHANGED = true;
    }
  }
  if (const DataField* f = SlotChanged("prpComIpAddr1"); f != nullptr && f->GetAsString() != nullptr) {
    char address[IPADDRESS_SIZE];
    // The text is cut to the storable length before the comparison. An overlong address would
    // otherwise differ from its stored, shortened form at every call and raise the marker again.
    CopyTruncateString(address, sizeof address, f->GetAsString(), IPADDRESS_SIZE - 1);
    if (std::strcmp(address, szIpAddress[slot]) != 0) {
      CopyTruncateString(szIpAddress[slot], address);
      COMPORTCHANGED = true;
    }
  }
  if (const DataField* f = SlotChanged("prpComIpPort1")) {
    const unsigned v = static_cast<unsigned>(f->GetAsInteger());
    if (v != dwIpPort[slot]) {
      dwIpPort[slot] = v;
      COMPORTCHANGED = true;
    }
  }
  if (const DataField* f = SlotChanged("prpComDevice1")) {
    const int position = f->GetAsInteger();
    if (position != dwDeviceIndex[slot]) {
      dwDeviceIndex[slot] = position;
      COMPORTCHANGED = true;
      // The driver is written by name and at once, because its index is only valid for the present
      // register.
      WriteDeviceSettings(slot, devRegisterGetName(position));
    }
  }
  // Uses szPort after the updates above, so the visible fields follow the port now stored.
  UpdateComPortSetting(wf, slot, szPort[slot]);
}

void FillPortList(int slot) {
  WndProperty* p = Prop("prpComPort1");
  DataField* f = p != nullptr ? p->GetDataField() : nullptr;
  if (f == nullptr) return;
  // The list is built anew for each slot; without the clearing, every change of slot would add the
  // ports once more.
  f->Clear();
  int selected = -1, count = 0;
  for (const COMMPortItem_t& item : COMMPort) {
    f->addEnumText(item._sName.c_str(), item._sLabel.empty() ? nullptr : item._sLabel.c_str());
    if (item.IsSamePort(szPort[slot])) selected = count;
    ++count;
  }
  // A port that is gone is kept, so that an untouched slot stays as it was.
  if (selected < 0) {
    // With four ports in the list and none matching, the slot's own name is added as the fifth
    // entry and selected at position 4.
    f->addEnumText(szPort[slot]);
    selected = count;
  }
  f->Set(selected);
  p->RefreshDisplay();
}

// Fills the slot's fields from its settings.
void UpdateDeviceEntries(int slot) {
  if (wf == nullptr) return;
  // Raised before the first field is set: a callback would otherwise store a mixture of the old
  // slot's values and the new one's.
  deviceFilling = true;
  FillPortList(slot);
  if (WndProperty* p = Prop("prpComSpeed1"); p != nullptr && p->GetDataField() != nullptr) {
    p->SetReadOnly(false);
    p->GetDataField()->Set(static_cast<int>(dwSpeedIndex[slot]));
    p->RefreshDisplay();
  }
  if (DataField* f = Field("prpComBit1")) {
    f->Set(static_cast<int>(dwBitIndex[slot]));
    Prop("prpComBit1")->RefreshDisplay();
  }
  FillBool("prpExtSound1", UseExtSound[slot]);
  if (WndProperty* p = Prop("prpComIpAddr1"); p != nullptr && p->GetDataField() != nullptr) {
    p->GetDataField()->Set(szIpAddress[slot]);
    p->RefreshDisplay();
  }
  if (WndProperty* p = Prop("prpComIpPort1"); p != nullptr && p->GetDataField() != nullptr) {
    p->GetDataField()->Set(static_cast<int>(dwIpPort[slot]));
    p->RefreshDisplay();
  }
  if (WndProperty* p = Prop("prpComDevice1"); p != nullptr && p->GetDataField() != nullptr) {
    p->GetDataField()->Set(dwDeviceIndex[slot]);
    p->RefreshDisplay();
  }
  deviceFilling = false;
  // The snapshot is replaced only after all fields are filled. With the previous slot's values
  // left in it, every differing field would count as edited by the pilot.
  slotShown.clear();
  for (const char* name : {"prpComPort1", "prpExtSound1", "prpComSpeed1", "prpComBit1", "prpComIpAddr1",
                           "prpComIpPort1", "prpComDevice1"})
    if (DataField* f = Field(name)) slotShown.push_back(ValueOf(f));
  UpdateButtons(wf);
  UpdateComPortSetting(wf, slot, szPort[slot]);
}

// The order is essential: the old slot is stored while SelectedDevice and the fields still belong
// to it, then the selection moves, then the fields are filled. Moving the selection first would
// write the old slot's edits into the new one.
void SelectSlot(int slot) {
  UpdateDeviceSetupButton(Slot());
  SelectedDevice = slot;
  UpdateDeviceEntries(slot);
}

void OnA(WndButton*) { SelectSlot(0); }
void OnB(WndButton*) { SelectSlot(1); }
void OnC(WndButton*) { SelectSlot(2); }
void OnD(WndButton*) { SelectSlot(3); }
void OnE(WndButton*) { SelectSlot(4); }
void OnF(WndButton*) { SelectSlot(5); }
void OnNextDevice(WndButton*) { SelectSlot((Slot() + 1) % NUMDEV); }

// Pending edits are stored before the terminal opens, so it starts from the settings on screen;
// the fields are filled again afterwards from whatever the slot then holds.
void OnTerminalClicked(WndButton*) {
  UpdateDeviceSetupButton(Slot());
  dlgTerminal(Slot());
  UpdateDeviceEntries(Slot());
}

// A new driver is stored at once, together with any other edited field of the slot. During filling
// this is held back by deviceFilling; the remaining access kinds except a read are only logged.
void OnDeviceAData(DataField*, DataField::DataAccessKind_t mode) {
  if (PutOrChange(mode)) {
    if (!deviceFilling) UpdateDeviceSetupButton(Slot());
  } else if (mode == DataField::daInc || mode == DataField::daDec || mode == DataField::daSpecial) {
    StartupStore("........... DBG-902\r\n");
  }
}

// Choosing a port only changes which fields are visible, also during filling. The choice reaches
// szPort later, through UpdateDeviceSetupButton.
void OnComPort1Data(DataField* sender, DataField::DataAccessKind_t mode) {
  if (sender == nullptr || !PutOrChange(mode) || wf == nullptr) return;
  const char* port = sender->GetAsString();
  UpdateComPortSetting(wf, Slot(), port != nullptr ? port : "");
}

void InitDlgDevice(WndForm* form) {
  const int border = DLGSCALE(2);
  // Six buttons have seven gaps around them. A form 320 wide with a border of 2 gives (320 - 14) /
  // 6 = 51; the buttons start at 2, 55 and so on to 267, and the last one ends at 318.
  const int width = (form->GetWidth() - 7 * border) / 6;
  for (int k = 0; k < NUMDEV; ++k) {
    auto* b = dynamic_cast<WndButton*>(form->FindByName(kSlotButtons[k]));
    if (b == nullptr) continue;
    b->SetWidth(width);
    b->SetLeft(border + k * (width + border));
    b->LedSetMode(2);
    b->LedSetOnOff(!DeviceList[k].Disabled);
    // Selecting the first button's slot makes the page open on slot 0, whichever was selected
    // before. SelectSlot stores the earlier slot first, which changes nothing when no field was
    // edited.
    if (k == 0) OnA(b);
  }
}

void FillDevicePage() {
  // Only a form with the driver field has a device page; the unchecked use of that field further
  // down relies on this return.
  if (!Has("prpComDevice1")) return;
  const int slot = Slot();
  deviceFilling = true;
  if (DataField* f = Field("prpComSpeed1")) {
    // The entries must be added in table order, as the stored speed index is their position.
    for (const char* s : kSpeeds) f->addEnumText(s);
  }
  if (DataField* f = Field("prpComBit1")) {
    f->addEnumText("8bit");
    f->addEnumText("7bit");
  }
  deviceFilling = false;

  // Each opening matches the slots' names anew; a name no driver has shows
  // "DISABLED" and is kept while the slot is left alone.
  int disabledPosition = 0;
  for (int i = 0; i < DeviceRegisterCount; ++i)
    if (std::strcmp(devRegisterGetName(i), "DISABLED") == 0) disabledPosition = i;
  // The default goes in first, so the matching below only has to overwrite the slots whose stored
  // name equals a registered one.
  for (int& index : dwDeviceIndex) index = disabledPosition;
  DataField* drivers = Field("prpComDevice1");
  for (int i = 0; i < DeviceRegisterCount; ++i) {
    const char* name = devRegisterGetName(i);
    drivers->addEnumText(name);
    for (int s = 0; s < NUMDEV; ++s) {
      char stored[DEVNAMESIZE + 1];
      ReadDeviceSettings(s, stored);
      if (std::strcmp(stored, name) == 0) dwDeviceIndex[s] = i;
    }
  }
  drivers->Sort(3);
  // Needs the finished driver list and the matched indexes, because it selects each slot's driver
  // by that index.
  UpdateDeviceEntries(slot);

  UpdateDeviceSetupButton(slot);
  if (!IsSoundInit()) ShowWindowControl(wf, "prpExtSound1", false);
  InitDlgDevice(wf);
}

void FillDeviceOptions() {
  FillBool("prpUseGeoidSeparation", UseGeoidSeparation);
  FillChoice("prpPollingMode", {"_@M480_", "_@M529_"}, PollingMode ? 1 : 0);
  if (WndProperty* p = Prop("prpAppInfoBoxModel"); p != nullptr && p->GetDataField() != nullptr) {
    for (const DeviceModel& m : kModels) p->GetDataField()->addEnumText(m.text);
    p->GetDataField()->Set(GlobalToBoxType(GlobalModelType));
    p->RefreshDisplay();
  }
}

void ReadDeviceOptions() {
  ReadBool("prpUseGeoidSeparation", UseGeoidSeparation);
  ReadChoiceBool("prpPollingMode", PollingMode);
  if (DataField* f = Changed("prpAppInfoBoxModel")) {
    const int position = f->GetAsInteger();
    // Positions are compared, not codes. An unknown stored code counts as position 0, so choosing
    // "Generic" for it leaves the code as it is.
    if (position != GlobalToBoxType(Appearance.InfoBoxModel)) {
      const int code = position >= 0 && position < static_cast<int>(std::size(kModels)) ? kModels[position].code
                                                                                         : kModels[0].code;
      // Both copies must be set together: FillDeviceOptions shows GlobalModelType, while the
      // comparison above uses Appearance.InfoBoxModel.
      Appearance.InfoBoxModel = code;
      GlobalModelType = code;
      requirerestart = true;
    }
  }
}

}  // namespace config
