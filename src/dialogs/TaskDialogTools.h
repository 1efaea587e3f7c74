// What the task dialogs share: finding and filling their controls, and the
// task's time and speeds from copies of the flight records.
#pragma once

#include "ui/dlgTools.h"

namespace taskdlg {

// Controls the form lacks are skipped.
void ShowIf(WndForm* form, const char* name, bool show);
WndProperty* Property(WndForm* form, const char* name);
DataField* Field(WndForm* form, const char* name);
// Sets the number (and the unit text when given) without telling the
// dialog, and redraws it.
void SetNumber(WndForm* form, const char* name, double value, const char* units = nullptr);
// The number shown, fallback when the form lacks the field.
double GetNumber(WndForm* form, const char* name, double fallback);
int GetInteger(WndForm* form, const char* name, int fallback);
bool GetBoolean(WndForm* form, const char* name, bool fallback);
// A popup drawn for the small portrait screen set over the whole main
// window: on a screen of another shape it would leave cut slivers of the
// screen behind it in view.
void CoverScreen(WndForm* form);
// Destroys and deletes the form.
void DestroyForm(WndForm*& form);

// The task's time, distance and speeds, read from copies of the flight
// records taken under LockFlightData.
struct TaskFigures {
  double estimateMin = 0;       // estimated task time, at most 1440
  double distance = 0;          // m, to go plus covered
  double distanceToGo = 0;      // m
  double speedRemaining = 0;    // m/s
  double speedAchieved = 0;     // m/s
  double aatTargetDistance = 0; // m
  bool flying = false;
};
TaskFigures CurrentTaskFigures();

}  // namespace taskdlg
