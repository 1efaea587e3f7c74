// The waypoint details: information, details text, task commands and special
// commands on four page frames.
#pragma once

// Builds two layouts of the same dialog, portrait and landscape, as XML strings joined at compile
// time. Each layout writes its own form header and its previous, next and close buttons, then
// expands this macro for the four page frames and closes the form. Since the frames come from one
// place, their control names and handler names are the same in both orientations. The three
// buttons are written out twice, so a change to one of them has to be made in both strings. The
// macro is undefined after the second expansion and can't be used beyond this header.
#define ZV_WPINFO_FRAMES(X0, Y0, W, LIST_H, PICTO_Y, COORD)                                                       \
  "    <WndFrame Name=\"frmInfos\" X=\"" X0 "\" Y=\"" Y0 "\" Width=\"-1\" Height=\"-1\" Font=\"2\">\n"              \
  "      <WndProperty Name=\"prpCoordinate\" Caption=\"" COORD "\" X=\"2\" Y=\"0\" Width=\"-2\" Height=\"22\" CaptionWidth=\"70\" ReadOnly=\"1\" Font=\"2\"/>\n" \
  "      <WndProperty Name=\"prpAltitude\" Caption=\"_@M255_\" X=\"2\" Y=\"-1\" Width=\"-2\" Height=\"22\" CaptionWidth=\"70\" ReadOnly=\"1\" Font=\"2\"/>\n" \
  "      <WndProperty Name=\"prpSunset\" Caption=\"_@M671_\" X=\"2\" Y=\"-1\" Width=\"-2\" Height=\"22\" CaptionWidth=\"70\" ReadOnly=\"1\" Font=\"2\"/>\n" \
  "      <WndProperty Name=\"prpDistance\" Caption=\"_@M245_\" X=\"2\" Y=\"-1\" Width=\"-2\" Height=\"22\" CaptionWidth=\"70\" ReadOnly=\"1\" Font=\"2\"/>\n" \
  "      <WndProperty Name=\"prpBearing\" Caption=\"_@M138_\" X=\"2\" Y=\"-1\" Width=\"-2\" Height=\"22\" CaptionWidth=\"70\" ReadOnly=\"1\" Font=\"2\"/>\n" \
  "      <WndProperty Name=\"prpMc0\" Caption=\"_@M83_\" X=\"2\" Y=\"-1\" Width=\"-2\" Height=\"22\" CaptionWidth=\"70\" ReadOnly=\"1\" Font=\"2\"/>\n" \
  "      <WndProperty Name=\"prpMc2\" Caption=\"_@M84_\" X=\"2\" Y=\"-1\" Width=\"-2\" Height=\"22\" CaptionWidth=\"70\" ReadOnly=\"1\" Font=\"2\"/>\n" \
  "      <WndOwnerDrawFrame Name=\"frmWaypointPicto\" X=\"2\" Y=\"" PICTO_Y "\" Width=\"56\" Height=\"56\" OnPaint=\"OnPaintWaypointPicto\"/>\n" \
  "      <WndListFrame Name=\"frmWpComment\" X=\"60\" Y=\"" PICTO_Y "\" Width=\"-1\" Height=\"-1\" Font=\"2\" OnListInfo=\"OnWpCommentListInfo\">\n" \
  "        <WndOwnerDrawFrame Name=\"frmWpCommentEntry\" X=\"0\" Y=\"0\" Width=\"-1\" Height=\"18\" Font=\"2\" OnPaint=\"OnPaintWpCommentListItem\"/>\n" \
  "      </WndListFrame>\n"                                                                                         \
  "    </WndFrame>\n"                                                                                             \
  "    <WndListFrame Name=\"frmDetails\" X=\"" X0 "\" Y=\"" Y0 "\" Width=\"-1\" Height=\"-1\" Font=\"3\" OnListInfo=\"OnDetailsListInfo\">\n" \
  "      <WndOwnerDrawFrame Name=\"frmDetailsEntry\" X=\"0\" Y=\"0\" Width=\"-1\" Height=\"18\" Font=\"3\" OnPaint=\"OnPaintDetailsListItem\"/>\n" \
  "    </WndListFrame>\n"                                                                                         \
  "    <WndFrame Name=\"frmCommands\" X=\"" X0 "\" Y=\"" Y0 "\" Width=\"-1\" Height=\"-1\" Font=\"2\">\n"           \
  "      <WndButton Name=\"cmdInserInTask\" Caption=\"_@M1824_\" X=\"4\" Y=\"4\" Width=\"100\" Height=\"36\" Font=\"2\"/>\n" \
  "      <WndButton Name=\"cmdAppendInTask1\" Caption=\"_@M1827_\" X=\"4\" Y=\"-1\" Width=\"100\" Height=\"36\" Font=\"2\"/>\n" \
  "      <WndButton Name=\"cmdAppendInTask2\" Caption=\"_@M1828_\" X=\"4\" Y=\"-1\" Width=\"100\" Height=\"36\" Font=\"2\"/>\n" \
  "      <WndButton Name=\"cmdRemoveFromTask\" Caption=\"_@M552_\" X=\"4\" Y=\"-1\" Width=\"100\" Height=\"36\" Font=\"2\"/>\n" \
  "      <WndButton Name=\"cmdReplace\" Caption=\"_@M1826_\" X=\"4\" Y=\"-1\" Width=\"100\" Height=\"36\" Font=\"2\"/>\n" \
  "    </WndFrame>\n"                                                                                             \
  "    <WndFrame Name=\"frmSpecial\" X=\"" X0 "\" Y=\"" Y0 "\" Width=\"-1\" Height=\"-1\" Font=\"2\">\n"            \
  "      <WndButton Name=\"cmdNewHome\" Caption=\"_@M605_\" X=\"4\" Y=\"4\" Width=\"100\" Height=\"36\" Font=\"2\"/>\n" \
  "      <WndButton Name=\"cmdTeamCode\" Caption=\"_@M604_\" X=\"4\" Y=\"-1\" Width=\"100\" Height=\"36\" Font=\"2\"/>\n" \
  "    </WndFrame>\n"

// Portrait, 240 x 320.
inline constexpr char form_622[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PMML>\n"
    "  <WndForm Name=\"frmWayPointInfo\" Type=\"Dialog\" Caption=\"_@M796_\" X=\"0\" Y=\"0\" Width=\"240\" Height=\"320\" Font=\"2\" BackColor=\"0xFFFFFF\" ForeColor=\"0x000000\">\n"
    "    <WndButton Name=\"cmdPrev\" Caption=\"_@M6_\" X=\"2\" Y=\"2\" Width=\"76\" Height=\"36\" Font=\"2\" OnClickNotify=\"OnPrevClicked\"/>\n"
    "    <WndButton Name=\"cmdNext\" Caption=\"_@M460_\" X=\"81\" Y=\"2\" Width=\"76\" Height=\"36\" Font=\"2\" OnClickNotify=\"OnNextClicked\"/>\n"
    "    <WndButton Name=\"cmdClose\" Caption=\"_@M186_\" X=\"160\" Y=\"2\" Width=\"76\" Height=\"36\" Font=\"2\"/>\n"
    ZV_WPINFO_FRAMES("0", "40", "-1", "-1", "156", "_@M919_")
    "  </WndForm>\n</PMML>\n";

// Landscape, 320 x 240.
inline constexpr char form_648[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PMML>\n"
    "  <WndForm Name=\"frmWayPointInfo\" Type=\"Dialog\" Caption=\"_@M796_\" X=\"0\" Y=\"0\" Width=\"320\" Height=\"240\" Font=\"2\" BackColor=\"0xFFFFFF\" ForeColor=\"0x000000\">\n"
    "    <WndButton Name=\"cmdPrev\" Caption=\"_@M6_\" X=\"2\" Y=\"2\" Width=\"66\" Height=\"40\" Font=\"2\" OnClickNotify=\"OnPrevClicked\"/>\n"
    "    <WndButton Name=\"cmdNext\" Caption=\"_@M460_\" X=\"2\" Y=\"46\" Width=\"66\" Height=\"40\" Font=\"2\" OnClickNotify=\"OnNextClicked\"/>\n"
    "    <WndButton Name=\"cmdClose\" Caption=\"_@M186_\" X=\"2\" Y=\"90\" Width=\"66\" Height=\"40\" Font=\"2\"/>\n"
    ZV_WPINFO_FRAMES("70", "0", "-1", "-1", "156", "_@M918_")
    "  </WndForm>\n</PMML>\n";

#undef ZV_WPINFO_FRAMES
