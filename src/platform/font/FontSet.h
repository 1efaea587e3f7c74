// The program's 39 named fonts, built for the screen from per-screen tables of
// font specification strings, and resized by the font settings.
#pragma once

#include "platform/ZVFonts.h"
#include "platform/font/LogFont.h"
#include "platform/surface/ZVFont.h"

// First table.
extern ZVFont TitleWindowFont, CDIWindowFont, ZVXGenericVar03Font, MapWindowFont, MapWindowBoldFont,
    MapWaypointFont, MapWaypointBoldFont, MapTopologyFont, MapScaleFont, Custom1Font;
// Second table.
extern ZVFont ZVXTitleFont, ZVXMapFont, ZVXGenericVar01Font, ZVXGenericVar02Font, ZVXTargetFont,
    ZVXBigFont, ZVXMediumFont, ZVXSmallFont, ZVXInfoNormalFont, ZVXInfoNearestFont, ZVXInfoSmallFont,
    ZVXPanelBigFont, ZVXPanelMediumFont, ZVXPanelSmallFont, ZVXPanelUnitFont, ZVXBottomBarTitleFont,
    ZVXBottomBarValueFont, ZVXBottomBarUnitFont, ZVXInfoBigFont, ZVXInfoBigItalicFont,
    ZVXInfoBig2LFont, ZVXInfoBigItalic2LFont, ZVXOverlayBigFont, ZVXOverlayMcModeFont,
    ZVXOverlayMediumFont, ZVXOverlayGatesFont, ZVXOverlaySmallFont, ZVXVisualTopFont,
    ZVXVisualBotFont;

void Init_Fonts_1();
void Init_Fonts_2();

// Parses "height,width,escapement,orientation,weight,italic,underline,
// strikeout,charset,outprecision,clipprecision,quality,pitchandfamily,face";
// out is left unchanged unless all 14 fields are present.
void propGetFontSettingsFromString(const char* spec, tagLOGFONT* out);
void InitializeOneFont(ZVFont& font, tagLOGFONT request);
// Grows or shrinks the height by a sixteenth per step away from 10; the
// setting and the result are held to their ranges.
void ApplyCustomResize(tagLOGFONT* request, short change);
int GetFontRenderer();
void ApplyClearType(tagLOGFONT* request);
void ApplyFontSize(tagLOGFONT* request);

// The main window takes MapWindowFont when it loads; the window's owner
// installs this (null: nothing to tell).
using MainWindowFontHandler = void (*)(const ZVFont& font);
void SetMainWindowFontHandler(MainWindowFontHandler handler);
