// The connection watchdog, run every 5 s by the main window's timer outside
// simulator mode: the active GPS source, silent ports, FLARM loss, the baro
// source's health, connection messages and sounds, and port restarts.
#pragma once

// Takes the timer's tick counter and returns its new value (0 after a
// restart or a new connection). Main thread; called without any lock held,
// since it may restart the ports (which joins their receive threads).
int ConnectionProcessTimer(int ticks);

// Forgets the state kept between checks (tests).
void ResetConnectionWatchdog();
