// The named global pens and brushes of the program and the map's pens,
// brushes and trail pens, set once per screen set-up.
#pragma once

#include "platform/ZVObjects.h"
#include "platform/surface/ZVColor.h"

extern ZVBrush ZVBrush_Petrol, ZVBrush_LightGreen, ZVBrush_DarkGreen, ZVBrush_Ndark, ZVBrush_Nlight,
    ZVBrush_Mdark, ZVBrush_Mlight, ZVBrush_Red, ZVBrush_Yellow, ZVBrush_LightYellow, ZVBrush_Green,
    ZVBrush_DarkYellow2, ZVBrush_Lake, ZVBrush_Indigo, ZVBrush_LightGrey, ZVBrush_DarkGrey,
    ZVBrush_LcdGreen, ZVBrush_LcdDarkGreen, ZVBrush_Grey, ZVBrush_Emerald, ZVBrush_DarkSlate,
    ZVBrush_LightCyan, ZVBrush_RifleGrey, ZVBrush_Higlighted, ZVBrush_FormBackGround, ZVBrush_Orange,
    ZVBrush_Blue;
extern ZVBrush ZVBrush_Vario_neg4, ZVBrush_Vario_neg3, ZVBrush_Vario_neg2, ZVBrush_Vario_neg1,
    ZVBrush_Vario_0, ZVBrush_Vario_pos1, ZVBrush_Vario_pos2, ZVBrush_Vario_pos3, ZVBrush_Vario_pos4;

extern ZVPen ZVPen_Black_N0, ZVPen_Black_N1, ZVPen_Black_N2, ZVPen_Black_N3, ZVPen_Black_N4,
    ZVPen_Black_N5;
extern ZVPen ZVPen_White_N0, ZVPen_White_N1, ZVPen_White_N2, ZVPen_White_N3, ZVPen_White_N4,
    ZVPen_White_N5;
extern ZVPen ZVPen_Petrol_C2, ZVPen_Green_N1, ZVPen_Red_N1, ZVPen_Blue_N1, ZVPen_Grey_N0, ZVPen_Grey_N1,
    ZVPen_Grey_N2, ZVPen_GABRG;

// The map's task colour (draw/MapWindowColours.cpp).
extern ZVColor taskcolor;

void SnailTrail_Create();
void SnailTrail_Delete();
// size grown or shrunk by an eighth per step of change away from 10 (the
// setting held to its range first); never below 1.
short ApplySnailResize(short size, short change);
