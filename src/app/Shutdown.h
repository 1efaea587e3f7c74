// The ordered shutdown and the final release.
#pragma once

// The pilot's ordered shutdown (the main window's close and the start-up
// dialog's exit); the quick path while start-up never finished.
void BeforeShutdown();
// After a termination signal ended the event loop (the e-reader's power-off):
// closes and signs the flight log, saves the profiles and the default task as
// the close does, then stops every thread that start-up started (sonar, draw,
// ports, calculation) so that nothing still uses what Shutdown frees. Does
// nothing when start-up never finished or BeforeShutdown already ran.
void StopThreadsAfterSignal();
// Releases the user interface and the single-instance lock after the event
// loop ended; safe when start-up never made them.
void Shutdown();
// The end of a run: back to the e-reader's reading software when
// RestartToNickel is set, else the marker "kobo/start_nickel" is removed (the
// device's scripts would start the reading software at the next boot) and
// the device powers off.
void HandOverDevice();
