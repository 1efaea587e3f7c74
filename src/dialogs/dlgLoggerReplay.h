// The IGC replay popup over ReplayLogger.
#pragma once

void dlgLoggerReplayShowModal();
