// "BlueFlyVario": a small variometer read through the $ZVXEX1 and FlyNet
// parsers. Its own text lines give its hardware version ("BFV"), the codes
// of its settings ("BST") and their values ("SET"); a three-page dialog
// writes each changed setting straight back.
#pragma once

#include <map>
#include <string>

#include "comm/Device.h"

enum ValueType { TYPE_BOOLEAN = 0, TYPE_DOUBLE = 1, TYPE_INT = 2, TYPE_INTOFFSET = 3, TYPE_INTLIST = 4 };

// One setting: its code, the lowest hardware version that has it, how a
// device value (in the variometer's own units) becomes the value shown.
class CHardwareParameter {
public:
  CHardwareParameter() = default;
  CHardwareParameter(const char* code, int minHWVersion, ValueType type, double factor, int minHWVal,
                     int maxHWVal)
      : _Code(code), _MinHWVersion(minHWVersion), _Type(type), _Factor(factor), _MinHWVal(minHWVal),
        _MaxHWVal(maxHWVal) {}

  const std::string& Code() const { return _Code; }
  ValueType Type() const { return _Type; }
  int MinHwVersion() const { return _MinHWVersion; }
  double Factor() const { return _Factor; }
  // The range as shown.
  double Min() const;
  double Max() const;
  // The current value as shown.
  bool ValueBool() const;
  int ValueInt() const;
  double ValueDouble() const;
  const std::string& Value() const { return _Value; }
  void Value(const std::string& value) { _Value = value; }
  // The device value of a shown one: a boolean 1 or 0, a real divided by the
  // factor and rounded, an integer less the offset or divided by the factor.
  int DeviceValue(bool shownBool, int shownInt, double shownDouble) const;

private:
  std::string _Code;
  int _MinHWVersion = 0;
  ValueType _Type = TYPE_INT;
  double _Factor = 1;
  int _MinHWVal = 0;
  int _MaxHWVal = 0;
  std::string _Value;
};

// The settings of one variometer.
class CHardwareParameters {
public:
  using List = std::map<std::string, CHardwareParameter>;

  void Clear() { _ParameterList.clear(); }
  // A code already in the list leaves it as it is.
  void Add(const char* code, int minHWVersion, ValueType type, double factor, int minHWVal, int maxHWVal);
  void SetHardwareVersion(int v) { _HwVersion = v; }
  int HardwareVersion() const { return _HwVersion; }
  void updateHardwareSettingsKeys(const char* text) { _Keys = text != nullptr ? text : ""; }
  // Stores the values and gives each listed code its value.
  void updateHardwareSettingsValues(const char* text);
  // The setting of that code, or an empty one.
  const CHardwareParameter& GetParameter(const std::string& code) const;
  CHardwareParameter* FindParameter(const std::string& code);
  const List& Parameters() const { return _ParameterList; }
  // The variometer has told its codes and values.
  explicit operator bool() const { return !_Keys.empty() && !_Values.empty(); }

private:
  List _ParameterList;
  std::string _Keys;
  std::string _Values;
  int _HwVersion = 0;
};

bool BlueFlyVarioOpen(PDeviceDescriptor_t d);
bool BlueFlyVarioClose(PDeviceDescriptor_t d);
bool BlueFlyVarioParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS);
bool BlueFlyConfig(PDeviceDescriptor_t d);
// Writes the settings request; true when the port took it.
bool RequestConfig(PDeviceDescriptor_t d);

// The settings of slot d are kept under a private lock (Open and Close run
// on the main thread, the lines on the receive thread, the dialog on the main
// thread again): these work on a copy, or change one value.
CHardwareParameters BlueFlyParameters(PDeviceDescriptor_t d);
// Gives the setting of that code the device value and writes "$<code>
// <value>*" to d's port when the variometer's hardware has the setting;
// true when it was written.
bool BlueFlyUpdateDevice(PDeviceDescriptor_t d, const std::string& code, int deviceValue);

// The dialog, defined by the dialogs: 1 when it ran, 2 when it could not.
namespace dlgBlueFlyConfig {
int Show(PDeviceDescriptor_t d);
}
