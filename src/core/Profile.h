// The four profile files (system, aircraft, pilot, device): KEY=value lines
// read and written through the key table of core/ProfileKeys.h.
#pragma once

#include <cstddef>
#include <string>

// Reads one profile file of any kind and applies every recognised line. True
// when at least one line had the key form; false for an empty name, a file
// that does not open or a file without any key line.
bool ZVProfileLoad(const char* szFile);

// What is wrong with a profile file's content, judged before it is read:
// the reader would take what it can of such a file and lose the rest
// without a word. CutShort: a last line without its end, or a file the
// writers wrote (its header) without their final empty line.
enum class ProfileDamage { None, Empty, NulBytes, NotText, LongLine, CutShort };
ProfileDamage ProfileContentDamage(const std::string& content);

// Reads a start profile as ZVProfileLoad does. A damaged file gives what it
// holds that can be read, is renamed "<name>.bad" (the first free of .bad,
// .bad2 ... .bad9) and noted for the pilot (core/FileProblems.h). A file
// that exists but cannot be read, or that could not be renamed, is never
// written over by the writers below in this run.
bool ZVProfileLoadStart(const char* szFile);

// Applies one key and its value text (a decimal integer for numbers, the
// text itself for texts). False when the key is unknown or the value was
// refused; the setting is then as it was.
bool ZVParseProfileString(const char* sname, const char* svalue);

// The writers: the file is replaced only once written completely. False when
// the name is empty, the file could not be written, or it is one that
// ZVProfileLoadStart found but could not read.
bool ZVProfileSave(const char* szFile);
bool ZVAircraftSave(const char* szFile);
bool ZVPilotSave(const char* szFile);
bool ZVDeviceSave(const char* szFile);

// When curname equals lookupname, converts curvalue into lookupvalue.
void SetProfileVariable(const char* curname, const char* curvalue, const char* lookupname,
                        bool* lookupvalue);
void SetProfileVariable(const char* curname, const char* curvalue, const char* lookupname,
                        double* lookupvalue);
void SetProfileVariable(const char* curname, const char* curvalue, const char* lookupname,
                        int* lookupvalue);
void SetProfileVariable(const char* curname, const char* curvalue, const char* lookupname,
                        unsigned* lookupvalue);
void SetProfileVariable(const char* curname, const char* curvalue, const char* lookupname,
                        short* lookupvalue);
void SetProfileVariable(const char* curname, const char* curvalue, const char* lookupname,
                        unsigned short* lookupvalue);
void SetProfileVariable(const char* curname, const char* curvalue, const char* lookupname,
                        char* lookupvalue, size_t size);

// Device slot settings; slots 0 to 5.
void ReadDeviceSettings(int devIdx, char* Name);  // "DISABLED" when unset or out of range
void ReadPortSettings(int devIdx, char* szPort_n, unsigned* SpeedIndex, unsigned* Bit1Index);
void WriteDeviceSettings(int devIdx, const char* Name);

// One key line, CR LF included, appended to out.
void ZVWriteToProfile(std::string& out, const char* key, bool value);
void ZVWriteToProfile(std::string& out, const char* key, int value);
void ZVWriteToProfile(std::string& out, const char* key, unsigned value);
void ZVWriteToProfile(std::string& out, const char* key, double value);
void ZVWriteToProfile(std::string& out, const char* key, const char* value);

// Defined by the instrument communication: the name of the port at that
// place in the list of available ports (the list refreshed first when it is
// empty); false, leaving name alone, when the index is outside the list.
bool ProfilePortName(unsigned index, char* name, size_t size);
