// Steps of start-up and shutdown kept apart from the units that call them.
#pragma once

// Copies the language and polar files of the system data directory into the
// user folders "_Language" and "_Polars" where they are missing, so a fresh
// card passes the installation checks. Files already there are kept.
void InstallUserData();
// Logs the format with the local time of day ("%H:%M:%S") for its first %s
// and an empty text for its second.
void LogWithTimeText(const char* format);
