// The nearest labelled places found by the last topology search.
#pragma once

struct NearestTopoItem {
  double Latitude;
  double Longitude;
  char Name[51];
  bool Valid;
  double Distance;  // m, from the place to the aircraft
  double Bearing;   // degrees, from the place to the aircraft
};

extern NearestTopoItem NearestBigCity;    // categories 70 and 80
extern NearestTopoItem NearestCity;       // 90
extern NearestTopoItem NearestSmallCity;  // 100
extern NearestTopoItem NearestWaterArea;  // 10

// Marks the nearest big city, city, small city and water area not valid.
void ResetNearestTopology();
