// What the task engine asks of the layers above the flight computer: its
// events go to the dialog engine's glide-computer queue (ui/TaskLinks.cpp),
// the go-to asks the logger whether a declared task may be dropped
// (logger/TaskLinks.cpp), and the task load asks the start-up whether a full
// reset was asked for (app/TaskLinks.cpp). calc includes nothing of them.
#pragma once

enum class TaskEvent {
  FlightModeCruise,      // left final glide
  FlightModeFinalGlide,  // entered final glide
  NextWaypoint,
  Start,
  Finish,
  ArmReady,      // the pilot may arm the next advance
  ConfirmStart,  // an invalid start that the pilot may confirm
};

// Queues the event for the main thread (dropped when the queue is full).
// Any lock may be held: the queue's lock ranks above the data locks.
void CalcTaskEvent(TaskEvent event);
// True when the task may change: nothing was declared, or the pilot agreed
// to drop the declaration (a modal question on the main thread). Never call
// it holding a data lock.
bool CalcCheckDeclaration();
// True once after the pilot asked for a full reset at start-up (the start-up
// dialog's flag, app/TaskLinks.cpp): the next task load reads the demo task
// instead. Clears the flag.
bool CalcTakeFullResetAsked();
