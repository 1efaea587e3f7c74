// Settings declared by their profile row: one line gives the variable, its
// profile key, the file it is written to, its factory value and its dialog
// field. Settings.h declares the variables, Settings.cpp defines them and
// the profile key table takes the rows where the system keys end (their
// place in the write order).
// A new plain setting (a number or an on/off, no hooks) is one line here.
//
// ROW(type, variable, key, file, when, factory, field): file, when, factory
// and field as in core/ProfileKeys.h (field ProfileField{} when no dialog
// shows it). Text and array settings stay in Settings.h.
#pragma once

#define ZV_SETTING_ROWS(ROW)                                                                   \
  /* overlay positions */                                                                      \
  ROW(short, Overlay_TopLeft, "Overlay_TopLeft", pfSystem, pwAlways, Factory(1), ProfileField{})         \
  ROW(short, Overlay_TopMid, "Overlay_TopMid", pfSystem, pwAlways, Factory(1), ProfileField{})           \
  ROW(short, Overlay_TopRight, "Overlay_TopRight", pfSystem, pwAlways, Factory(1), ProfileField{})       \
  ROW(short, Overlay_TopDown, "Overlay_TopDown", pfSystem, pwAlways, Factory(1), ProfileField{})         \
  ROW(short, Overlay_LeftTop, "Overlay_LeftTop", pfSystem, pwAlways, Factory(1), ProfileField{})         \
  ROW(short, Overlay_LeftMid, "Overlay_LeftMid", pfSystem, pwAlways, Factory(1), ProfileField{})         \
  ROW(short, Overlay_LeftBottom, "Overlay_LeftBottom", pfSystem, pwAlways, Factory(1), ProfileField{})   \
  ROW(short, Overlay_LeftDown, "Overlay_LeftDown", pfSystem, pwAlways, Factory(1), ProfileField{})       \
  ROW(short, Overlay_RightTop, "Overlay_RightTop", pfSystem, pwAlways, Factory(1), ProfileField{})       \
  ROW(short, Overlay_RightMid, "Overlay_RightMid", pfSystem, pwAlways, Factory(1), ProfileField{})       \
  ROW(short, Overlay_RightBottom, "Overlay_RightBottom", pfSystem, pwAlways, Factory(1), ProfileField{}) \
  /* geodesy on the WGS84 ellipsoid, else a sphere */                                          \
  ROW(bool, earth_model_wgs84, "earth_model_wgs84", pfSystem, pwAlways, Factory(true), ProfileField{})   \
  ROW(bool, AutoContrast, "AutoContrast", pfSystem, pwAlways, Factory(true), ProfileField{})
