// Sounds, sent as sentences to the instruments that play them: the e-reader
// has no loudspeaker. Each sound code has a sentence body in the sound table,
// built in ("ZVALARM,<code>") or read from "_Configuration/SOUND_TABLE.TXT".
#pragma once

#include <string>

enum class sound_code : unsigned {
  DEFAULT, CABINCHIME12F, CABINCHIME12, CABINCHIME1B, CABINCHIME1C, CABINCHIME1, CABINCHIME21, CABINCHIME2B,
  CABINCHIME2C, CABINCHIME2, DROPMARKER, ZV_3HITONES, ZV_AIRSPACEV3, ZV_AIRSPACE, ZV_ALARM_ALT1, ZV_ALARM_ALT2,
  ZV_ALARM_ALT3, ZV_ALERT_DOUBLE2, ZV_ALERT_SHORT, ZV_ALERT_SKULLED, ZV_ALERT_WARPED, ZV_BEEP0, ZV_BEEP1, ZV_BEEP4,
  ZV_BEEP6, ZV_BEEP9, ZV_BELL, ZV_BLIP, ZV_BOOSTER, ZV_CHIME, ZV_CLICKH, ZV_CLICKL, ZV_CLICKM, ZV_CONNECTV2,
  ZV_CONNECTV3, ZV_CONNECT, ZV_DINGDONG, ZV_DISCONNECTV2, ZV_DISCONNECTV3, ZV_DISCONNECT, ZV_FREEFLIGHT,
  ZV_GATEOPEN, ZV_GEARWARNING, ZV_GPSNOCOM, ZV_GPSNOFIX, ZV_GREEN, ZV_HITONE, ZV_LANDING, ZV_LONGHITONE,
  ZV_ORBITER1, ZV_ORBITER2, ZV_ORBITER3, ZV_OVERTARGETH, ZV_OVERTARGET, ZV_PROBLEM, ZV_RED, ZV_S0, ZV_S1, ZV_S2,
  ZV_S3, ZV_S4d, ZV_S4, ZV_S5d, ZV_S5, ZV_S6b, ZV_S6, ZV_S7, ZV_SAFETAKEOFF, ZV_SDHITONE, ZV_SHORTERCLICKM,
  ZV_SHORTHITONE, ZV_SLIDE, ZV_SONAR_H1, ZV_SONAR_H2, ZV_SONAR_H3, ZV_SONAR_H4, ZV_SONAR_H5, ZV_T1, ZV_T2, ZV_T3,
  ZV_T4, ZV_T5, ZV_T8, ZV_TAKEOFF, ZV_TASKFINISH, ZV_TASKPOINT, ZV_TASKSTART, ZV_TICK, ZV_TOCK, ZV_TONEDOWN,
  ZV_TONEUP, ZV_WARNING, ZV_WHISTLE, MM0, MM1, MM2, MM3, MM4, MM5, MM6, TARGVISIBLE, UNLOCKMAP, VOICEDEMO1,
  ZV_FREEFLIGHT_LOW, ZV_LANDING_LOW, ZV_SAFETAKEOFF_LOW, ZV_B2b, ZV_B4, ZV_B5, ZV_B5b, ZV_B7,
  last  // names no sound
};

constexpr unsigned SOUND_CODE_COUNT = static_cast<unsigned>(sound_code::last);

// Name-to-code lookups: the sound code names (the keys of the sound table
// file) and the resource names ("IDR_WAV_CLICK"). false when unknown.
bool SoundCodeFromName(const char* name, sound_code& code);
bool SoundCodeFromResource(const char* name, sound_code& code);
// The name of a code; "" for last and beyond.
const char* SoundCodeName(sound_code code);
// The resource name that plays a code, "" when no one or several do.
const char* SoundResourceName(sound_code code);

class sound_table {
public:
  // Reads the sound table file, or gives every code "ZVALARM,<code>" when
  // there is none. true.
  bool init();
  // The sentence body of a code; "" (silent) for an unnamed code or beyond.
  const std::string& getNmeaStr(sound_code code) const;
  void set(sound_code code, const char* text);
  void reset();

private:
  std::string table_[SOUND_CODE_COUNT];
};

extern sound_table SoundTable;

// Made by the program's entry before start-up: loads the table.
class SoundGlobalInit {
public:
  SoundGlobalInit();
  ~SoundGlobalInit();
  SoundGlobalInit(const SoundGlobalInit&) = delete;
  SoundGlobalInit& operator=(const SoundGlobalInit&) = delete;
};

bool IsSoundInit();
bool SetSoundVolume();

// Plays a sound by file name ("ZV_GPSNOFIX.WAV"): the name before its last
// "." picks the code (unknown: DEFAULT); a name without "." plays nothing.
void ZVSound(const char* name);
// Plays the sound of a resource name (unknown: DEFAULT).
void PlayResource(const char* name);
// Sends a code's sentence to every slot set to play sounds.
void PlayExtSound(sound_code code);
