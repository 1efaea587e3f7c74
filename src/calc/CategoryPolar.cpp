#include "calc/CategoryPolar.h"

#include <cstring>
#include <string>

#include "calc/Polar.h"
#include "core/RuntimeLog.h"
#include "core/Settings.h"
#include "lib/UTF8.h"

namespace {

const CategoryAircraft kCategoryAircraft[] = {
    {umGlider, "Default.plr", "CIRRUS-STD", 55.556, "D-1900", "CLUB"},
    // Paragliders and hang-gliders carry no registration in their logs.
    {umParaglider, "PG_EN-B.plr", "PARAGLIDER EN-B", 52 / 3.6, "", ""},
};

// The category whose factory polar the file is, or null.
const CategoryAircraft* FactoryPolarOf(const char* file) {
  for (const CategoryAircraft& c : kCategoryAircraft)
    if (std::strcmp(c.polarFile, file) == 0) return &c;
  return nullptr;
}

// Whether a setting holds another category's factory text (an empty one is
// never taken for it).
template <class Text>
bool IsOthersFactoryText(const char* setting, short category, Text text) {
  if (*setting == '\0') return false;
  for (const CategoryAircraft& c : kCategoryAircraft)
    if (c.category != category && text(c) == setting) return true;
  return false;
}

}  // namespace

const CategoryAircraft* CategoryDefaults(short category) {
  for (const CategoryAircraft& c : kCategoryAircraft)
    if (c.category == category) return &c;
  return nullptr;
}

bool ApplyCategoryPolar(short category, bool pilotChanged) {
  const CategoryAircraft* target = CategoryDefaults(category);
  if (target == nullptr) return false;
  const char* current = szPolarFile[0] != '\0' ? szPolarFile : "Default.plr";
  bool replace = false;
  if (const CategoryAircraft* factory = FactoryPolarOf(current)) {
    replace = factory != target;
  } else if (pilotChanged) {
    PolarFileInfo info;
    replace = !ReadPolarFileInfo(current, &info) || info.category != category;
  }
  if (!replace) return false;
  PolarFileInfo polar;
  if (!ReadPolarFileInfo(target->polarFile, &polar)) {
    StartupStore("... Default polar <%s> of the aircraft category not found%s", target->polarFile, "\r\n");
    return false;
  }
  // The texts are checked before the polar changes: they may be the factory
  // texts of the polar being left.
  const auto typeOf = [](const CategoryAircraft& c) { return std::string(c.type); };
  const auto regoOf = [](const CategoryAircraft& c) { return std::string(c.rego); };
  const auto classOf = [](const CategoryAircraft& c) { return std::string(c.competitionClass); };
  const bool type = pilotChanged || IsOthersFactoryText(AircraftType_Config, category, typeOf);
  const bool rego = pilotChanged || IsOthersFactoryText(AircraftRego_Config, category, regoOf);
  const bool cls = pilotChanged || IsOthersFactoryText(CompetitionClass_Config, category, classOf);
  StartupStore(". Aircraft category %d: polar <%s> replaced by <%s>%s", category, current, target->polarFile,
               "\r\n");
  CopyTruncateString(szPolarFile, target->polarFile);
  // A copy of the file from before these lines (the user folder keeps its
  // own) gives neither: the category's own values stand in.
  SAFTEYSPEED = polar.safetySpeed > 0 ? polar.safetySpeed : target->safetySpeed;
  if (type) CopyTruncateString(AircraftType_Config, polar.aircraftType[0] != '\0' ? polar.aircraftType : target->type);
  if (rego) CopyTruncateString(AircraftRego_Config, target->rego);
  if (cls) CopyTruncateString(CompetitionClass_Config, target->competitionClass);
  return true;
}
