// The one owner of all airspaces: loading, the working lists of the map, the
// warning machine and the nearest page, the queries, the pilot's switches and
// the details queue.
//
// The manager lock ranks above flight data, task data and terrain: nothing
// here takes those locks while holding it. Flight values a query needs are
// read first and the flight lock is released before the manager lock is taken.
#pragma once

#include <cstdio>
#include <deque>
#include <functional>

#include "core/Locks.h"
#include "lib/PointGrid.h"
#include "navdb/airspace/Airspace.h"
#include "navdb/airspace/AirspaceSideView.h"

typedef std::deque<CAirspace*> CAirspaceList;

typedef struct _AirspaceWarningMessage {
  CAirspace* originator;
  AirspaceWarningEvent event;
  AirspaceWarningLevel_t warnlevel;
} AirspaceWarningMessage;

typedef std::deque<AirspaceWarningMessage> AirspaceWarningMessageList;

class CAirspaceManager {
public:
  static CAirspaceManager& Instance() { return _instance; }
  Mutex& MutexRef() { return _csairspaces; }

  CAirspaceManager(const CAirspaceManager&) = delete;
  CAirspaceManager& operator=(const CAirspaceManager&) = delete;
  ~CAirspaceManager();

  // Loading and closing.
  void ReadAirspaces();
  void SortAirspaces();
  void CloseAirspaces();
  size_t NumberofAirspaces() const { return _airspaces.size(); }
  bool ValidAirspaces();

  // Lists; those returned by reference are used with MutexRef() held.
  void SetFarVisible(const rectObj& bounds_active);
  const CAirspaceList& GetNearAirspacesRef() const { return _airspaces_near; }
  void SelectAirspacesForPage24(double latitude, double longitude, double interest_radius);
  void CalculateDistancesForPage24();
  const CAirspaceList& GetAirspacesForPage24() const { return _airspaces_page24; }
  CAirspaceList GetAllAirspaces();
  CAirspaceList GetVisibleAirspacesAtPoint(double lon, double lat);
  CAirspaceList GetNearAirspacesAtPoint(double lon, double lat, long searchrange);
  CAirspaceList GetAirspacesInWarning();
  const CAirspaceList& GetAirspacesForWarningLabels();
  void AirspaceWarningLabelPrinted(CAirspace& airspace, bool success);
  CAirspace* GetNearestAirspaceForSideview() const { return _sideview_nearest; }
  int ScanAirspaceLineList(const double lats[AIRSPACE_SCANSIZE_X], const double lons[AIRSPACE_SCANSIZE_X],
                           const double terrain_heights[AIRSPACE_SCANSIZE_X], AirSpaceSideViewSTRUCT airspacetype[],
                           int iMaxNoAs, int altitudeMode = -1);
  const CAirspace* FindNearestAirspace(double longitude, double latitude, double* nearestdistance,
                                       double* nearestbearing, double* height = nullptr);

  // Single airspaces.
  CAirspaceBase GetAirspaceCopy(const CAirspace* airspace);
  bool AirspaceCalculateDistance(CAirspace* airspace, int* hDistance, int* Bearing, int* vDistance);
  void AirspaceSetSelect(CAirspace& airspace);
  void AirspaceDisable(CAirspace& airspace);
  void AirspaceEnable(CAirspace& airspace);
  void AirspaceFlyzoneToggle(CAirspace& airspace);
  void QnhChangeNotify(double newQNH);

  // Warnings.
  void AirspaceWarning(const NMEA_INFO* Basic, const DERIVED_INFO* Calculated);
  bool AirspaceWarningIsGoodPosition(float longitude, float latitude, int alt, int agl);
  bool PopWarningMessage(AirspaceWarningMessage* msg);
  void AirspaceSetAckLevel(CAirspace& airspace, AirspaceWarningLevel_t ackstate);
  void AirspaceAckWarn(CAirspace& airspace);
  void AirspaceAckSpace(CAirspace& airspace);

  // Details.
  void PopupAirspaceDetail(CAirspace* pAsp);
  void ProcessAirspaceDetailQueue();
  CAirspace* GetAirspacesForDetails() const { return _detail_current; }

  // Texts.
  static const char* GetAirspaceTypeText(int type);
  static const char* GetAirspaceTypeShortText(int type);
  static void GetAirspaceAltText(char* buffer, int bufferlen, const AIRSPACE_ALT* alt);
  static void GetSimpleAirspaceAltText(char* buffer, int bufferlen, const AIRSPACE_ALT* alt);
  // The altitude filter (AltitudeMode); reads the flight data under its lock,
  // so it is never called with the manager lock held.
  static bool CheckAirspaceAltitude(const AIRSPACE_ALT& Base, const AIRSPACE_ALT& Top);
  // The same in two steps: the flight values first (under their lock), then
  // the filter on them (under the manager lock if need be).
  static AirspaceFilterInput ReadAltitudeFilterInput();
  static bool CheckAirspaceAltitude(const AIRSPACE_ALT& Base, const AIRSPACE_ALT& Top, const AirspaceFilterInput& in);

  // Readers of one open file (also used by the tests).
  void FillAirspacesFromOpenAir(ZZIP_FILE* fp);
  bool FillAirspacesFromOpenAIP(ZZIP_FILE* fp);
  static void ReadAltitude(const char* Text, AIRSPACE_ALT* Alt);
  static bool ReadCoords(const char* Text, double* X, double* Y);
  static bool CalculateArc(const char* Text, CPoint2DArray* points, double CenterX, double CenterY, int Rotation);
  static bool CalculateSector(const char* Text, CPoint2DArray* points, double CenterX, double CenterY, int Rotation);
  static void CorrectGeoPoints(CPoint2DArray& points);
  static bool StartsWith(const char* Text, const char* LookFor);
  // The name of an airspace its file leaves unnamed: its class and its first
  // point ("G 4812.345N 00830.567E"), at most 30 characters.
  static void UnnamedAirspaceName(char* name, size_t size, const char* cls, double lat, double lon);

  // The per-airspace settings file.
  void SaveSettings();
  void LoadSettings();

private:
  CAirspaceManager() = default;

  // Adds one airspace read from a file (takes the lock for the push).
  void PushAirspace(CAirspace* airspace);
  // The indices in _airspaces of the airspaces whose bounds may overlap
  // the box (AirspaceBoundsOverlap's test), ascending; under the lock.
  void AirspacesMayOverlap(const rectObj& box, std::vector<uint32_t>& out);
  bool ReadAltitudeOpenAIP(const class XMLNode& node, AIRSPACE_ALT* Alt);
  // Changes the airspace, or with AirspaceAckAllSame every one alike.
  void ApplyToAlike(CAirspace& airspace, const std::function<void(CAirspace&)>& change);

  static CAirspaceManager _instance;

  Mutex _csairspaces{"airspace manager", LockRank::AirspaceManager};
  CAirspaceList _airspaces;
  // A grid of the airspaces' bounds by their centres, the large ones aside;
  // built on the first far-visibility scan after _airspaces changed.
  PointGrid _bounds_grid;
  std::vector<uint32_t> _bounds_gridded;  // the grid's ids as indices in _airspaces
  std::vector<uint32_t> _bounds_large;
  unsigned _airspaces_version = 0, _bounds_version = ~0u;
  std::vector<uint32_t> _candidates;
  CAirspaceList _airspaces_near;
  CAirspaceList _airspaces_page24;
  CAirspace* _selected_airspace = nullptr;
  CAirspace* _sideview_nearest = nullptr;
  AirspaceWarningMessageList _user_warning_queue;
  CAirspaceList _airspaces_of_interest;
  CAirspace* _detail_current = nullptr;
  CAirspaceList _detail_queue;
  // A configured file failed to load: the settings file keeps the lines of
  // airspaces not loaded now.
  bool _settings_keep_unmatched = false;
};

// Whether an airspace's bounds overlap a longitude/latitude box, also for
// airspaces kept east of 180 degrees (see CAirspace_Area).
bool AirspaceBoundsOverlap(const rectObj& airspace_bounds, const rectObj& box);
// The box around a position widened by the points at radius on the four main
// bearings.
rectObj AirspaceBoxAround(double latitude, double longitude, double radius);
