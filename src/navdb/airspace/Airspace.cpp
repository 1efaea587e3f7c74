// Airspace geometry: construction, bounds, inside tests, border distances
// and the vertical tests.
#include "navdb/airspace/Airspace.h"

#include <GeographicLib/Geocentric.hpp>

#include <cmath>
#include <cstring>

#include "core/RuntimeLog.h"
#include "lib/UTF8.h"
#include "lib/math/Angles.h"
#include "lib/math/Geodesy.h"

namespace {

constexpr double kSphereRadius = 6371000.0;

// Limits beyond 1000 km (or flight level 10000) are damaged numbers of a file;
// kept within them, every distance and limit in metres fits an int.
constexpr double kHighestLimit = 1e6;
constexpr double kHighestFL = 1e4;

double Within(double v, double limit) {
  if (!(v >= -limit)) return std::isnan(v) ? 0 : -limit;
  return v > limit ? limit : v;
}

AIRSPACE_ALT BoundedLimit(const AIRSPACE_ALT& alt) {
  AIRSPACE_ALT out = alt;
  out.Altitude = Within(alt.Altitude, kHighestLimit);
  out.FL = Within(alt.FL, kHighestFL);
  out.AGL = Within(alt.AGL, kHighestLimit);
  return out;
}

// Whole metres of a coordinate computed within far less than a millimetre:
// its int is the exact one's unless it lies that near a whole metre. By the
// int's remainder (|v| is within the earth's radius): nearbyint saves and
// restores the floating-point state, slow under the e-reader's emulation.
bool SureMetres(double v) {
  const double r = std::fabs(v - static_cast<int>(v));
  return r > 1e-4 && 1 - r > 1e-4;
}

constexpr double kRad = 3.14159265358979323846 / 180;

// Sines and cosines of whole degrees (0 to 180), minutes and seconds, made
// once, for angles on whole arcseconds.
struct ArcSecondTables {
  double degS[181], degC[181], minS[60], minC[60], secS[60], secC[60];
  ArcSecondTables() {
    for (int i = 0; i <= 180; ++i) degS[i] = std::sin(i * kRad), degC[i] = std::cos(i * kRad);
    for (int i = 0; i < 60; ++i) {
      minS[i] = std::sin(i * kRad / 60), minC[i] = std::cos(i * kRad / 60);
      secS[i] = std::sin(i * kRad / 3600), secC[i] = std::cos(i * kRad / 3600);
    }
  }
};

// The sine and cosine of deg degrees. Files give most positions in whole
// seconds: those by two angle additions from the tables, within a few units
// in the last place of the library's, where the library's sine and cosine
// cost most of a point under the e-reader's emulation. |deg| <= 180.
void SinCosDegrees(double deg, double& s, double& c) {
  const double t = deg * 3600;
  const int k = static_cast<int>(t + (t >= 0 ? 0.5 : -0.5));
  // Within a hundred-millionth of a second (0.3 micrometre on the ground).
  if (!(std::fabs(t - k) <= 1e-8)) {
    s = std::sin(deg * kRad);
    c = std::cos(deg * kRad);
    return;
  }
  static const ArcSecondTables tables;
  const int a = k < 0 ? -k : k;
  const int d = a / 3600, m = a % 3600 / 60, sec = a % 60;
  const double sdm = tables.degS[d] * tables.minC[m] + tables.degC[d] * tables.minS[m];
  const double cdm = tables.degC[d] * tables.minC[m] - tables.degS[d] * tables.minS[m];
  s = sdm * tables.secC[sec] + cdm * tables.secS[sec];
  c = cdm * tables.secC[sec] - sdm * tables.secS[sec];
  if (k < 0) s = -s;
}

// The geocentric position on the WGS84 ellipsoid (height 0) by the plain
// formula: a load's every airspace point, where the library's exact reduction
// of degrees costs several times more (most under the e-reader's emulation).
// False where the int of a coordinate could differ from the library's.
bool QuickGeocentric(double lat, double lon, double& X, double& Y, double& Z) {
  if (!(std::fabs(lat) <= 90 && std::fabs(lon) <= 180)) return false;
  constexpr double a = 6378137.0, f = 1 / 298.257223563, e2 = f * (2 - f);
  double sphi, cphi, slam, clam;
  SinCosDegrees(lat, sphi, cphi);
  SinCosDegrees(lon, slam, clam);
  const double n = a / std::sqrt(1 - e2 * sphi * sphi);
  Z = (1 - e2) * n * sphi;
  X = n * cphi;
  Y = X * slam;
  X *= clam;
  return SureMetres(X) && SureMetres(Y) && SureMetres(Z);
}

}  // namespace

CPoint2D::CPoint2D(double lat, double lon) : _lat(lat), _lon(lon) {
  if (earth_model_wgs84) {
    double X, Y, Z;
    if (!QuickGeocentric(lat, lon, X, Y, Z)) GeographicLib::Geocentric::WGS84().Forward(lat, lon, 0, X, Y, Z);
    _x = static_cast<int>(X);
    _y = static_cast<int>(Y);
    _z = static_cast<int>(Z);
  } else {
    const double la = lat * DEG_TO_RAD, lo = lon * DEG_TO_RAD;
    _x = static_cast<int>(-kSphereRadius * cos(la) * cos(lo));
    _y = static_cast<int>(kSphereRadius * cos(la) * sin(lo));
    _z = static_cast<int>(kSphereRadius * sin(la));
  }
}

CPoint2D::CPoint2D(int x, int y, int z) : _x(x), _y(y), _z(z) {
  if (earth_model_wgs84) {
    double h;
    GeographicLib::Geocentric::WGS84().Reverse(x, y, z, _lat, _lon, h);
  } else {
    double s = z / kSphereRadius;
    if (s > 1) s = 1;
    if (s < -1) s = -1;
    _lat = asin(s) * RAD_TO_DEG;
    if (y == 0)
      _lon = 0;
    else if (y > 0)
      _lon = atan(static_cast<double>(x) / y) * RAD_TO_DEG + 90;
    else
      _lon = atan(static_cast<double>(x) / y) * RAD_TO_DEG - 90;
  }
}

double CPoint2D::DistanceXYZ(const CPoint2D& p) const {
  const double dx = static_cast<double>(p._x) - _x, dy = static_cast<double>(p._y) - _y,
               dz = static_cast<double>(p._z) - _z;
  return sqrt(dx * dx + dy * dy + dz * dz);
}

double CPoint2D::DistanceXYZ(const CPoint2D& a, const CPoint2D& b, CPoint2D* nearest) const {
  const double dx = static_cast<double>(b._x) - a._x, dy = static_cast<double>(b._y) - a._y,
               dz = static_cast<double>(b._z) - a._z;
  const double dd = dx * dx + dy * dy + dz * dz;
  double t = 0;
  if (dd > 0) t = ((static_cast<double>(_x) - a._x) * dx + (static_cast<double>(_y) - a._y) * dy +
                   (static_cast<double>(_z) - a._z) * dz) / dd;
  CPoint2D n = a;
  if (t > 1) {
    n = b;
  } else if (t >= 0) {
    n._x = static_cast<int>(a._x + t * dx);
    n._y = static_cast<int>(a._y + t * dy);
    n._z = static_cast<int>(a._z + t * dz);
  }
  if (nearest) *nearest = n;
  return DistanceXYZ(n);
}

// ---- CAirspaceBase

bool CAirspaceBase::_pos_in_flyzone = false;
bool CAirspaceBase::_pred_in_flyzone = false;
bool CAirspaceBase::_pos_in_acked_nonfly_zone = false;
bool CAirspaceBase::_pred_in_acked_nonfly_zone = false;
int CAirspaceBase::_now = 0;
int CAirspaceBase::_hdistancemargin = 0;
CPoint2D CAirspaceBase::_lastknownpos(0.0, 0.0);
int CAirspaceBase::_lastknownalt = 0;
int CAirspaceBase::_lastknownagl = 0;
int CAirspaceBase::_lastknownheading = 0;
int CAirspaceBase::_lastknowntrackbearing = 0;
bool CAirspaceBase::_pred_blindtime = true;

CAirspace* CAirspace::_sideview_nearest_instance = nullptr;

CAirspaceBase::CAirspaceBase()
    : _type(OTHER),
      _base{0, 0, 0, abUndef},
      _top{0, 0, 0, abUndef},
      _bounds{0, 0, 0, 0},
      _flyzone(false),
      _drawstyle(adsHidden),
      _warn_repeat_time(0),
      _warninglevel(awNone),
      _warninglevelold(awNone),
      _warningacklevel(awNone),
      _pos_inside_last(false),
      _pos_inside_now(false),
      _warnevent(aweNone),
      _warneventold(aweNone),
      _warnacktimeout(0),
      _distances_ready(false),
      _vdistance(0),
      _hdistance(0),
      _3ddistance(0),
      _bearing(0),
      _labelpriority(0),
      _vwarninglabel_hide(false),
      _hwarninglabel_hide(false),
      _enabled(true),
      _selected(false) {
  _name[0] = '\0';
}

void CAirspaceBase::Init(const char* name, int type, const AIRSPACE_ALT& base, const AIRSPACE_ALT& top,
                         bool flyzone) {
  // At most 29 bytes, never ending inside a character.
  CopyTruncateString(_name, sizeof(_name) - 1, name ? name : "");
  _type = type;
  _base = BoundedLimit(base);
  _top = BoundedLimit(top);
  _flyzone = flyzone;
}

bool CAirspaceBase::IsAltitudeInside(int alt, int agl, int extension) const {
  const bool baseOk = _base.Base == abAGL ? agl >= _base.AGL - extension : alt >= _base.Altitude - extension;
  const bool topOk = _top.Base == abAGL ? agl < _top.AGL + extension : alt < _top.Altitude + extension;
  return baseOk && topOk;
}

void CAirspaceBase::QnhChangeNotify() {
  if (_top.Base == abFL) _top.Altitude = AirspaceFlightLevelAltitude(_top.FL);
  if (_base.Base == abFL) _base.Altitude = AirspaceFlightLevelAltitude(_base.FL);
}

bool CAirspaceBase::IsSame(const CAirspaceBase& as2) const {
  return _type == as2._type && strcmp(_name, as2._name) == 0;
}

bool CAirspaceBase::GetDistanceInfo(bool& inside, int& hDistance, int& Bearing, int& vDistance) const {
  if (!_distances_ready) return false;
  inside = _pos_inside_now;
  hDistance = _hdistance;
  Bearing = _bearing;
  vDistance = _vdistance;
  return true;
}

void CAirspaceBase::ResetWarnings() {
  _warninglevel = awNone;
  _warninglevelold = awNone;
  _distances_ready = false;
}

void CAirspaceBase::AirspaceAGLLookup(double av_lat, double av_lon, double* basealt_out, double* topalt_out) const {
  double base = _base.Altitude, top = _top.Altitude;
  if (_base.Base == abAGL || _top.Base == abAGL) {
    double terrain = 0;
    // While the terrain is busy the last resolved altitudes stand; before
    // any, the ground is taken at sea level.
    const bool known = AirspaceTerrainHeight(av_lat, av_lon, &terrain);
    if (known || !_agl_resolved) {
      if (_base.Base == abAGL) base = _base.AGL >= 0 ? terrain + _base.AGL : terrain;
      if (_top.Base == abAGL) top = _top.AGL >= 0 ? terrain + _top.AGL : terrain;
      if (known) _agl_resolved = true;
    }
  }
  if (basealt_out) *basealt_out = base;
  if (topalt_out) *topalt_out = top;
}

// ---- CAirspace

bool CAirspace::BoundsInside(double longitude, double latitude) const {
  if (!(latitude > _bounds.miny && latitude < _bounds.maxy)) return false;
  if (_bounds.minx <= _bounds.maxx) return longitude > _bounds.minx && longitude < _bounds.maxx;
  return longitude > _bounds.minx || longitude < _bounds.maxx;
}

bool CAirspace::CalculateDistance(int* hDistance, int* Bearing, int* vDistance, double Longitude, double Latitude,
                                  int Altitude) {
  double bearing = 0;
  const double distance = Range(Longitude, Latitude, bearing);
  bool inside;
  if (distance > 0) {
    double lat, lon;
    FindLatitudeLongitude(Latitude, Longitude, bearing, distance, &lat, &lon);
    AirspaceAGLLookup(lat, lon, &_base.Altitude, &_top.Altitude);
    inside = false;
  } else {
    AirspaceAGLLookup(Latitude, Longitude, &_base.Altitude, &_top.Altitude);
    inside = true;
  }
  _bearing = static_cast<int>(bearing);
  _hdistance = static_cast<int>(distance);

  const int vTop = Altitude - static_cast<int>(_top.Altitude);
  const int vBase = Altitude - static_cast<int>(_base.Altitude);
  const bool vOutside = vTop > 0 || vBase < 0;
  const bool surfaceBase = _base.Base == abAGL && _base.AGL <= 0;
  _vdistance = (vTop < -vBase && !surfaceBase) ? vBase : vTop;

  if (!inside && vOutside)
    _3ddistance = static_cast<int>(sqrt(static_cast<double>(_vdistance) * _vdistance +
                                        static_cast<double>(_hdistance) * _hdistance));
  else if (!inside)
    _3ddistance = _hdistance;
  else if (vOutside)
    _3ddistance = abs(_vdistance);
  else
    _3ddistance = -std::min(abs(_vdistance), abs(_hdistance));

  if (Bearing) *Bearing = _bearing;
  if (hDistance) *hDistance = _hdistance;
  if (vDistance) *vDistance = _vdistance;
  _distances_ready = true;
  return inside && !vOutside;
}

void CAirspace::DumpBase() const {
  StartupStore("Airspace %s type %d flyzone %d", _name, _type, _flyzone ? 1 : 0);
  StartupStore("  base Altitude=%f FL=%f AGL=%f Base=%d", _base.Altitude, _base.FL, _base.AGL,
               static_cast<int>(_base.Base));
  StartupStore("  top Altitude=%f FL=%f AGL=%f Base=%d", _top.Altitude, _top.FL, _top.AGL,
               static_cast<int>(_top.Base));
  StartupStore("  bounds minx=%f miny=%f maxx=%f maxy=%f", _bounds.minx, _bounds.miny, _bounds.maxx, _bounds.maxy);
}

// ---- CAirspace_Area

CAirspace_Area::CAirspace_Area(CPoint2DArray&& Area_Points) {
  _geopoints = std::move(Area_Points);
  // Room for the closed border, so that projecting it every frame allocates nothing.
  _screen.projected.reserve(_geopoints.size() + 1);
  _screen.clipped.reserve(_geopoints.size() + 1);
  CalcBounds();
  // A polygon across the 180th meridian is kept in one continuous longitude
  // range (east of 180 as above 180), and the query longitude is carried into
  // that range by the inside tests.
  if (!_geopoints.empty() && _bounds.minx < -90 && _bounds.maxx > 90) {
    for (CPoint2D& p : _geopoints) {
      if (p._lon < 0) p = CPoint2D(p._lat, p._lon + 360);
    }
    CalcBounds();
  }
}

void CAirspace_Area::CalcBounds() {
  if (_geopoints.empty()) return;
  _bounds.minx = _bounds.maxx = _geopoints[0]._lon;
  _bounds.miny = _bounds.maxy = _geopoints[0]._lat;
  for (const CPoint2D& p : _geopoints) AirspaceBoundsExtend(_bounds, p._lon, p._lat);
}

static double IntoBoundsRange(const rectObj& bounds, double lon) {
  if (bounds.maxx > 180 && lon < bounds.minx) return lon + 360;
  return lon;
}

static int WindingStep(const CPoint2D& p0, const CPoint2D& p1, double lon, double lat) {
  const float isLeft = static_cast<float>((p1._lon - p0._lon) * (lat - p0._lat) - (lon - p0._lon) * (p1._lat - p0._lat));
  if (p0._lat <= lat) {
    if (p1._lat > lat && isLeft > 0) return 1;
  } else {
    if (p1._lat <= lat && isLeft < 0) return -1;
  }
  return 0;
}

int CAirspace_Area::wn_PnPoly(double lon, double lat) const {
  if (_geopoints.size() < 2) return 0;
  int wn = 0;
  for (size_t i = 0; i + 1 < _geopoints.size(); i++) wn += WindingStep(_geopoints[i], _geopoints[i + 1], lon, lat);
  return wn;
}

bool CAirspace_Area::IsHorizontalInside(double longitude, double latitude) const {
  if (_geopoints.size() < 3) return false;
  longitude = IntoBoundsRange(_bounds, longitude);
  if (!BoundsInside(longitude, latitude)) return false;
  return wn_PnPoly(longitude, latitude) != 0;
}

double CAirspace_Area::Range(double longitude, double latitude, double& bearing) const {
  bearing = 0;
  if (_geopoints.size() < 2) return 1e9;
  longitude = IntoBoundsRange(_bounds, longitude);
  const CPoint2D p(latitude, longitude);
  unsigned best = 0;
  bool first = true;
  CPoint2D bestPoint = _geopoints[0];
  // Written whole by each segment: made outside the loop, as making a point
  // from earth-centred coordinates costs a conversion to latitude and
  // longitude (more than the rest of the segment's work).
  CPoint2D nearest = _geopoints[0];
  // North or south of the box no segment crosses the point's latitude.
  const bool crossings = latitude >= _bounds.miny && latitude <= _bounds.maxy;
  int wn = 0;
  for (size_t i = 0; i + 1 < _geopoints.size(); i++) {
    const unsigned d = static_cast<unsigned>(p.DistanceXYZ(_geopoints[i], _geopoints[i + 1], &nearest));
    if (first || d < best) {
      best = d;
      bestPoint = nearest;
      first = false;
    }
    if (crossings) wn += WindingStep(_geopoints[i], _geopoints[i + 1], longitude, latitude);
  }
  const CPoint2D border(bestPoint._x, bestPoint._y, bestPoint._z);
  double distance = 0;
  DistanceBearing(latitude, longitude, border._lat, border._lon, &distance, &bearing);
  return wn != 0 ? -distance : distance;
}

void CAirspace_Area::Dump() const {
  DumpBase();
  for (const CPoint2D& p : _geopoints) StartupStore("  point lat=%f lon=%f", p._lat, p._lon);
}

void CAirspace_Area::Hash(char* hashout, int maxbufsize) const {
  std::string bytes;
  bytes.reserve(64 + 16 * _geopoints.size());
  AppendHashBase(bytes);
  for (const CPoint2D& p : _geopoints) {
    AppendHashDouble(bytes, p._lat);
    AppendHashDouble(bytes, p._lon);
  }
  AirspaceDigestText(bytes, hashout, maxbufsize);
}

// ---- CAirspace_Circle

CAirspace_Circle::CAirspace_Circle(double Center_Latitude, double Center_Longitude, double Airspace_Radius)
    : _center{Center_Latitude, Center_Longitude}, _radius(Airspace_Radius) {
  _bounds.minx = _bounds.maxx = Center_Longitude;
  _bounds.miny = _bounds.maxy = Center_Latitude;
  _geopoints.reserve(90);
  _screen.projected.reserve(91);
  _screen.clipped.reserve(91);
  // Every 4 degrees. The ellipsoid is symmetric about the centre's meridian:
  // the points west of it mirror those east of it (within a few units in the
  // last place), at half the geodesics, which are most of a circle's cost
  // under the e-reader's emulation.
  constexpr int kEast = 46;  // bearings 0 to 180
  double lats[kEast], lons[kEast];
  for (int i = 0; i < kEast; ++i)
    FindLatitudeLongitude(Center_Latitude, Center_Longitude, 4 * i, Airspace_Radius, &lats[i], &lons[i]);
  for (int i = 0; i < 90; ++i) {
    const int k = i < kEast ? i : 90 - i;
    const double lon =
        i < kEast ? lons[k] : AngleLimit180(Center_Longitude - AngleLimit180(lons[k] - Center_Longitude));
    AirspaceBoundsExtend(_bounds, lon, lats[k]);
    _geopoints.emplace_back(lats[k], lon);
  }
}

bool CAirspace_Circle::IsHorizontalInside(double longitude, double latitude) const {
  if (!BoundsInside(longitude, latitude)) return false;
  double bearing;
  return Range(longitude, latitude, bearing) < 0;
}

double CAirspace_Circle::Range(double longitude, double latitude, double& bearing) const {
  double distance = 0, b = 0;
  DistanceBearing(latitude, longitude, _center.latitude, _center.longitude, &distance, &b);
  distance -= _radius;
  if (distance < 0) {
    b += 180;
    if (b > 360) b -= 360;
  }
  bearing = b;
  return distance;
}

void CAirspace_Circle::Dump() const {
  DumpBase();
  StartupStore("  center lat=%f lon=%f radius=%f", _center.latitude, _center.longitude, _radius);
}

void CAirspace_Circle::Hash(char* hashout, int maxbufsize) const {
  std::string bytes;
  AppendHashBase(bytes);
  AppendHashDouble(bytes, _center.latitude);
  AppendHashDouble(bytes, _center.longitude);
  AppendHashDouble(bytes, _radius);
  AirspaceDigestText(bytes, hashout, maxbufsize);
}
