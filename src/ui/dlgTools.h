// The form loader: builds a dialog's form from an XML document stored in the
// program, found by its numeric id, and binds the callback names written in
// it through the dialog's callback table.
#pragma once

#include "ui/DataField.h"
#include "ui/WndForm.h"
#include "ui/WndListFrame.h"
#include "ui/WndProperty.h"

class XMLNode;
struct XMLResults;

// Any function; entries are cast back to the type the attribute names.
using CallBackPtr_t = void (*)();

struct CallBackTableEntry_t {
  const char* Name;
  CallBackPtr_t Ptr;
};

// Entries of a callback table; the table ends with EndCallBackEntry().
#define ClickNotifyCallbackEntry(f) CallBackTableEntry_t{#f, reinterpret_cast<CallBackPtr_t>(static_cast<ClickNotifyCallback_t>(f))}
#define OnPaintCallbackEntry(f) CallBackTableEntry_t{#f, reinterpret_cast<CallBackPtr_t>(static_cast<OnPaintCallback_t>(f))}
#define OnListCallbackEntry(f) CallBackTableEntry_t{#f, reinterpret_cast<CallBackPtr_t>(static_cast<OnListCallback_t>(f))}
#define DataAccessCallbackEntry(f) CallBackTableEntry_t{#f, reinterpret_cast<CallBackPtr_t>(static_cast<DataAccessCallback_t>(f))}
#define OnHelpCallbackEntry(f) CallBackTableEntry_t{#f, reinterpret_cast<CallBackPtr_t>(static_cast<OnHelpCallback_t>(f))}
#define EndCallBackEntry() CallBackTableEntry_t{"", nullptr}

// The new form of the resource id (the caller destroys it), or null after
// telling the pilot why in a message box.
WndForm* dlgLoadFromXML(const CallBackTableEntry_t* table, unsigned resID);
// The same from a document given as text.
WndForm* dlgLoadFromXMLText(const CallBackTableEntry_t* table, const char* xml);

XMLNode xmlLoadFromResource(unsigned resID, const char* tag, XMLResults* results);
void LoadChildsFromXML(WindowControl* parent, const CallBackTableEntry_t* table, const XMLNode& node,
                       int parent_font);
// Widens each caption column of the owner's properties to its widest
// caption; the loader runs it on every owner, and a dialog that gives
// captions of its own runs it again.
void FitCaptionColumns(WindowControl* owner);
void GetDefaultWindowControlProps(const XMLNode& node, const char*& name, int& x, int& y, int& width,
                                  int& height, int& popup, int& font, const char*& caption);
CallBackPtr_t CallBackLookup(const CallBackTableEntry_t* table, const char* name);

int StringToIntDflt(const char* text, int fallback);
double StringToFloatDflt(const char* text, double fallback);
const char* StringToStringDflt(const char* text, const char* fallback);
// 0xRRGGBB as a grey.
ZVColor GreyOfRGB(int rgb);

// The resource ids of the form documents built into the program.
enum FormResourceId : unsigned {
  IDR_XML_STARTUP = 612,
  IDR_XML_DUALPROFILE = 613,
  IDR_XML_FLYSIM_P = 616,
  IDR_XML_FLYSIM_L = 617,
  IDR_XML_STARTUP_L = 658,
  IDR_XML_DUALPROFILE_L = 659,
  IDR_XML_CONFIG = 668,
  IDR_XML_CONFIG_L = 669,
  IDR_XML_CONFIGAIRCRAFT = 670,
  IDR_XML_CONFIGAIRCRAFT_L = 671,
  IDR_XML_CONFIGPILOT = 672,
  IDR_XML_CONFIGPILOT_L = 673,
  IDR_XML_CONFIGDEVICE = 674,
  IDR_XML_CONFIGDEVICE_L = 675,
  IDR_XML_DEVCPROBE = 683,
  IDR_XML_BLUETOOTH_P = 684,
  IDR_XML_BLUETOOTH_L = 685,
  IDR_XML_BLUEFLYCONFIG_L = 688,
  IDR_XML_BLUEFLYCONFIG_P = 689,
  IDR_XML_TASKCALCULATOR = 619,
  IDR_XML_TASKOVERVIEW_P = 620,
  IDR_XML_TASKWAYPOINT_P = 621,
  IDR_XML_STARTTASK = 627,
  IDR_XML_TIMEGATES = 628,
  IDR_XML_STARTPOINT_P = 640,
  IDR_XML_TARGET_P = 642,
  IDR_XML_TASKRULES = 643,
  IDR_XML_STARTPOINT_L = 653,
  IDR_XML_TASKOVERVIEW_L = 655,
  IDR_XML_TASKWAYPOINT_L = 657,
  IDR_XML_TARGET_L = 663,
  IDR_XML_CHECKLIST_P = 609,
  IDR_XML_LOGGERREPLAY = 611,
  IDR_XML_ORACLE_P = 614,
  IDR_XML_ORACLE_L = 615,
  IDR_XML_TEAMCODE = 639,
  IDR_XML_CHECKLIST_L = 647,
  IDR_XML_IGCFILE_P = 686,
  IDR_XML_IGCFILE_L = 687,
  IDR_XML_TERMINAL_P = 690,
  IDR_XML_TERMINAL_L = 691,
  IDR_XML_AIRSPACEWARNING_P = 634,
  IDR_XML_AIRSPACEWARNING_L = 635,
  IDR_XML_AIRSPACEDETAILS = 644,
  IDR_XML_AIRSPACESELECT_P = 661,
  IDR_XML_AIRSPACESELECT_L = 662,
  IDR_XML_AIRSPACE_P = 600,
  IDR_XML_AIRSPACE_L = 651,
  IDR_XML_AIRSPACECOLOURS_P = 601,
  IDR_XML_AIRSPACECOLOURS_L = 652,
  IDR_XML_AIRSPACEWARNINGPARAMS = 667,
  IDR_XML_PROFILES = 666,
  IDR_XML_TOPOLOGY = 629,
  IDR_XML_CUSTOMKEYS = 630,
  IDR_XML_BOTTOMBAR = 631,
  IDR_XML_INFOPAGES = 632,
  IDR_XML_CUSTOMMENU = 680,
  IDR_XML_OVERLAYS = 681,
  IDR_XML_MULTIMAPS = 682,
  IDR_XML_MULTISELECTLIST_P = 602,
  IDR_XML_MULTISELECTLIST_L = 603,
  IDR_XML_WAYPOINTDETAILS_P = 622,
  IDR_XML_WAYPOINTDETAILS_L = 648,
  IDR_XML_WAYQUICK_L = 624,
  IDR_XML_WAYQUICK_P = 625,
  IDR_XML_WAYPOINTTERRAIN = 633,
  IDR_XML_WAYPOINTEDIT_P = 641,
  IDR_XML_WAYPOINTEDIT_L = 660,
  IDR_XML_WAYPOINTEDITUTM_P = 678,
  IDR_XML_WAYPOINTEDITUTM_L = 679,
  IDR_XML_WAYPOINTSELECT_P = 623,
  IDR_XML_WAYPOINTSELECT_L = 654,
  IDR_XML_TRAFFICDETAILS = 645,
  IDR_XML_THERMALDETAILS = 646,
  IDR_XML_ANALYSIS = 606,
  IDR_XML_ANALYSIS_L = 649,
  IDR_XML_BASICSETTINGS = 607,
  IDR_XML_BASICSETTINGS_L = 608,
  IDR_XML_STATUS = 618,
  IDR_XML_WINDSETTINGS = 626,
  IDR_XML_RADIOSETTINGS = 694,
};
