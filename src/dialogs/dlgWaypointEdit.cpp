// The waypoint editor: edits the record it is handed, in place.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/StatusMessage.h"
#include "core/Units.h"
#include "dialogs/ConfigSubDialogs.h"
#include "lib/UTF8.h"
#include "lib/math/Utm.h"
#include "navdb/waypoints/WaypointQueries.h"
#include "platform/Tuning.h"
#include "ui/dlgTextEntry.h"
#include "ui/dlgTools.h"

namespace {

WaypointEditAnswerer edit_answerer = nullptr;

WndForm* wf = nullptr;
WndButton *buttonName = nullptr, *buttonComment = nullptr;
// The caller's record, borrowed while the dialog is open. Name and comment are written to it as
// soon as their entry is accepted; position, altitude and kind wait for GetValues after OK.
WAYPOINT* global_wpt = nullptr;

constexpr char cYZone[] = "CDEFGHJKLMNPQRSTUVWX";
constexpr int kYZones = 20;

// A letter that is no band gives 0, the same as 'C'; enumToYZone likewise answers 'C' for a number
// out of range.
int YZoneToenum(char c) {
  for (int i = 0; i < kYZones; ++i)
    if (cYZone[i] == c) return i;
  return 0;
}
char enumToYZone(int i) { return i >= 0 && i < kYZones ? cYZone[i] : cYZone[0]; }

// One axis as its fields show it: sign entry (0 west or south), degrees,
// minutes, seconds (with hundredths in DDMMSS.ss), thousandths of a minute,
// ten-thousandths of a degree.
struct AxisFields {
  int sign = 1;
  double D = 0, M = 0, S = 0, mmm = 0, DDDD = 0;
  // Exact comparison of doubles works because both sides are read from the same fields, so an
  // untouched field gives the same value twice.
  bool operator==(const AxisFields&) const = default;
};

// The exact value rounded once at the format's last digit, the carry going up
// into minutes and degrees.
AxisFields SplitAxis(double value, int format) {
  AxisFields f;
  // Zero counts as north or east.
  f.sign = value < 0 ? 0 : 1;
  const double a = std::fabs(value);
  switch (format) {
    case cfDDMMSSss: {
      // Counts hundredths of a second. 47.5125 gives 17104500, which splits into 47 degrees, 30
      // minutes and 4500 hundredths, shown as 45.00 seconds.
      const long long t = std::llround(a * 360000.0);
      f.D = double(t / 360000);
      f.M = double((t / 6000) % 60);
      f.S = double(t % 6000) / 100.0;
      break;
    }
    case cfDDMMmmm: {
      // Rounding before splitting avoids a display of 60 minutes: 9 degrees 59.9996 minutes is
      // 599999.6 thousandths, rounds to 600000 and becomes 10 degrees 0 minutes.
      const long long t = std::llround(a * 60000.0);
      f.D = double(t / 60000);
      f.M = double((t / 1000) % 60);
      f.mmm = double(t % 1000);
      break;
    }
    case cfDDdddd: {
      const long long t = std::llround(a * 10000.0);
      f.D = double(t / 10000);
      f.DDDD = double(t % 10000);
      break;
    }
    default: {
      const long long t = std::llround(a * 3600.0);
      f.D = double(t / 3600);
      f.M = double((t / 60) % 60);
      f.S = double(t % 60);
      break;
    }
  }
  return f;
}

// The reverse of SplitAxis. The fields hold magnitudes and the sign is applied last, so 0 degrees
// 30 minutes south still becomes -0.5, which a sign on the degrees could not express.
double JoinAxis(const AxisFields& f, int format) {
  double v = f.D;
  switch (format) {
    case cfDDMMmmm: v += (f.M + f.mmm / 1000.0) / 60.0; break;
    case cfDDdddd: v += f.DDDD / 10000.0; break;
    default: v += f.M / 60.0 + f.S / 3600.0; break;
  }
  return f.sign == 0 ? -v : v;
}

// Null when the form has no such control or it is not a property, so the result must be tested.
// The form has to be loaded.
DataField* Field(const char* name) {
  auto* p = dynamic_cast<WndProperty*>(wf->FindByName(name));
  return p != nullptr ? p->GetDataField() : nullptr;
}
void Refresh(const char* name) {
  if (auto* p = dynamic_cast<WndProperty*>(wf->FindByName(name))) p->RefreshDisplay();
}
void ShowField(const char* name, bool show) {
  if (WindowControl* c = wf->FindByName(name)) {
    if (show) c->Show();
    else c->Hide();
  }
}

// Builds a control's name: "Latitude" and "mmm" give "prpLatitudemmm".
std::string Prefixed(const char* axis, const char* part) { return std::string("prp") + axis + part; }

// Fills all parts, including those hidden in the current format, which SplitAxis leaves at 0. The
// two arrays must keep the same order.
void FillAxis(const char* axis, const AxisFields& f) {
  if (DataField* d = Field(Prefixed(axis, "Sign").c_str())) d->Set(f.sign);
  const char* parts[] = {"D", "M", "S", "mmm", "DDDD"};
  const double values[] = {f.D, f.M, f.S, f.mmm, f.DDDD};
  for (int i = 0; i < 5; ++i) {
    if (DataField* d = Field(Prefixed(axis, parts[i]).c_str())) d->Set(values[i]);
    Refresh(Prefixed(axis, parts[i]).c_str());
  }
  Refresh(Prefixed(axis, "Sign").c_str());
}

// A missing control leaves the default, a positive sign or 0. The pointers write straight into f
// and must follow the order of the names.
AxisFields ReadAxis(const char* axis) {
  AxisFields f;
  if (DataField* d = Field(Prefixed(axis, "Sign").c_str())) f.sign = d->GetAsInteger();
  double* values[] = {&f.D, &f.M, &f.S, &f.mmm, &f.DDDD};
  const char* parts[] = {"D", "M", "S", "mmm", "DDDD"};
  for (int i = 0; i < 5; ++i)
    if (DataField* d = Field(Prefixed(axis, parts[i]).c_str())) *values[i] = d->GetAsFloat();
  return f;
}

// What the fields showed at opening: a value nobody changed keeps the exact
// record, so OK moves nothing.
struct Shown {
  AxisFields lat, lon;
  int zone = 0, band = 0;
  double east = 0, north = 0, altitude = 0;
  int kind = 0;
} shown;

// An airport wins over a land point when both bits are set. The number is the entry in the
// prpFlags field and the index into the tables of GetValues.
int Kind(int flags) {
  if (flags & AIRPORT) return 1;
  if (flags & LANDPOINT) return 2;
  return 0;
}

// Puts the current name and comment on their buttons, with a fixed text where either is empty. A
// long comment may be cut within a character, which the crop removes.
void SetButtons() {
  char text[300];
  snprintf(text, sizeof text, "%s: %s", MsgToken(451), global_wpt->Name[0] ? global_wpt->Name : MsgToken(7));
  CropIncompleteUTF8(text);
  if (buttonName != nullptr) buttonName->SetCaption(text);
  const char* comment = global_wpt->Comment != nullptr && global_wpt->Comment[0] ? global_wpt->Comment : MsgToken(7);
  snprintf(text, sizeof text, "%s: %s", MsgToken(190), comment);
  CropIncompleteUTF8(text);
  if (buttonComment != nullptr) buttonComment->SetCaption(text);
}

void OnNameClicked(WndButton*) {
  // As large as the record's own field, so copying back cannot shorten the name.
  char name[sizeof global_wpt->Name];
  CopyTruncateString(name, global_wpt->Name);
  if (dlgTextEntryShowModal(name, sizeof name, true)) CopyTruncateString(global_wpt->Name, name);
  SetButtons();
}

// The record owns its comment as a heap string. Editing happens in a local copy, so a dismissed
// entry leaves the old string untouched.
void OnCommentClicked(WndButton*) {
  char comment[MAX_COMMENT + 1] = "";
  if (global_wpt->Comment != nullptr) CopyTruncateString(comment, sizeof comment, global_wpt->Comment);
  if (!dlgTextEntryShowModal(comment, sizeof comment, false)) {
    SetButtons();
    return;
  }
  // The old string can go first because the new text is in the local buffer. An empty text leaves
  // a null pointer, not an empty string.
  free(global_wpt->Comment);
  global_wpt->Comment = nullptr;
  if (comment[0] != '\0') {
    global_wpt->Comment = strdup(comment);
    if (global_wpt->Comment == nullptr) OutOfMemory(__FILE__, __LINE__);
  }
  SetButtons();
}

void OnCloseClicked(WndButton*) {
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

const CallBackTableEntry_t CallBackTable[] = {ClickNotifyCallbackEntry(OnCloseClicked), EndCallBackEntry()};

void AddEnum(const char* name, std::initializer_list<const char*> texts) {
  if (DataField* d = Field(name)) {
    for (const char* t : texts) d->addEnumText(t);
  }
}

// Fills the form from the record and notes in shown what the fields then hold. It is meant to run
// once per loaded form, since each call adds the enum texts.
void SetValues(int format) {
  if (format == cfUTM) {
    int zone = 0;
    char band = 'C';
    double east = 0, north = 0;
    LatLonToUtmWGS84(zone, band, east, north, global_wpt->Latitude, global_wpt->Longitude);
    if (DataField* d = Field("prpUTMzoneY")) {
      // The letters are added before the value is set and in the order of cYZone, which makes the
      // entry number equal to YZoneToenum.
      for (int i = 0; i < kYZones; ++i) d->addEnumText(std::string(1, cYZone[i]).c_str());
      d->Set(YZoneToenum(band));
    }
    if (DataField* d = Field("prpUTMzoneX")) d->Set(double(zone));
    // Shown in whole metres. The fraction is not lost for an unchanged position, because GetValues
    // then leaves the record alone.
    if (DataField* d = Field("prpUTMeast")) d->Set(double(std::llround(east)));
    if (DataField* d = Field("prpUTMnorth")) d->Set(double(std::llround(north)));
    for (const char* n : {"prpUTMzoneX", "prpUTMzoneY", "prpUTMeast", "prpUTMnorth"}) Refresh(n);
    if (DataField* d = Field("prpUTMzoneX")) shown.zone = int(d->GetAsFloat());
    if (DataField* d = Field("prpUTMzoneY")) shown.band = d->GetAsInteger();
    if (DataField* d = Field("prpUTMeast")) shown.east = d->GetAsFloat();
    if (DataField* d = Field("prpUTMnorth")) shown.north = d->GetAsFloat();
  } else {
    // West and south come first so that entry 0 is the negative sign, as AxisFields expects.
    AddEnum("prpLongitudeSign", {"W", "E"});
    AddEnum("prpLatitudeSign", {"S", "N"});
    const bool seconds = format == cfDDMMSS || format == cfDDMMSSss;
    for (const char* axis : {"Latitude", "Longitude"}) {
      // Degrees and sign are shown in every format, the other parts just where the format uses
      // them; with cfDDMMmmm those are M and mmm.
      ShowField(Prefixed(axis, "M").c_str(), format != cfDDdddd);
      ShowField(Prefixed(axis, "S").c_str(), seconds);
      ShowField(Prefixed(axis, "mmm").c_str(), format == cfDDMMmmm);
      ShowField(Prefixed(axis, "DDDD").c_str(), format == cfDDdddd);
      if (format == cfDDMMSSss) {
        if (DataField* d = Field(Prefixed(axis, "S").c_str())) {
          d->SetDisplayFormat("%.02fs");
          d->SetEditFormat("%.02f");
          d->SetStep(0.01);
          d->SetMax(59.99);
        }
      }
    }
    FillAxis("Latitude", SplitAxis(global_wpt->Latitude, format));
    FillAxis("Longitude", SplitAxis(global_wpt->Longitude, format));
    // Read back from the fields rather than kept from SplitAxis, so that any rounding or limit a
    // field applies is on both sides of the later comparison.
    shown.lat = ReadAxis("Latitude");
    shown.lon = ReadAxis("Longitude");
  }
  if (DataField* d = Field("prpAltitude")) {
    d->SetUnits(Units::GetAltitudeName());
    // Scaled to the user's altitude unit; GetValues divides by the same factor.
    d->Set(double(std::lround(global_wpt->Altitude * ALTITUDEMODIFY)));
    shown.altitude = d->GetAsFloat();
  }
  Refresh("prpAltitude");
  // The order has to match the numbers returned by Kind.
  AddEnum("prpFlags", {MsgToken(1226), MsgToken(1224), MsgToken(1225)});
  shown.kind = Kind(global_wpt->Flags);
  if (DataField* d = Field("prpFlags")) d->Set(shown.kind);
  Refresh("prpFlags");
}

// Writes back what differs from shown, so an unchanged position or kind keeps its exact stored
// value. The format must be the one given to SetValues.
void GetValues(int format) {
  if (format == cfUTM) {
    const int zone = Field("prpUTMzoneX") ? int(std::lround(Field("prpUTMzoneX")->GetAsFloat())) : 0;
    const int band = Field("prpUTMzoneY") ? Field("prpUTMzoneY")->GetAsInteger() : 0;
    const double east = Field("prpUTMeast") ? Field("prpUTMeast")->GetAsFloat() : 0;
    const double north = Field("prpUTMnorth") ? Field("prpUTMnorth")->GetAsFloat() : 0;
    const bool changed = zone != shown.zone || band != shown.band || east != shown.east || north != shown.north;
    // UTM zones run from 1 to 60; any other number leaves the position as it was.
    if (changed && zone >= 1 && zone <= 60) {
      double lat = 0, lon = 0;
      UtmToLatLonWGS84(zone, enumToYZone(band), east, north, lat, lon);
      // A grid position off the globe changes nothing.
      if (std::isfinite(lat) && std::isfinite(lon) && std::fabs(lat) <= 90 && std::fabs(lon) <= 180) {
        global_wpt->Latitude = lat;
        global_wpt->Longitude = lon;
      }
    }
  } else {
    const AxisFields lat = ReadAxis("Latitude"), lon = ReadAxis("Longitude");
    // Each axis is judged alone, so a new latitude does not touch the longitude. The result is
    // held to the globe: 90 degrees 30 minutes becomes 90.
    if (!(lat == shown.lat)) {
      const double v = JoinAxis(lat, format);
      global_wpt->Latitude = v > 90 ? 90 : (v < -90 ? -90 : v);
    }
    if (!(lon == shown.lon)) {
      const double v = JoinAxis(lon, format);
      global_wpt->Longitude = v > 180 ? 180 : (v < -180 ? -180 : v);
    }
  }
  if (DataField* d = Field("prpAltitude")) {
    const double shown_altitude = d->GetAsFloat();
    // Zero is tested before the comparison with shown, so it asks for the terrain's altitude even
    // if nobody edited the field.
    if (shown_altitude == 0) WaypointAltitudeFromTerrain(global_wpt);
    else if (shown_altitude != shown.altitude) global_wpt->Altitude = shown_altitude / ALTITUDEMODIFY;
  }
  if (DataField* d = Field("prpFlags")) {
    const int kind = d->GetAsInteger();
    // Only the kind bits; home, start, finish and the others stay.
    if (kind != shown.kind) {
      // Both tables are indexed by kind. An airport is a turnpoint as well, while a land point
      // loses the turnpoint bit.
      static constexpr int kFlags[] = {TURNPOINT, AIRPORT | TURNPOINT, LANDPOINT};
      static constexpr short kStyles[] = {1, 5, 3};
      const int k = kind >= 0 && kind <= 2 ? kind : 0;
      global_wpt->Flags = (global_wpt->Flags & ~(AIRPORT | TURNPOINT | LANDPOINT)) | kFlags[k];
      if (global_wpt->Format == LKW_CUP) global_wpt->Style = kStyles[k];
    }
  }
}

}  // namespace

void SetWaypointEditAnswerer(WaypointEditAnswerer answerer) { edit_answerer = answerer; }

// Runs the editor on wpt, which must stay valid until it returns. A null record, or a form that
// does not load, changes nothing.
void dlgWaypointEditShowModal(WAYPOINT* wpt) {
  if (wpt == nullptr) return;
  if (edit_answerer != nullptr) {
    edit_answerer(wpt);
    return;
  }
  // Read once, so that choosing the form, filling it and reading it agree on one format.
  const int format = int(Units::CoordinateFormat);
  const unsigned id = format == cfUTM ? (ScreenLandscape ? IDR_XML_WAYPOINTEDITUTM_L : IDR_XML_WAYPOINTEDITUTM_P)
                                      : (ScreenLandscape ? IDR_XML_WAYPOINTEDIT_L : IDR_XML_WAYPOINTEDIT_P);
  wf = dlgLoadFromXML(CallBackTable, id);
  if (wf == nullptr) return;
  global_wpt = wpt;
  // Values noted for an earlier waypoint must not take part in this one's comparison.
  shown = Shown{};
  buttonName = dynamic_cast<WndButton*>(wf->FindByName("cmdName"));
  buttonComment = dynamic_cast<WndButton*>(wf->FindByName("cmdComment"));
  if (buttonName != nullptr) buttonName->SetOnClickNotify(OnNameClicked);
  if (buttonComment != nullptr) buttonComment->SetOnClickNotify(OnCommentClicked);
  SetButtons();
  SetValues(format);
  // The fields belong to the form, so they are read before it is destroyed.
  if (wf->ShowModal() == mrOK) GetValues(format);
  wf->Destroy();
  delete wf;
  wf = nullptr;
  buttonName = buttonComment = nullptr;
  global_wpt = nullptr;
}
