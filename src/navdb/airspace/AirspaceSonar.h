// The airspace sonar: once a second, beeps faster the closer the glider comes
// to the border of the nearest airspace, horizontally or vertically.
#pragma once

#include <Poco/Event.h>
#include <Poco/Runnable.h>
#include <Poco/Thread.h>

#include <atomic>

struct AirSpaceSonarLevelStruct {
  int iDistantrance;  // m
  int iSoundDelay;    // one-second passes between sounds
  bool bV_H_switch;   // true for the horizontal levels
  char szSoundFilename[80];
};

// Levels 0-4 horizontal, 5-9 vertical; lower is closer within each group.
extern const AirSpaceSonarLevelStruct sSonarLevel[10];

class SonarThread : public Poco::Runnable {
public:
  void run() override;
  virtual ~SonarThread() = default;

  std::atomic<bool> bStop{false};
  Poco::Thread Thread{"airspace sonar"};
  Poco::Event wake;  // set to end a sleep early when stopping
};

extern SonarThread SonarThreadInstance;

void InitAirspaceSonar();
void DeinitAirspaceSonar();

// One pass; the level whose sound is due or was counted (0-9), -1 for none.
int DoSonar();

// Plays a sound by file name. The sonar's sounds go through it; null plays
// nothing. Start-up points it at the instrument sounds.
extern void (*SonarSoundPlayer)(const char* name);
