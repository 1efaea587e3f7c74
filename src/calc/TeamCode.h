// Team codes: a pilot's bearing and distance from an agreed reference
// waypoint in base-36 characters, two of bearing (units of 360/1296 degrees,
// "--" from 360 on) and as many of range (units of 100 m) as needed. The two
// pass steps are declared in calc/PassSteps.h.
#pragma once

#include <cstddef>

// Room of a team code, the terminator included.
constexpr std::size_t TEAMCODE_SIZE = 10;

// Writes the base-36 digits of the whole part of value, at least minCiffers
// of them, into code (size characters of room, the terminator included).
// False, with code empty, for a value that is negative, not finite or needs
// more digits than the room holds.
bool NumberToTeamCode(double value, char* code, int minCiffers, std::size_t size);
// Clears the TEAMCODE_SIZE characters of code and writes the code of a
// bearing (degrees) and a range (metres); stays empty when either has none.
void GetTeamCode(char* code, double bearing, double range);
// The two bearing characters alone into code (3 characters of room).
void ConvertHeadingToTeamCode(double heading, char* code);

// Base-36 value of up to maxCount characters of code; a character that is
// not a digit or a capital letter counts 0.
double GetValueFromTeamCode(const char* code, int maxCount);
// Degrees from the first two characters.
double GetBearing(const char* code);
// Metres from up to three characters after them.
double GetRange(const char* code);
double GetTeammateBearingFromRef(const char* code);
double GetTeammateRangeFromRef(const char* code);

// Own and partner positions as bearings and distances from the reference:
// the distance between them and the bearing from the partner to the glider.
void CalcTeamMatePos(double ownBear, double ownDist, double mateBear, double mateDist,
                     double* bearToMate, double* distToMate);
// The same with the partner's position decoded from its code.
void CalcTeammateBearingRange(double ownBear, double ownDist, const char* TeamMateCode,
                              double* bearToMate, double* distToMate);

// The steps' own state back to program start (tests).
void ResetTeamCodeState();
