// Validity of waypoint indexes, checked under LockTaskData.
#pragma once

// 0 or more and inside WayPointList.
bool ValidWayPoint(int k);
// A real waypoint: 19 or above and inside WayPointList.
bool ValidNotResWayPoint(int index);
// A reserved slot (0 to 18) that holds a position.
bool ValidResWayPoint(int index);
