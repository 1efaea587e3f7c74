// One-shot initialisation flags. A user tests its flag, initialises its
// local state and clears the flag; re-arming makes it initialise again on its
// next call. All entries start true.
#pragma once

enum {
  MDI_MASTER = 0,
  MDI_FIRST_DOINIT,
  MDI_DORANGEWAYPOINTLIST,
  MDI_DOCALCULATIONSSLOW,
  MDI_HEADING,
  MDI_DOAUTOQNH,
  MDI_DOCOMMON,
  MDI_DOTRAFFIC,
  MDI_DETECTFREEFLYING,
  MDI_MCREADYCACHE,
  MDI_DOTHERMALHISTORY,
  MDI_BATTERYMANAGER,
  MDI_EVENTINVERTCOLOR,
  MDI_GETLOCALPATH,
  MDI_ZVSOUND,
  MDI_DRAWTRI,
  MDI_DRAWFLARMTRAFFIC,
  MDI_DRAWINFOPAGE,
  MDI_WRITEINFO,
  MDI_DRAWZEVLOOK,
  MDI_DRAWNEAREST,
  MDI_DRAWTARGET,
  MDI_DRAWVARIO,
  MDI_GETOVERTARGETHEADER,
  MDI_PROCESSVIRTUALKEY,
  MDI_DRAWMAPSCALE,
  MDI_CHECKLABELBLOCK,
  MDI_ZVPROCESS,
  MDI_COMPASS,
  MDI_LOOKABLEND,
  MDI_MAPWPVECTORS,
  MDI_READLANGUAGEFILE,
  MDI_FLARMRADAR,
  MDI_MAPASP,
  MDI_MAPRADAR,
  MDI_MAPTEST,
  MDI_DRAWBOTTOMBAR,
  MDI_DRAWFLIGHTMODE,
  MDI_DRAWTASK,
  MDI_CALCLOGGING,
  MDI_DRAWHSI,
  MDI_LAST_DOINIT,  // 41
};

constexpr int DOINIT_SIZE = 100;
extern bool DoInit[DOINIT_SIZE];

// True for the used positions 0 to MDI_LAST_DOINIT.
bool Valid_DoInit_Position(int position);
// Re-arms positions 1 to MDI_LAST_DOINIT; the master flag stays as it is.
void Reset_All_DoInits();
// Re-arms one used position; any other position is ignored.
void Reset_Single_DoInits(int position);
