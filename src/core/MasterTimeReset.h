// Reset of the time-dependent state when the GPS time goes back.
#pragma once

void MasterTimeReset();
