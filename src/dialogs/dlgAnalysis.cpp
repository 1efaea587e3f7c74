// The analysis dialog (forms 606 and 649): eight chart pages of the flight,
// each with its title, its text block and a button whose action depends on
// the page. The chart draws a copy of flightstats made under its lock.
#include "dialogs/dlgAnalysis.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "calc/FlightStatistics.h"
#include "calc/GlidePolar.h"
#include "calc/Sounding.h"
#include "calc/task/RefreshTask.h"
#include "calc/task/Task.h"
#include "calc/task/TaskStatistics.h"
#include "core/DerivedInfo.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "dialogs/dlgTaskCalculator.h"
#include "draw/ChartPrimitives.h"
#include "draw/MapWindow.h"
#include "lib/StringUtil.h"
#include "platform/font/FontSet.h"
#include "platform/surface/ZVSurface.h"
#include "ui/DialogHooks.h"
#include "ui/FullScreen.h"
#include "ui/TextFit.h"
#include "ui/dlgTools.h"

// Outlives the dialog, so that it can reopen on the page last seen.
int analysis_page = 0;
// Also kept between calls; the button on page 7 moves it on through NextContestType.
CContestMgr::TType contestType = CContestMgr::TYPE_OLC_CLASSIC;

namespace {

constexpr int PAGE_COUNT = 8;
constexpr int PAGE_TEMPERATURE = 5;

WndForm* wf = nullptr;
WndOwnerDrawFrame* waGrid = nullptr;
WndFrame* waInfo = nullptr;
const ZVFont* infoFont = nullptr;  // the frame's own font, before any fitting
WndButton* wCalc = nullptr;
// Guards the file's single set of control pointers: a call made while the dialog is open returns
// at once instead of overwriting them.
bool entered = false;

// Indexed by analysis_page, so the order has to match the page cases in UpdateAnalysis and the
// actions in OnCalcClicked.
const char* const calcCaptions[PAGE_COUNT] = {"_@M885_", "_@M886_", "_@M886_", "_@M887_",
                                              "_@M885_", "_@M885_", "_@M886_", "_@M1451_"};

bool TemperatureAvailable() {
  ScopeLock lock(CritSec_FlightData);
  return GPS_INFO.TemperatureAvailable;
}

void Redraw() {
  if (waGrid != nullptr) waGrid->Invalidate();
}

// The base name of the polar file, without folder and suffix.
std::string PolarName() {
  // Either kind of slash ends the folder part, so "polars/Club.plr" gives "Club". A dot in first
  // place is not taken as the start of a suffix, which would leave the name empty.
  std::string name = szPolarFile;
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

std::string TimeText(double seconds) {
  char text[32];
  Units::TimeToText(text, int(seconds));
  return text;
}

// The contest page's text, from one result copied under the results lock.
std::string ContestText() {
  CContestMgr& mgr = CContestMgr::Instance();
  CContestMgr::CResult result;
  bool faiForm = false;
  double D = 0;
  if (contestType == CContestMgr::TYPE_FAI_TRIANGLE || contestType == CContestMgr::TYPE_FAI_TRIANGLE4) {
    // Both triangle types read the same stored result and differ in the optimizer mode, 3 or 4.
    // This is a global setting, which dlgAnalysisShowModal puts back when the dialog closes.
    FAI_OptimizerMode = contestType == CContestMgr::TYPE_FAI_TRIANGLE ? 3 : 4;
    result = mgr.Result(CContestMgr::TYPE_FAI_TRIANGLE);
    mgr.RefreshFAIOptimizer();
    faiForm = mgr.FAI();
    // A triangle that does not count as FAI shows half the result's distance: 120 km is given as
    // 60 km.
    D = faiForm ? result._distance : result._distance / 2.0;
  } else {
    result = mgr.Result(contestType);
    // A result of another type is not the one asked for, so the page shows only a message.
    if (result._type != contestType) return std::string(MsgToken(477)) + "\r\n";
    D = result._distance;
  }
  // D divides the percentages below, so a distance under 10, zero included, is replaced first.
  if (D < 10) D = 1000;

  char line1[80], line2[120], line3[120], line4[40], line5[120];
  // Not every branch fills these lines, yet the return joins all five, so they must start as empty
  // strings.
  line3[0] = line4[0] = line5[0] = '\0';
  const double userD = D * DISTANCEMODIFY;
  snprintf(line1, sizeof line1, faiForm ? "%.1f %s FAI\r\n" : "%.1f %s\r\n", userD, Units::GetDistanceName());
  if (faiForm) {
    const double togo = mgr.GetClosingPointDist();
    // The gap left to the closing point is given as a length and as a share of the triangle: 5 km
    // on 100 km is 5.0 %.
    snprintf(line2, sizeof line2, "%s%-.1f %s\r\n(%.1f %%)\r\n", MsgToken(1508), togo * DISTANCEMODIFY,
             Units::GetDistanceName(), 100 * togo / D);
  } else {
    snprintf(line2, sizeof line2, "%.1f %s\r\n", result._speed * TASKSPEEDMODIFY, Units::GetTaskSpeedName());
  }
  if (faiForm && AircraftCategory == 1) {
    const double best = mgr.GetBestClosingPointDist();
    snprintf(line3, sizeof line3, "\r\n%s%-.1f %s\r\n(%.1f %%)\r\n", MsgToken(1511), best * DISTANCEMODIFY,
             Units::GetDistanceName(), 100 * best / D);
  } else if (!faiForm) {
    snprintf(line3, sizeof line3, "%s\r\n", TimeText(result._duration).c_str());
  }
  // Leaves out the points for the types from TYPE_FAI_3_TPS to TYPE_FAI_TRIANGLE4. The test relies
  // on their order in the enum: a type inserted between them would lose its points line too.
  if (contestType < CContestMgr::TYPE_FAI_3_TPS || contestType > CContestMgr::TYPE_FAI_TRIANGLE4)
    snprintf(line4, sizeof line4, "%.2f pt\r\n", result._score);
  // The four OLC classic and FAI types, current or predicted, also show the matching plus score,
  // which comes from a result of its own. TYPE_INVALID means there is no such line.
  CContestMgr::TType plus = CContestMgr::TYPE_INVALID;
  if (contestType == CContestMgr::TYPE_OLC_CLASSIC || contestType == CContestMgr::TYPE_OLC_FAI)
    plus = CContestMgr::TYPE_OLC_PLUS;
  else if (contestType == CContestMgr::TYPE_OLC_CLASSIC_PREDICTED || contestType == CContestMgr::TYPE_OLC_FAI_PREDICTED)
    plus = CContestMgr::TYPE_OLC_PLUS_PREDICTED;
  if (plus != CContestMgr::TYPE_INVALID)
    // The landscape column is narrow: the score takes a line of its own
    // there, in place of the blank one, so that the text keeps to the
    // frame's six lines above the buttons.
    snprintf(line5, sizeof line5, ScreenLandscape ? "%s:\r\n%.2f pt" : "\r\n%s: %.2f pt",
             CContestMgr::TypeToString(plus), mgr.Result(plus)._score);
  return std::string(line1) + line2 + line3 + line4 + line5;
}

// Writes the caption into title and returns the text block. The caption is complete before the
// check for a valid task point, so it is there even when only a message is returned.
std::string TaskText(char* title, size_t size) {
  // The task statistics are the calculation's: flight data first, then task.
  ScopeLock flight(CritSec_FlightData);
  ScopeLock task(CritSec_TaskData);
  const char* fai = TaskFAIData.TaskFAI ? "FAI" : "";
  const double distance = TaskFAIData.TaskTotalDistance * DISTANCEMODIFY;
  snprintf(title, size, "%s: %s %.0f%s %s", MsgToken(93), MsgToken(699), distance, Units::GetDistanceName(), fai);
  RefreshTaskStatistics();
  // A reference to the shared record, not a copy, so both locks have to be held until the text is
  // formatted.
  const DERIVED_INFO& c = CALCULATED_INFO;
  char text[400];
  if (!ValidTaskPoint(ActiveTaskPoint)) return MsgToken(476);
  if (AATEnabled) {
    const std::string togo = TimeText(c.TaskTimeToGo), area = TimeText(c.AATTimeToGo);
    if (ScreenLandscape)
      snprintf(text, sizeof text, "%s:\r\n  %s\r\n%s:\r\n  %s\r\n%s:\r\n  %5.0f %s\r\n%s: %.0f %s\r\n", MsgToken(698),
               togo.c_str(), MsgToken(42), area.c_str(), MsgToken(242), c.AATTargetDistance * DISTANCEMODIFY,
               Units::GetDistanceName(), MsgToken(626), c.AATTargetSpeed * TASKSPEEDMODIFY,
               Units::GetTaskSpeedName());
    else
      snprintf(text, sizeof text, "%s: %s\r\n%s: %s\r\n%s: %5.0f %s\r\n%s: %5.0f %s \r\n", MsgToken(698),
               togo.c_str(), MsgToken(42), area.c_str(), MsgToken(242), c.AATTargetDistance * DISTANCEMODIFY,
               Units::GetDistanceName(), MsgToken(681), c.AATTargetSpeed * TASKSPEEDMODIFY,
               Units::GetTaskSpeedName());
  } else {
    snprintf(text, sizeof text, "%.0f%s %s\r\n\r\n%s: %s\r\n%s: %.0f%s\r\n", distance, Units::GetDistanceName(), fai,
             MsgToken(698), TimeText(c.TaskTimeToGo).c_str(), MsgToken(242), c.TaskDistanceToGo * DISTANCEMODIFY,
             Units::GetDistanceName());
  }
  return text;
}

// Rebuilds caption, text and chart for the current page. It runs when the dialog opens, on every
// page change, after the page's button and on each timer tick, so it must not depend on what was
// shown before.
void UpdateAnalysis(WndForm* form) {
  if (form == nullptr) return;
  auto stats = std::make_unique<Statistics>();
  CopyFlightStatistics(*stats);
  char title[200];
  char text[400] = "";
  std::string info;
  auto pageTitle = [&](unsigned token) { snprintf(title, sizeof title, "%s: %s", MsgToken(93), MsgToken(token)); };
  switch (analysis_page) {
    case 0:
      pageTitle(127);
      // A height range needs at least two samples. With 2 or 3 only the range is printed; from the
      // fourth on the hourly trend, the slope m of the fit, is added.
      if (stats->Altitude_Ceiling.sum_n >= 2) {
        const double base = stats->Altitude_Base.y_ave * ALTITUDEMODIFY;
        const double ceiling = stats->Altitude_Ceiling.y_ave * ALTITUDEMODIFY;
        if (stats->Altitude_Ceiling.sum_n <= 3)
          snprintf(text, sizeof text, "%s:\r\n  %.0f-%.0f %s", MsgToken(823), base, ceiling, Units::GetAltitudeName());
        else
          snprintf(text, sizeof text, "%s:\r\n  %.0f-%.0f %s\r\n\r\n%s:\r\n  %.0f %s/hr", MsgToken(823), base, ceiling,
                   Units::GetAltitudeName(), MsgToken(165), stats->Altitude_Ceiling.m * ALTITUDEMODIFY,
                   Units::GetAltitudeName());
      }
      info = text;
      break;
    case 1:
      pageTitle(182);
      // One thermal gives only an average; the trend needs at least two. With none the text stays
      // empty.
      if (stats->ThermalAverage.sum_n == 1)
        snprintf(text, sizeof text, "%s:\r\n  %3.1f %s", MsgToken(116), stats->ThermalAverage.y_ave * LIFTMODIFY,
                 Units::GetVerticalSpeedName());
      else if (stats->ThermalAverage.sum_n > 1)
        snprintf(text, sizeof text, "%s:\r\n  %3.1f %s\r\n\r\n%s:\r\n  %3.2f %s", MsgToken(116),
                 stats->ThermalAverage.y_ave * LIFTMODIFY, Units::GetVerticalSpeedName(), MsgToken(181),
                 stats->ThermalAverage.m * LIFTMODIFY, Units::GetVerticalSpeedName());
      info = text;
      break;
    case 2:
      pageTitle(697);
      break;
    case 3:
      pageTitle(820);
      info = " ";
      break;
    case 4:
      if (ScreenLandscape)
        snprintf(title, sizeof title, "%s: %s %s (%s %3.0f kg)", MsgToken(93), PolarName().c_str(), MsgToken(325),
                 MsgToken(889), GlidePolar::GetAUW());
      else
        snprintf(title, sizeof title, "%s: %s (%3.0f kg)", MsgToken(93), PolarName().c_str(), GlidePolar::GetAUW());
      info = " ";
      break;
    case 5:
      pageTitle(701);
      snprintf(text, sizeof text, "%s:\r\n  %5.0f %s\r\n\r\n%s:\r\n  %5.0f %s\r\n", MsgToken(714),
               CuSonde::thermalHeight * ALTITUDEMODIFY, Units::GetAltitudeName(), MsgToken(187),
               CuSonde::cloudBase * ALTITUDEMODIFY, Units::GetAltitudeName());
      info = text;
      break;
    case 6:
      info = TaskText(title, sizeof title);
      break;
    case 7:
      snprintf(title, sizeof title, "%s: %s - %s", MsgToken(93), MsgToken(1450), CContestMgr::TypeToString(contestType));
      info = ContestText();
      break;
    // The caption is set for whatever page comes, so title must hold a valid string here as well.
    default:
      title[0] = '\0';
      break;
  }
  form->SetCaption(title);
  if (waInfo != nullptr) {
    // A page's text needing more lines than the frame holds (the area task's
    // four values on a narrow screen) takes a smaller font: its last lines
    // would be lost below the frame.
    waInfo->SetFont(textfit::Fit(infoFont, info.c_str(), waInfo->GetWidth() - 4, waInfo->GetHeight() - 4, true));
    waInfo->SetCaption(info.c_str());
  }
  // Only invalidates the chart; the drawing, and the new caption of the page's button, follow in
  // OnAnalysisPaint.
  Redraw();
}

// Works for steps of +1 and -1. Without a temperature reading page 5 is stepped over, from 4 to 6
// or from 6 to 4, and the ends wrap, 7 to 0 and 0 to 7. Skipping before wrapping is enough because
// page 5 is at neither end.
void NextPage(int step) {
  analysis_page += step;
  if (analysis_page == PAGE_TEMPERATURE && !TemperatureAvailable()) analysis_page += step;
  if (analysis_page > PAGE_COUNT - 1) analysis_page = 0;
  if (analysis_page < 0) analysis_page = PAGE_COUNT - 1;
  UpdateAnalysis(wf);
}

void OnAnalysisPaint(WindowControl* sender, ZVSurface& surface) {
  const PixelRect rc{0, 0, sender->GetWidth(), sender->GetHeight()};
  surface.SelectObject(ZVXPanelUnitFont);
  if (sender->GetBackColor() != ZVColor::Grey(255)) sender->SetBackColor(ZVColor::Grey(255));
  surface.FillRect(&rc, &ZV_WHITE_BRUSH);
  surface.SetTextColor(ZVColor::Grey(12));
  // Labels written on an opaque background stand on white.
  surface.SetBkColor(ZVColor::Grey(255));
  surface.SetBackgroundTransparent();

  // Draws from its own copy, so the statistics' lock is not held while the chart renders.
  auto stats = std::make_unique<Statistics>();
  CopyFlightStatistics(*stats);
  switch (analysis_page) {
    case 0: stats->RenderBarograph(surface, rc); break;
    case 1: stats->RenderClimb(surface, rc); break;
    case 3: stats->RenderWind(surface, rc); break;
    case 4: stats->RenderGlidePolar(surface, rc); break;
    case 5: stats->RenderTemperature(surface, rc); break;
    case 2:
    case 6:
    case 7: {
      // The charts read the flight records too: flight data before task data.
      ScopeLock flight(CritSec_FlightData);
      // The braces of this case keep both locks until the chart is drawn, then release them.
      ScopeLock task(CritSec_TaskData);
      if (analysis_page == 2)
        stats->RenderSpeed(surface, rc);
      else if (analysis_page == 6)
        stats->RenderTask(surface, rc, false);
      else
        stats->RenderContest(surface, rc);
      break;
    }
    default: break;
  }
  // The button gets its caption here, so it follows the page with each repaint. The range check
  // protects the table, as analysis_page is a global.
  if (wCalc != nullptr && analysis_page >= 0 && analysis_page < PAGE_COUNT)
    wCalc->SetCaption(ZVGetText(calcCaptions[analysis_page]));
}

void OnNextClicked(WndButton*) { NextPage(+1); }
void OnPrevClicked(WndButton*) { NextPage(-1); }

void OnCloseClicked(WndButton*) {
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

// The action depends on the page. The final UpdateAnalysis brings in whatever the opened dialog or
// the new contest type has changed.
void OnCalcClicked(WndButton*) {
  switch (analysis_page) {
    case 0:
    case 4:
    case 5:
      dlgBasicSettingsShowModal();
      break;
    case 1:
    case 2:
    case 6:
      // This form is out of sight while the calculator runs and comes back once that has returned.
      wf->Hide();
      dlgTaskCalculatorShowModal();
      wf->Show();
      break;
    case 3:
      dlgWindSettingsShowModal();
      break;
    case 7: {
      // Has to be noted before contestType moves on. The type after TYPE_FAI_TRIANGLE is
      // TYPE_FAI_TRIANGLE4, which needs optimizer mode 4 and a refresh.
      const bool fromTriangle = contestType == CContestMgr::TYPE_FAI_TRIANGLE;
      contestType = NextContestType(contestType);
      if (fromTriangle) {
        FAI_OptimizerMode = 4;
        CContestMgr::Instance().RefreshFAIOptimizer();
      }
      break;
    }
    default:
      break;
  }
  UpdateAnalysis(wf);
}

void OnTimer(WndForm* form) { UpdateAnalysis(form); }

int OnKeyDown(WndForm* form, unsigned key) {
  // While the chart has the focus, keys do not turn pages here.
  if (waGrid != nullptr && ActiveControl == waGrid) return 0;
  switch (key) {
    case 54:
    case dlgkey::Left:
      NextPage(-1);
      // The focus goes to the button for the same direction, so it agrees with the key just used.
      if (auto* b = form->FindByName("cmdPrev")) b->SetFocus();
      return 1;
    case 55:
    case dlgkey::Right:
      NextPage(+1);
      if (auto* b = form->FindByName("cmdNext")) b->SetFocus();
      return 1;
    default:
      return 0;
  }
}

const CallBackTableEntry_t CallBackTable[] = {
    OnPaintCallbackEntry(OnAnalysisPaint), ClickNotifyCallbackEntry(OnNextClicked),
    ClickNotifyCallbackEntry(OnPrevClicked), ClickNotifyCallbackEntry(OnCalcClicked),
    ClickNotifyCallbackEntry(OnCloseClicked), EndCallBackEntry(),
};

// Portrait: the four buttons fill the column below the calculator button.
void LayOutButtons(WndForm* form) {
  auto* next = form->FindByName("cmdNext");
  auto* prev = form->FindByName("cmdPrev");
  auto* close = form->FindByName("cmdClose");
  if (wCalc == nullptr || next == nullptr || prev == nullptr || close == nullptr) return;
  const int top = wCalc->GetTop();
  // Three rows of equal height, with 22 scaled units kept free. With a client height of 400, the
  // calculator button at 100 and a scale of 1, h is 278 / 3 = 92; next and previous share the row
  // at 193, and close sits at 286 and ends at 378.
  const int h = (form->GetClientArea()->GetHeight() - top - DLGSCALE(20) - DLGSCALE(2)) / 3;
  // On a form too low for three rows the buttons keep the layout they were loaded with.
  if (h <= 0) return;
  for (WindowControl* b : {static_cast<WindowControl*>(wCalc), next, prev, close}) b->SetHeight(h);
  next->SetTop(top + h + DLGSCALE(1));
  prev->SetTop(top + h + DLGSCALE(1));
  close->SetTop(top + 2 * h + DLGSCALE(2));
}

}  // namespace

// A fixed round of nine types, one step per press. The last of them, TYPE_FAI_3_TPS_PREDICTED, and
// any type outside the round, such as the plus scores, lead back to TYPE_OLC_CLASSIC.
CContestMgr::TType NextContestType(CContestMgr::TType type) {
  switch (type) {
    case CContestMgr::TYPE_OLC_CLASSIC: return CContestMgr::TYPE_FAI_TRIANGLE;
    case CContestMgr::TYPE_FAI_TRIANGLE: return CContestMgr::TYPE_FAI_TRIANGLE4;
    case CContestMgr::TYPE_FAI_TRIANGLE4: return CContestMgr::TYPE_OLC_FAI;
    case CContestMgr::TYPE_OLC_FAI: return CContestMgr::TYPE_OLC_CLASSIC_PREDICTED;
    case CContestMgr::TYPE_OLC_CLASSIC_PREDICTED: return CContestMgr::TYPE_OLC_FAI_PREDICTED;
    case CContestMgr::TYPE_OLC_FAI_PREDICTED: return CContestMgr::TYPE_OLC_LEAGUE;
    case CContestMgr::TYPE_OLC_LEAGUE: return CContestMgr::TYPE_FAI_3_TPS;
    case CContestMgr::TYPE_FAI_3_TPS: return CContestMgr::TYPE_FAI_3_TPS_PREDICTED;
    default: return CContestMgr::TYPE_OLC_CLASSIC;
  }
}

void dlgAnalysisShowModal(int inPage) {
  if (entered) return;
  entered = true;
  // Remembered because showing or stepping through the triangle pages changes the global mode; it
  // is restored after the form has gone.
  const unsigned optimizerMode = FAI_OptimizerMode;

  wf = dlgLoadFromXML(CallBackTable, ScreenLandscape ? IDR_XML_ANALYSIS_L : IDR_XML_ANALYSIS);
  if (wf == nullptr) {
    // Without this reset a single failed load would keep the dialog from ever opening again.
    entered = false;
    return;
  }
  waGrid = dynamic_cast<WndOwnerDrawFrame*>(wf->FindByName("frmGrid"));
  waInfo = dynamic_cast<WndFrame*>(wf->FindByName("frmInfo"));
  // Taken before the first UpdateAnalysis, which may set a smaller font. Each fit starts from this
  // one, so a page with little text gets the full size back.
  infoFont = waInfo != nullptr ? waInfo->GetFont() : nullptr;
  wCalc = dynamic_cast<WndButton*>(wf->FindByName("cmdCalc"));
  SetChartSignalPen();
  wf->SetKeyDownNotify(OnKeyDown);
  if (!ScreenLandscape) LayOutButtons(wf);

  wf->SetTimerNotify(OnTimer);
  // Refreshes the page every five seconds while the dialog is open.
  wf->Timer::Schedule(5000);
  // Another page than 1..7 keeps the page shown last.
  if (inPage > 0 && inPage < PAGE_COUNT) analysis_page = inPage;
  // The remembered page is a global and may hold any value, so it is brought into range before it
  // is used.
  if (analysis_page < 0 || analysis_page >= PAGE_COUNT) analysis_page = 0;
  UpdateAnalysis(wf);
  wf->ShowModal();
  // The timer is detached and stopped before the form is destroyed, so no tick can update a form
  // that is being deleted.
  wf->SetTimerNotify(nullptr);
  wf->Timer::Cancel();
  wf->Destroy();
  delete wf;
  wf = nullptr;
  // These controls belong to the deleted form; the null checks in the helpers rely on the pointers
  // being cleared.
  waGrid = nullptr;
  waInfo = nullptr;
  wCalc = nullptr;

  // Refreshes the optimizer only if the mode really differs from the one found on opening.
  if (FAI_OptimizerMode != optimizerMode) {
    FAI_OptimizerMode = optimizerMode;
    CContestMgr::Instance().RefreshFAIOptimizer();
  }
  MapWindow::RequestFastRefresh();
  FullScreen();
  entered = false;
}
