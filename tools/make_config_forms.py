#!/usr/bin/env python3
"""Writes src/ui/forms/frmConfiguration.h, the system configuration's two
forms (668 portrait, 669 landscape), from the page tables below: one frame
per page, one row per control, the navigation buttons beside the frames. A
plain setting's row (K) takes caption and help from its profile key
(src/app/ProfileKeys.cpp or the rows of src/core/SettingRows.h)."""
import os
import re

# kind: file, enum, bool, num (fmt, min, max, step), text (read-only), btn
def P(name, caption, help_, kind, *args, kb=False, cb=None, **orient):
    return dict(name=name, caption=caption, help=help_, kind=kind, args=args, kb=kb, cb=cb, orient=orient)

# A plain setting's field: caption and help come from its profile key row,
# whose widget must be the field's kind.
KIND_OF_WIDGET = {"FieldBool": "bool", "FieldChoice": "enum", "FieldNumber": "num", "FieldReal": "num"}


def key_fields():
    here = os.path.dirname(os.path.abspath(__file__))
    rows = ""
    for path in (("app", "ProfileKeys.cpp"), ("core", "SettingRows.h")):
        with open(os.path.join(here, "..", "src", *path)) as f:
            rows += f.read()
    return {name: (widget, caption, help_) for widget, name, caption, help_ in
            re.findall(r'(Field\w+)\("(prp\w+)", "([^"]+)", "([^"]+)"', rows)}


KEY_FIELDS = key_fields()


def K(name, kind, *args, **kw):
    widget, caption, help_ = KEY_FIELDS[name]
    assert KIND_OF_WIDGET[widget] == kind, (name, widget, kind)
    return P(name, caption, help_, kind, *args, **kw)


def B(name, caption, cb):
    return dict(name=name, caption=caption, help=None, kind="btn", args=(), kb=False, cb=cb, orient={})

ALT = ("%.0f %s", 0, 20000, 1)
RADIUS = ("%.2f %s", 0, 100, 0.01)
FONTS = [("prpOverlayTarget", "_@M1886_", "_@H1214_"), ("prpOverlayValues", "_@M1887_", "_@H1215_"),
         ("prpFontMapWaypoint", "_@M1880_", "_@H1216_"), ("prpFontMapTopology", "_@M1881_", "_@H1217_"),
         ("prpFontInfopage1L", "_@M1882_", "_@H1218_"), ("prpFontBottomBar", "_@M1883_", "_@H1219_"),
         ("prpFontVisualGlide", "_@M1888_", "_@H1266_")]

PAGES = [
    ("frmSite", [
        P("prpMapFile", "_@M420_", "_@H101_", "file"),
        P("prpTerrainFile", "_@M706_", "_@H102_", "file"),
        P("prpWaypointFile", "_@M806_", "_@H103_", "file"),
        P("prpAdditionalWaypointFile", "_@M807_", "_@H104_", "file"),
        P("prpAirspaceFile", "_@M63_", "_@H105_", "file"),
        P("prpAdditionalAirspaceFile", "_@M64_", "_@H106_", "file"),
        P("prpAirfieldFile", "_@M799_", "_@H107_", "file"),
        P("prpWaypointsOutOfRange", "_@M824_", "_@H236_", "enum"),
        P("prpLanguageFile", "_@M387_", "_@H223_", "file"),
        B("cmdZVMapOpen", "_@M2328_", "OnZVMapOpenClicked"),
    ]),
    ("frmAirspace", [
        K("prpAirspaceDisplay", "enum", cb="OnAirspaceDisplay"),
        K("prpClipAltitude", "num", *ALT, kb=True),
        K("prpAltWarningMargin", "num", *ALT, kb=True),
        P("prpAirspaceFillType", "_@M940_", "_@H1200_", "enum", cb="OnAirspaceFillType"),
        P("prpAirspaceOpacity", "_@M944_", "_@H1201_", "enum"),
        P("prpAspPermDisable", "_@M967_", "_@H1265_", "enum", cb="OnAspPermModified"),
        B("cmdAirspaceWarningParams", "_@M1274_", "OnAirspaceWarningParamsClicked"),
        B("cmdAirspaceColours", "_@M189_", "OnAirspaceColoursClicked"),
        B("cmdAirspaceMode", "_@M286_", "OnAirspaceModeClicked"),
    ]),
    ("frmDisplay", [
        K("prpWaypointLabels", "enum"),
        K("prpTrail", "enum"),
        P("prpOrientation", "_@M506_", "_@H125_", "enum"),
        K("prpAutoOrientScale", "num", "%.1f", 1, 100, 0.5),
        P("prpAutoZoom", "_@M115_", "_@H127_", "bool"),
        K("prpTrailDrift", "bool"),
        P("prpSnailScale", "_@M741_", "_@H129_", "enum"),
        P("prpCirclingZoom", "_@M174_", "_@H130_", "bool"),
        K("prpDeclutterMode", "enum"),
        K("prpNewMapDeclutter", "enum"),
    ]),
    ("frmTerrain", [
        K("prpTerrainRamp", "enum"),
        P("prpAutoContrast", "_@M981_", "_@H1296_", "bool", cb="OnAutoContrastChange"),
        P("prpTerrainContrast", "_@M704_", "_@H117_", "num", "%.0f", 0, 100, 5),
        P("prpTerrainBrightness", "_@M702_", "_@H118_", "num", "%.0f", 0, 100, 5),
        K("prpShading", "bool"),
        K("prpBgMapcolor", "enum"),
        K("prpZVMaxLabels", "num", "%.0f", 0, 100, 1),
        B("cmdSetTopology", "_@M197_", "OnSetTopologyClicked"),
    ]),
    ("frmFinalGlide", [
        K("prpAutoWind", "enum"),
        P("prpWindCalcSpeed", "_@M744_", "_@H140_", "num", "%.0f %s", 5, 200, 1, kb=True),
        K("prpWindCalcTime", "num", "%.0f s", 5, 20, 1),
        P("prpAutoMcStatus", "_@M109_", "_@H1255_", "bool"),
        K("prpAutoMcMode", "enum"),
        P("prpAverEffTime", "_@M371_", "_@H143_", "enum"),
        K("prpThermalLocator", "enum"),
        K("prpOrbiter", "bool"),
        K("prpAutoForceFinalGlide", "bool", L=dict(caption="_@M107_")),
        K("prpEnableNavBaroAltitude", "bool"),
    ]),
    ("frmSafety", [
        K("prpSafetyAltitudeArrival", "num", "%.0f %s", 0, 10000, 1, kb=True),
        K("prpSafetyAltitudeMode", "enum"),
        K("prpSafetyAltitudeTerrain", "num", "%.0f %s", 0, 10000, 1, kb=True),
        K("prpSafetyMacCready", "num", "%.1f %s", 0, 10, 0.1, kb=True,
          L=dict(args=("%.1f %s", 0, 100, 0.1))),
        P("prpBugs", "_@M253_", "_@H1257_", "num", "%.0f%%", 50, 100, 1, kb=True),
        K("prpUseTotalEnergy", "bool"),
        K("prpBestWarning", "bool"),
        K("prpLockSettingsInFlight", "bool"),
    ]),
    ("frmUnits", [
        P("prpUnitsSpeed", "_@M61_", "_@H170_", "enum"),
        P("prpUnitsDistance", "_@M244_", "_@H171_", "enum"),
        P("prpUnitsLift", "_@M390_", "_@H172_", "enum"),
        P("prpUnitsAltitude", "_@M88_", "_@H173_", "enum"),
        P("prpUnitsTaskSpeed", "_@M691_", "_@H174_", "enum"),
        P("prpUnitsLatLon", "_@M917_", "_@H175_", "enum"),
        K("prpPressureHg", "enum"),
        P("prpUTCOffset", "_@M758_", "_@H1177_", "num", "%.2f", -13, 13, 0.25, cb="OnUTCData",
          L=dict(help="_@H177_", args=("%.1f", -13, 13, 0.5))),
        P("prpLocalTime", "_@M402_", None, "text", L=dict(caption="_@M401_")),
        P("prpEarthModel", "_@M1727_", "_@H1267_", "enum"),
    ]),
    ("frmInterface", [
        B("cmdSetCustomKeys", "_@M196_", "OnSetCustomKeysClicked"),
        B("cmdSetCustomMenu", "_@M1788_", "OnSetCustomMenuClicked"),
        B("cmdSetInfoPages", "_@M1603_", "OnSetInfoPagesClicked"),
        B("cmdSetBottomBar", "_@M1602_", "OnSetBottomBarClicked"),
        B("cmdSetMultimaps", "_@M1822_", "OnMultimapsClicked"),
        P("prpMenuTimeout", "_@M434_", "_@H182_", "num", "%.0f s", 1, 120, 1),
    ]),
    ("frmAppearance", [
        P("prpGliderScreenPosition", "_@M327_", "_@H183_", "num", "%.0f %%", 10, 70, 1),
        K("prpAppIndLandable", "enum"),
        K("prpMapBox", "enum"),
        K("prpArrivalValue", "enum"),
        K("prpAppInverseInfoBox", "enum", L=dict(caption="_@M361_")),
        K("prpOutlinedTp", "enum"),
        P("prpOverColor", "_@M508_", "_@H189_", "enum"),
        P("prpTpFilter", "_@M750_", "_@H190_", "enum"),
        P("prpHideUnits", "_@M337_", "_@H191_", "bool"),
        P("prpBarOpacity", "_@M950_", "_@H1202_", "enum"),
    ]),
    ("frmFonts", [P(n, c, h, "enum") for n, c, h in FONTS] + [
        P("prpUseTwoLines", "_@M1885_", "_@H1292_", "bool"),
    ]),
    ("frmVarioAppearance", [
        K("prpOverlayClock", "enum"),
        K("prpFinalGlideTerrain", "enum"),
        K("prpGlideBarMode", "enum"),
        P("prpZVVarioBar", "_@M785_", "_@H196_", "enum"),
        K("prpZVVarioVal", "enum"),
        K("prpThermalBar", "enum"),
        K("prpTrackBar", "bool"),
        K("prpEnableFLARMMap", "enum"),
        B("cmdSetOverlays", "_@M195_", "OnSetOverlaysClicked"),
    ]),
    ("frmTask", [
        K("prpAutoAdvance", "enum"),
        K("prpTaskStartLine", "enum"),
        P("prpTaskStartRadius", "_@M649_", "_@H202_", "num", *RADIUS, kb=True),
        K("prpTaskFAISector", "enum"),
        P("prpTaskSectorRadius", "_@M586_", "_@H204_", "num", *RADIUS, kb=True),
        K("prpTaskFinishLine", "enum"),
        P("prpTaskFinishRadius", "_@M295_", "_@H206_", "num", *RADIUS, kb=True),
        B("cmdTaskRules", "_@M690_", "OnTaskRulesClicked"),
    ]),
    ("frmAlarms", [
        P("prpAlarmMaxAltitude1", "_@M1647_", "_@H1253_", "num", "%.0f %s", 0, 30000, 1, kb=True),
        P("prpAlarmMaxAltitude2", "_@M1648_", "_@H1253_", "num", "%.0f %s", 0, 30000, 1, kb=True),
        P("prpAlarmMaxAltitude3", "_@M1649_", "_@H1253_", "num", "%.0f %s", 0, 30000, 1, kb=True),
        K("prpAlarmTakeoffSafety", "num", "%.0f %s", 0, 500, 1, kb=True),
        K("prpAlarmGearWarning", "enum", cb="OnGearWarningModeChange"),
        K("prpAlarmGearAltitude", "num", "%.0f %s", 0, 5000, 1),
        K("prpSonarWarning", "bool"),
    ]),
]
for frame, mode in (("frmInfoBoxCruise", "Cruise"), ("frmInfoBoxCircling", "Circling"),
                    ("frmInfoBoxFinalGlide", "FinalGlide"), ("frmInfoBoxAuxiliary", "Aux")):
    PAGES.append((frame, [dict(name="prpInfoBox%s%d" % (mode, i), caption=str(i + 1), help=None,
                               kind="enum", args=(), kb=False, cb=None, onhelp="OnInfoBoxHelp", cw=24, orient={})
                          for i in range(8)]))
PAGES += [
    ("frmLogger", [
        K("prpLoggerShortName", "bool"),
        P("prpDisableAutoLogger", "_@M113_", "_@H208_", "bool"),
    ]),
    ("frmWaypointEdit", [
        B("cmdWaypointNew", "_@M459_", "OnWaypointNewClicked"),
        B("cmdWaypointEdit", "_@M252_", "OnWaypointEditClicked"),
        B("cmdWaypointSave", "_@M583_", "OnWaypointSaveClicked"),
        B("cmdWaypointDelete", "_@M230_", "OnWaypointDeleteClicked"),
    ]),
    ("frmSpecials1", [
        K("prpSaveRuntime", "bool"),
        P("prpSetSystemTimeFromGPS", "_@M766_", "_@H210_", "bool"),
        K("prpAutoBacklight", "bool"),
        K("prpAutoSoundVolume", "bool"),
        P("prpAndroidScreenOrientation", "_@M2330_", "_@H1297_", "enum"),
        K("prpFontRenderer", "enum"),
        P("prpEngineeringMenu", "_@M260_", "_@H213_", "bool"),
    ]),
    ("frmSpecials2", [
        P("prpPGClimbZoom", "_@M170_", "_@H214_", "enum"),
        P("prpPGCruiseZoom", "_@M202_", "_@H215_", "enum"),
        K("prpPGAutoZoomThreshold", "num", "%.1f %s", 1, 20, 0.5),
        K("prpUseUngestures", "bool"),
        P("prpPGOptimizeRoute", "_@M1686_", "_@H1299_", "bool"),
    ]),
    ("frmEngineering1", [
        K("prpDebounceTimeout", "num", "%.0f ms", 0, 1000, 25),
        P("prpInputFile", "_@M268_", "_@H222_", "file"),
        K("prpCheckSum", "enum"),
        K("prpIphoneGestures", "enum"),
        K("prpGPSAltitudeOffset", "num", "%.0f %s", -1000, 1000, 1, L=dict(kb=True)),
    ]),
]

# Geometry of the 240 x 320 reference screen: frames and rows, then the
# navigation buttons (a row below the frames in portrait, a column beside
# them in landscape), each at least 26 high for a finger.
GEOMETRY = {
    "P": dict(w=240, h=320, fx=2, fy=0, fw=236, fh=262, row=26, cw=118,
              buttons=[(2 + i * 47, 264, 45, 28) for i in range(5)]),
    "L": dict(w=320, h=240, fx=66, fy=0, fw=252, fh=212, row=20, cw=136,
              buttons=[(2, 2 + i * 42, 62, 40) for i in range(5)]),
}
# A button inside a page gets a row of its own, as high as a finger needs.
BUTTON_ROW = 28
NAV = [("cmdPrev", "_@M6_", "OnPrevClicked"), ("cmdNext", "_@M460_", "OnNextClicked"),
       ("cmdCopy", "_@M200_", None), ("cmdPaste", "_@M521_", None), ("cmdClose", "_@M186_", None)]


def esc(text):
    return text.replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;")


def form(o):
    g = GEOMETRY[o]
    out = ['<?xml version="1.0" encoding="UTF-8"?>', "<PMML>",
           '  <WndForm Name="frmConfiguration" Type="Dialog" Caption="_@M195_" X="0" Y="0" Width="%d" Height="%d" '
           'Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">' % (g["w"], g["h"])]
    for (name, caption, cb), (x, y, w, h) in zip(NAV, g["buttons"]):
        click = ' OnClickNotify="%s"' % cb if cb else ""
        out.append('    <WndButton Name="%s" Caption="%s" X="%d" Y="%d" Width="%d" Height="%d" Font="2"%s/>'
                   % (name, caption, x, y, w, h, click))
    for frame, controls in PAGES:
        out.append('    <WndFrame Name="%s" X="%d" Y="%d" Width="%d" Height="%d">' % (frame, g["fx"], g["fy"], g["fw"], g["fh"]))
        y = 0
        for c in controls:
            c = dict(c, **c["orient"].get(o, {}))
            if c["kind"] == "btn":
                out.append('      <WndButton Name="%s" Caption="%s" X="%d" Y="%d" Width="%d" Height="%d" Font="2" OnClickNotify="%s"/>'
                           % (c["name"], esc(c["caption"]), 4, y + 1, g["fw"] - 8, BUTTON_ROW - 2, c["cb"]))
                y += BUTTON_ROW
                continue
            attrs = ' Caption="%s" X="0" Y="%d" Width="%d" Height="%d" CaptionWidth="%d" Font="1"' % (
                esc(c["caption"]), y, g["fw"], g["row"] - 1, c.get("cw", g["cw"]))
            if c["help"]:
                attrs += ' Help="%s"' % c["help"]
            if c.get("onhelp"):
                attrs += ' OnHelp="%s"' % c["onhelp"]
            if c["kb"]:
                attrs += ' Keyboard="1"'
            if c["kind"] == "text":
                out.append('      <WndProperty Name="%s"%s ReadOnly="1"/>' % (c["name"], attrs))
                y += g["row"]
                continue
            kind = c["kind"]
            access = ' OnDataAccess="%s"' % c["cb"] if c["cb"] else ""
            if kind == "num":
                fmt, lo, hi, step = c["args"]
                edit = fmt.split(" ")[0].replace("%%", "")
                field = '<DataField DataType="double" DisplayFormat="%s" EditFormat="%s" Min="%d" Max="%d" Step="%s"%s/>' % (
                    esc(fmt), edit, lo, hi, step, access)
            else:
                dtype = {"file": "filereader", "enum": "enum", "bool": "boolean"}[kind]
                field = '<DataField DataType="%s" DisplayFormat="%%s" EditFormat="%%s"%s/>' % (dtype, access)
            out.append('      <WndProperty Name="%s"%s>' % (c["name"], attrs))
            out.append("        " + field)
            out.append("      </WndProperty>")
            y += g["row"]
        assert y <= g["fh"], (frame, y)
        out.append("    </WndFrame>")
    out += ["  </WndForm>", "</PMML>"]
    return "\n".join(out) + "\n"


# The pilot, aircraft and device forms: one page each and the close button.
# Their buttons get their operations from the dialog, not from the form.
PILOT = [
    B("cmdPilotName", "_@M525_", None),
    P("prpLiveTrackerInterval", "_@M1779_", "_@H1258_", "num", "%.0f %s", 0, 60, 1),
    P("prpLiveTrackerRadar_config", "_@M2322_", "_@H1295_", "bool"),
    P("prpLiveTrackerStart_config", "_@M2333_", "_@H1298_", "enum", cb="OnLiveTrackerStartConfig"),
    B("cmdLiveTrackersrv", "_@M1782_", None),
    B("cmdLiveTrackerport", "Port", None),
    B("cmdLiveTrackerusr", "_@M1780_", None),
    B("cmdLiveTrackerpwd", "_@M1781_", None),
]
POLAR = [
    P("prpAircraftCategory", "_@M164_", "_@H1205_", "enum"),
    # The form names a data access the dialog does not offer: the field has none.
    P("prpPolarFile", "_@M751_", "_@H1208_", "file", cb="OnPolarFileData"),
    P("prpMaxManoeuveringSpeed", "_@M1744_", "_@H150_", "num", "%.0f %s", 30, 300, 1, kb=True),
    P("prpHandicap", "_@M334_", "_@H151_", "num", "%.0f ", 50, 150, 1, kb=True),
    P("prpBallastSecsToEmpty", "_@M246_", "_@H152_", "num", "%.0f s", 10, 900, 1, kb=True,
      L=dict(caption="_@M126_")),
    P("prpGliderSymbol", "_@M2316_", "_@H1294_", "enum"),
    B("cmdAircraftType", "_@M60_", None),
    B("cmdAircraftRego", "_@M56_", None),
    B("cmdCompetitionClass", "_@M937_", None),
    B("cmdCompetitionID", "_@M939_", None),
]
# The slot's fields; the network address and port share the rows of speed
# and character size, which are never shown with them.
COMM_NAME = [
    (P("prpComDevice1", "_@M450_", "_@H153_", "enum", cb="OnDeviceAData"), 0),
    (P("prpComPort1", "_@M530_", "_@H154_", "enum", cb="OnComPort1Data"), 1),
    (P("prpExtSound1", "_@M2250_", "_@H240_", "bool"), 2),
    (P("prpComSpeed1", "_@M135_", "_@H155_", "enum"), 3),
    (P("prpComBit1", " ", "_@H156_", "enum"), 4),
    (P("prpComIpAddr1", "IP", None, "string", kb=True), 3),
    (P("prpComIpPort1", "Port", None, "int", "%d", 1, 65535, 1, kb=True), 4),
    (P("prpStatus", "_@M660_", None, "text"), 5),
]
COMM = [
    P("prpUseGeoidSeparation", "_@M322_", "_@H158_", "bool"),
    P("prpPollingMode", "_@M596_", "_@H160_", "enum"),
    P("prpAppInfoBoxModel", "_@M234_", "_@H209_", "enum"),
]
SMALL = [(672, 673, "frmPilot", PILOT), (670, 671, "frmPolar", POLAR)]
# The small forms' page: the system forms' page place, rows a little lower
# in portrait; in landscape two buttons share a row.
SMALL_GEOMETRY = {"P": dict(fy=0, fh=262, row=24, pair=False), "L": dict(fy=0, fh=212, row=20, pair=True)}
# The device forms: the slot buttons across the top (the dialog lays them
# out), the page below them, terminal, Bluetooth and close as in the system
# forms' places of copy, paste and close.
DEVICE_GEOMETRY = {
    "P": dict(top=28, fy=30, fh=232, row=23, buttons=[(2 + i * 79, 264, 77, 28) for i in range(3)]),
    "L": dict(top=28, fy=30, fh=182, row=18, buttons=[(2, 2 + i * 42, 62, 40) for i in (2, 3, 4)]),
}


def header(g):
    return ['<?xml version="1.0" encoding="UTF-8"?>', "<PMML>",
            '  <WndForm Name="frmConfiguration" Type="Dialog" Caption="_@M195_" X="0" Y="0" Width="%d" Height="%d" '
            'Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">' % (g["w"], g["h"])]


def control(c, o, y, width, row, indent):
    """The lines of one control at y, and the height it takes."""
    c = dict(c, **c["orient"].get(o, {}))
    pad = " " * indent
    if c["kind"] == "btn":
        click = ' OnClickNotify="%s"' % c["cb"] if c["cb"] else ""
        return ['%s<WndButton Name="%s" Caption="%s" X="%d" Y="%d" Width="%d" Height="%d" Font="2"%s/>'
                % (pad, c["name"], esc(c["caption"]), 4, y + 1, width - 8, BUTTON_ROW - 2, click)], BUTTON_ROW
    attrs = ' Caption="%s" X="0" Y="%d" Width="%d" Height="%d" CaptionWidth="%d" Font="1"' % (
        esc(c["caption"]), y, width, row - 1, c.get("cw", GEOMETRY[o]["cw"]))
    if c["help"]:
        attrs += ' Help="%s"' % c["help"]
    if c.get("onhelp"):
        attrs += ' OnHelp="%s"' % c["onhelp"]
    if c["kb"]:
        attrs += ' Keyboard="1"'
    if c["kind"] == "text":
        return ['%s<WndProperty Name="%s"%s ReadOnly="1"/>' % (pad, c["name"], attrs)], row
    kind = c["kind"]
    access = ' OnDataAccess="%s"' % c["cb"] if c["cb"] else ""
    if kind in ("num", "int"):
        fmt, lo, hi, step = c["args"]
        edit = fmt.split(" ")[0].replace("%%", "")
        field = '<DataField DataType="%s" DisplayFormat="%s" EditFormat="%s" Min="%d" Max="%d" Step="%s"%s/>' % (
            "double" if kind == "num" else "integer", esc(fmt), edit, lo, hi, step, access)
    else:
        dtype = {"file": "filereader", "enum": "enum", "bool": "boolean", "string": "string"}[kind]
        field = '<DataField DataType="%s" DisplayFormat="%%s" EditFormat="%%s"%s/>' % (dtype, access)
    return ['%s<WndProperty Name="%s"%s>' % (pad, c["name"], attrs), pad + "  " + field, pad + "</WndProperty>"], row


def small_form(o, frame, controls):
    g = dict(GEOMETRY[o], **SMALL_GEOMETRY[o])
    x, y, w, h = g["buttons"][4]
    out = header(g)
    out.append('    <WndButton Name="cmdClose" Caption="_@M186_" X="%d" Y="%d" Width="%d" Height="%d" Font="2"/>' % (x, y, w, h))
    out.append('    <WndFrame Name="%s" X="%d" Y="%d" Width="%d" Height="%d">' % (frame, g["fx"], g["fy"], g["fw"], g["fh"]))
    y = 0
    half = None  # the left button of a shared row
    for c in controls:
        if g["pair"] and c["kind"] == "btn":
            if half is None:
                lines, used = control(c, o, y, g["fw"] // 2, g["row"], 6)
                half = used
            else:
                lines, used = control(c, o, y, g["fw"] - g["fw"] // 2, g["row"], 6)
                lines = [l.replace(' X="4"', ' X="%d"' % (g["fw"] // 2 + 4), 1) for l in lines]
                y += used
                half = None
            out += lines
            continue
        if half is not None:
            y += half
            half = None
        lines, used = control(c, o, y, g["fw"], g["row"], 6)
        out += lines
        y += used
    if half is not None:
        y += half
    assert y <= g["fh"], (frame, o, y)
    out += ["    </WndFrame>", "  </WndForm>", "</PMML>"]
    return "\n".join(out) + "\n"


def device_form(o):
    g = dict(GEOMETRY[o], **DEVICE_GEOMETRY[o])
    out = header(g)
    slot_w = (g["w"] - 7 * 2) // 6
    for k, letter in enumerate("ABCDEF"):
        out.append('    <WndButton Name="cmd%s" Caption="%s" X="%d" Y="0" Width="%d" Height="%d" Font="2" OnClickNotify="On%s"/>'
                   % (letter, letter, 2 + k * (slot_w + 2), slot_w, g["top"], letter))
    for (name, caption, cb), (x, y, w, h) in zip((("cmdTerminal", "_@M1871_", "OnTerminalClicked"),
                                                  ("cmdBth", "Bluetooth", "OnBthDevice"),
                                                  ("cmdClose", "_@M186_", None)), g["buttons"]):
        click = ' OnClickNotify="%s"' % cb if cb else ""
        out.append('    <WndButton Name="%s" Caption="%s" X="%d" Y="%d" Width="%d" Height="%d" Font="2"%s/>'
                   % (name, caption, x, y, w, h, click))
    out.append('    <WndFrame Name="frmComm" X="%d" Y="%d" Width="%d" Height="%d">' % (g["fx"], g["fy"], g["fw"], g["fh"]))
    # The slot's name ("Device A") heads its fields in a row of its own.
    rows = max(r for _, r in COMM_NAME) + 2
    out.append('      <WndFrame Name="frmCommName" Caption="_@M232_" X="0" Y="0" Width="%d" Height="%d">' % (g["fw"], rows * g["row"]))
    for c, r in COMM_NAME:
        lines, _ = control(c, o, (r + 1) * g["row"], g["fw"], g["row"], 8)
        out += lines
    out.append("      </WndFrame>")
    y = rows * g["row"]
    for c in COMM:
        lines, used = control(c, o, y, g["fw"], g["row"], 6)
        out += lines
        y += used
    assert y <= g["fh"], ("frmComm", o, y)
    out += ["    </WndFrame>", "  </WndForm>", "</PMML>"]
    return "\n".join(out) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "src", "ui", "forms", "frmConfiguration.h")
    with open(path, "w") as f:
        f.write("// The configuration forms. The system's: 22 pages, one frame each, and the\n"
                "// buttons that turn them, copy and paste the info-box pages and close the\n"
                "// dialog; the pilot's, aircraft's and device's: one page each.\n"
                "// Written by tools/make_config_forms.py: change the tables there.\n"
                "#pragma once\n\n")
        f.write("// Portrait, 240 x 320.\ninline constexpr char form_668[] = R\"(" + form("P") + ")\";\n\n")
        f.write("// Landscape, 320 x 240.\ninline constexpr char form_669[] = R\"(" + form("L") + ")\";\n")
        for portrait, landscape, frame, controls in SMALL:
            f.write("\ninline constexpr char form_%d[] = R\"(" % portrait + small_form("P", frame, controls) + ")\";\n")
            f.write("\ninline constexpr char form_%d[] = R\"(" % landscape + small_form("L", frame, controls) + ")\";\n")
        f.write("\ninline constexpr char form_674[] = R\"(" + device_form("P") + ")\";\n")
        f.write("\ninline constexpr char form_675[] = R\"(" + device_form("L") + ")\";\n")


if __name__ == "__main__":
    main()
