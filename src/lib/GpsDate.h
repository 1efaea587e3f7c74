// GPS receivers count weeks in ten bits: past a roll-over an old receiver's
// date is 1024 weeks (or a multiple of that) too early. No fix can be older
// than the program itself, so a date before its build date is such a date.
#pragma once

struct CalendarDate {
  int year = 0, month = 0, day = 0;
};

// The program's build date, unless a test set another.
CalendarDate EarliestPlausibleDate();
// A date of year 0 restores the build date.
void SetEarliestPlausibleDate(CalendarDate date);

// Moves a valid date before the earliest plausible one on by 1024 weeks at a
// time until it is not; true when it changed. A date that is no calendar
// date (year, month or day 0: none received yet) is left as it is.
bool CorrectGpsWeekRollover(int& year, int& month, int& day);
