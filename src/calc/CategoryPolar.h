// The aircraft a category starts with, and the switch to it: a paraglider or
// hang-glider pilot must not fly on a sailplane's polar, nor log a
// sailplane's type and registration.
#pragma once

// The factory aircraft of a category: its polar file, type, safety speed,
// registration and competition class (the shipped polar file names the same
// type and safety speed; its own lines win where an edited copy differs).
// Null for the car and general aviation, which keep whatever polar they have.
struct CategoryAircraft {
  short category;
  const char* polarFile;
  const char* type;
  double safetySpeed;  // m/s
  const char* rego;
  const char* competitionClass;
};
const CategoryAircraft* CategoryDefaults(short category);

// Takes the category's default polar, its safety speed and the category's
// aircraft texts when the polar in use is the factory polar of another
// category; after the pilot changed the category (pilotChanged) also when it
// is any polar of another category, or one that cannot be read. On a load of
// the settings (pilotChanged false) the pilot's own texts stay: only another
// category's factory texts are replaced. True when the polar was replaced;
// the caller reloads it (POLARFILECHANGED, CalculateNewPolarCoef) and tells
// the pilot.
bool ApplyCategoryPolar(short category, bool pilotChanged);
