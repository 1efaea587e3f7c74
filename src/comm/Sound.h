// Sounds, sent as sentences to the instruments that play them.
#pragma once

// Plays the sound of that resource name (as "IDR_WAV_DRIP").
void PlayResource(const char* name);
