// One airspace: a horizontal shape (polygon or circle) between two altitude
// limits, with its type, the pilot's switches, the warning machine's state and
// the distances last computed from the glider.
#pragma once

#include <string>
#include <vector>

#include "lib/PixelTypes.h"
#include "lib/shapelib/mapshape.h"

struct NMEA_INFO;
struct DERIVED_INFO;

// Feet per metre, as the airspace code uses it throughout.
constexpr double AIRSPACE_FT_PER_M = 3.281;

typedef enum { abUndef = 0, abMSL = 1, abAGL = 2, abFL = 3 } AirspaceAltBase_t;

typedef struct _AIRSPACE_ALT {
  double Altitude;  // MSL; for FL the QNH altitude, for AGL the last resolved MSL altitude
  double FL;        // hundreds of feet (kind FL)
  double AGL;       // above ground (kind AGL); 0 or below means the surface
  AirspaceAltBase_t Base;
} AIRSPACE_ALT;

// Type codes (the index of the per-type map tables).
enum {
  OTHER = 0,
  RESTRICT = 1,
  PROHIBITED = 2,
  DANGER = 3,
  CLASSA = 4,
  CLASSB = 5,
  CLASSC = 6,
  CLASSD = 7,
  NOGLIDER = 8,
  CTR = 9,
  WAVE = 10,
  AATASP = 11,
  CLASSE = 12,
  CLASSF = 13,
  CLASSG = 14,
  CLASSTMZ = 15,
  CLASSRMZ = 16,
  GLIDERSECT = 17,
  AIRSPACECLASSCOUNT = 18,
};

typedef enum { adsHidden = 0, adsOutline = 1, adsFilled = 2, adsDisabled = 3 } AirspaceDrawStyle_t;
typedef enum { awNone = 0, awYellow = 1, awRed = 2 } AirspaceWarningLevel_t;
typedef enum { awsHidden = 0, awsBlack = 1, awsAmber = 2, awsRed = 3 } AirspaceWarningDrawStyle_t;

typedef enum {
  aweNone = 0,
  aweMovingInsideFly = 1,
  awePredictedLeavingFly = 2,
  aweLeavingFly = 3,
  awePredictedEnteringFly = 4,
  aweEnteringFly = 5,
  aweMovingOutsideFly = 6,
  aweNearOutsideFly = 7,
  aweMovingOutsideNonfly = 8,
  awePredictedEnteringNonfly = 9,
  aweEnteringNonfly = 10,
  aweMovingInsideNonfly = 11,
  aweLeavingNonFly = 12,
  aweNearInsideNonfly = 13,
} AirspaceWarningEvent;

struct GeoPoint {
  double latitude;
  double longitude;
};

// A border point with its earth-centred coordinates at height 0 (whole
// metres), computed once so that border distances need no trigonometry.
class CPoint2D {
public:
  CPoint2D(double lat, double lon);
  CPoint2D(int x, int y, int z);

  double Latitude() const { return _lat; }
  double Longitude() const { return _lon; }
  // Straight-line distance in earth-centred coordinates.
  double DistanceXYZ(const CPoint2D& p) const;
  // Same to the segment a-b; nearest receives the segment's nearest point.
  double DistanceXYZ(const CPoint2D& a, const CPoint2D& b, CPoint2D* nearest) const;

  double _lat, _lon;
  int _x, _y, _z;
};

typedef std::vector<CPoint2D> CPoint2DArray;

// The flight values the altitude filter compares with (AltitudeMode), read
// under LockFlightData before any manager lock is taken.
struct AirspaceFilterInput {
  double alt;      // the navigation altitude
  double terrain;  // the terrain height under the aircraft
  int mode = -1;   // the altitude filter to apply; -1: the AltitudeMode setting
};

class CAirspaceBase {
public:
  CAirspaceBase();
  virtual ~CAirspaceBase() = default;

  void Init(const char* name, int type, const AIRSPACE_ALT& base, const AIRSPACE_ALT& top, bool flyzone);

  bool IsAltitudeInside(int alt, int agl, int extension) const;
  void QnhChangeNotify();
  bool IsSame(const CAirspaceBase& as2) const;
  bool GetDistanceInfo(bool& inside, int& hDistance, int& Bearing, int& vDistance) const;
  bool GetWarningPoint(double& longitude, double& latitude, AirspaceWarningDrawStyle_t& hdrawstyle, int& vDistance,
                       AirspaceWarningDrawStyle_t& vdrawstyle) const;
  void ResetWarnings();
  void SetAckTimeout();
  const char* TypeName() const;

  const char* Name() const { return _name; }
  const AIRSPACE_ALT* Top() const { return &_top; }
  const AIRSPACE_ALT* Base() const { return &_base; }
  const rectObj& Bounds() const { return _bounds; }
  bool Flyzone() const { return _flyzone; }
  void Flyzone(bool f) { _flyzone = f; }
  void FlyzoneToggle() { _flyzone = !_flyzone; }
  short LabelPriority() const { return _labelpriority; }
  void LabelPriorityInc() { _labelpriority++; }
  void LabelPriorityZero() { _labelpriority = 0; }
  AirspaceDrawStyle_t DrawStyle() const { return _drawstyle; }
  void DrawStyle(AirspaceDrawStyle_t s) { _drawstyle = s; }
  int Type() const { return _type; }
  void Type(int t) { _type = t; }
  bool Enabled() const { return _enabled; }
  void Enabled(bool e) { _enabled = e; }
  bool Selected() const { return _selected; }
  void Selected(bool s) { _selected = s; }
  int LastCalculatedHDistance() const { return _hdistance; }
  int LastCalculatedVDistance() const { return _vdistance; }
  int LastCalculatedBearing() const { return _bearing; }
  static int LastTrackBearing() { return _lastknowntrackbearing; }
  AirspaceWarningLevel_t WarningLevel() const { return _warninglevel; }
  void WarningLevel(AirspaceWarningLevel_t l) { _warninglevel = l; }
  AirspaceWarningLevel_t WarningAckLevel() const { return _warningacklevel; }
  void WarningAckLevel(AirspaceWarningLevel_t l) { _warningacklevel = l; }
  AirspaceWarningEvent WarningEvent() const { return _warnevent; }

  // Base and top at a position, limits of kind AGL resolved against terrain.
  void AirspaceAGLLookup(double av_lat, double av_lon, double* basealt_out, double* topalt_out) const;

  char _name[31];
  int _type;
  AIRSPACE_ALT _base;
  AIRSPACE_ALT _top;
  rectObj _bounds;
  bool _flyzone;
  AirspaceDrawStyle_t _drawstyle;
  int _warn_repeat_time;
  AirspaceWarningLevel_t _warninglevel;
  AirspaceWarningLevel_t _warninglevelold;
  AirspaceWarningLevel_t _warningacklevel;
  bool _pos_inside_last;
  bool _pos_inside_now;
  AirspaceWarningEvent _warnevent;
  AirspaceWarningEvent _warneventold;
  int _warnacktimeout;
  bool _distances_ready;
  int _vdistance;
  int _hdistance;
  int _3ddistance;
  int _bearing;
  short _labelpriority;
  bool _vwarninglabel_hide;
  bool _hwarninglabel_hide;
  bool _enabled;
  bool _selected;
  // The AGL limits' Altitude fields hold a terrain-resolved value.
  mutable bool _agl_resolved = false;

  // The position state of one warning pass, shared by all airspaces.
  static bool _pos_in_flyzone;
  static bool _pred_in_flyzone;
  static bool _pos_in_acked_nonfly_zone;
  static bool _pred_in_acked_nonfly_zone;
  static int _now;
  static int _hdistancemargin;
  static CPoint2D _lastknownpos;
  static int _lastknownalt;
  static int _lastknownagl;
  static int _lastknownheading;
  static int _lastknowntrackbearing;
  static bool _pred_blindtime;
};

class CAirspace : public CAirspaceBase {
public:
  CAirspace() = default;
  CAirspace(const CAirspace&) = delete;
  CAirspace& operator=(const CAirspace&) = delete;
  ~CAirspace() override = default;

  virtual bool IsHorizontalInside(double longitude, double latitude) const = 0;
  virtual void Dump() const = 0;
  // Signed distance to the border in metres (negative inside) and the bearing
  // toward the nearest border point.
  virtual double Range(double longitude, double latitude, double& bearing) const = 0;
  // The identity: MD5 of type, name, limits and shape, as 32 hex digits.
  virtual void Hash(char* hashout, int maxbufsize) const = 0;

  bool CalculateDistance(int* hDistance, int* Bearing, int* vDistance, double Longitude, double Latitude,
                         int Altitude);

  static void StartWarningCalculation(const NMEA_INFO* Basic, const DERIVED_INFO* Calculated);
  void CalculateWarning(const NMEA_INFO* Basic, const DERIVED_INFO* Calculated);
  bool FinishWarning();

  static void ResetSideviewNearestInstance() { _sideview_nearest_instance = nullptr; }
  static CAirspace* GetSideviewNearestInstance() { return _sideview_nearest_instance; }

  const CPoint2DArray& GeoPoints() const { return _geopoints; }

  // The border on the screen for the frame being drawn: the display's
  // renderer (draw/AirspaceRenderer.h) writes it in the draw thread under the
  // manager lock; the projected border closed, and what is drawn of it.
  struct ScreenBorder {
    std::vector<RasterPoint> projected;
    std::vector<RasterPoint> clipped;
  };
  ScreenBorder& Screen() { return _screen; }
  const std::vector<RasterPoint>& ScreenPoints() const { return _screen.projected; }
  const std::vector<RasterPoint>& ScreenPointsClipped() const { return _screen.clipped; }

  static CAirspace* _sideview_nearest_instance;

protected:
  // Type, name and limits as the identity hash takes them.
  void AppendHashBase(std::string& bytes) const;
  void DumpBase() const;
  bool BoundsInside(double longitude, double latitude) const;

  CPoint2DArray _geopoints;
  ScreenBorder _screen;
};

class CAirspace_Area : public CAirspace {
public:
  explicit CAirspace_Area(CPoint2DArray&& Area_Points);

  bool IsHorizontalInside(double longitude, double latitude) const override;
  void Dump() const override;
  double Range(double longitude, double latitude, double& bearing) const override;
  void Hash(char* hashout, int maxbufsize) const override;

private:
  int wn_PnPoly(double lon, double lat) const;
  void CalcBounds();
};

class CAirspace_Circle : public CAirspace {
public:
  CAirspace_Circle(double Center_Latitude, double Center_Longitude, double Airspace_Radius);

  bool IsHorizontalInside(double longitude, double latitude) const override;
  void Dump() const override;
  double Range(double longitude, double latitude, double& bearing) const override;
  void Hash(char* hashout, int maxbufsize) const override;

  const GeoPoint& Center() const { return _center; }
  double Radius() const { return _radius; }

private:
  GeoPoint _center;
  double _radius;
};

// Widens a box to hold the point.
inline void AirspaceBoundsExtend(rectObj& r, double lon, double lat) {
  if (lon < r.minx) r.minx = lon;
  if (lon > r.maxx) r.maxx = lon;
  if (lat < r.miny) r.miny = lat;
  if (lat > r.maxy) r.maxy = lat;
}

// Little-endian bytes of a value, as the identity hash takes them.
void AppendHashDouble(std::string& bytes, double v);
// The MD5 digest of bytes as 32 lower-case hex digits, at most maxbufsize
// bytes (and never more than 33) with the terminator.
void AirspaceDigestText(const std::string& bytes, char* hashout, int maxbufsize);

// Terrain height under a point for limits of kind AGL, 0 where none is known;
// false when the terrain is busy and could not be read now.
bool AirspaceTerrainHeight(double latitude, double longitude, double* height);
// The QNH altitude of a flight level (hundreds of feet).
double AirspaceFlightLevelAltitude(double fl);
