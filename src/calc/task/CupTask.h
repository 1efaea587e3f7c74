// Tasks from the task section of a SeeYou waypoint file: the waypoints of
// the file are matched against the waypoint list or added to it, the first
// task line gives the points and the observation-zone lines their zones.
#pragma once

#include <cstddef>

// One observation-zone line of the task.
class CupObsZoneUpdater {
public:
  size_t mIdx = 0;     // the task point
  int mType = 0;       // 0 fixed, 1 symmetrical, 2 to the next point, 3 to the previous, 4 to the start
  double mR1 = 0;      // m; -9999 when it could not be read
  double mA1 = 0;      // degrees, half the sector; 180 a full circle
  double mR2 = 0;      // read, not used
  double mA2 = 0;      // read, not used
  double mA12 = 0;     // degrees, the zone's orientation
  bool mLine = false;

  // Applies the zone to the task point mIdx (a point of the task: the
  // caller skips lines beyond the task's end). Under LockTaskData.
  void UpdateTask();

private:
  bool HaveRadius() const;
  void UpdateFixedSector();
  void UpdateFixedLine();
  void UpdateSymSector();
  void UpdateSymLine();
  void UpdateToNextSector();
  void UpdateToNextLine();
  void UpdateToPrevSector();
  void UpdateToPrevLine();
  void UpdateToStartSector();
  void UpdateToStartLine();
  void UpdateCylinder();
  void UpdateStartSector();
  void UpdateFinishSector();
  void UpdateTurnpointSector();
};

// Replaces the task by the file's first task; true when the task has a
// start afterwards. The task is not refreshed: the caller refreshes it.
bool LoadCupTask(const char* szFileName);
