// The radio frequency written in a text (a name, an airspace line).
#pragma once

// The first whole number from 118 to 138 that starts at a '1' with at least
// three more characters after it, plus up to three kHz digits after a '.' or
// ','; in MHz. 0 when there is none.
double ExtractFrequency(const char* text);
