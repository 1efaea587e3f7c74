// The configuration forms. The system's: 22 pages, one frame each, and the
// buttons that turn them, copy and paste the info-box pages and close the
// dialog; the pilot's, aircraft's and device's: one page each.
// Written by tools/make_config_forms.py: change the tables there.
#pragma once

// Portrait, 240 x 320.
inline constexpr char form_668[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmConfiguration" Type="Dialog" Caption="_@M195_" X="0" Y="0" Width="240" Height="320" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndButton Name="cmdPrev" Caption="_@M6_" X="2" Y="264" Width="45" Height="28" Font="2" OnClickNotify="OnPrevClicked"/>
    <WndButton Name="cmdNext" Caption="_@M460_" X="49" Y="264" Width="45" Height="28" Font="2" OnClickNotify="OnNextClicked"/>
    <WndButton Name="cmdCopy" Caption="_@M200_" X="96" Y="264" Width="45" Height="28" Font="2"/>
    <WndButton Name="cmdPaste" Caption="_@M521_" X="143" Y="264" Width="45" Height="28" Font="2"/>
    <WndButton Name="cmdClose" Caption="_@M186_" X="190" Y="264" Width="45" Height="28" Font="2"/>
    <WndFrame Name="frmSite" X="2" Y="0" Width="236" Height="262">
      <WndProperty Name="prpMapFile" Caption="_@M420_" X="0" Y="0" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H101_">
        <DataField DataType="filereader" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpTerrainFile" Caption="_@M706_" X="0" Y="26" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H102_">
        <DataField DataType="filereader" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpWaypointFile" Caption="_@M806_" X="0" Y="52" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H103_">
        <DataField DataType="filereader" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpAdditionalWaypointFile" Caption="_@M807_" X="0" Y="78" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H104_">
        <DataField DataType="filereader" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpAirspaceFile" Caption="_@M63_" X="0" Y="104" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H105_">
        <DataField DataType="filereader" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpAdditionalAirspaceFile" Caption="_@M64_" X="0" Y="130" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H106_">
        <DataField DataType="filereader" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpAirfieldFile" Caption="_@M799_" X="0" Y="156" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H107_">
        <DataField DataType="filereader" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpWaypointsOutOfRange" Caption="_@M824_" X="0" Y="182" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H236_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpLanguageFile" Caption="_@M387_" X="0" Y="208" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H223_">
        <DataField DataType="filereader" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndButton Name="cmdZVMapOpen" Caption="_@M2328_" X="4" Y="235" Width="228" Height="26" Font="2" OnClickNotify="OnZVMapOpenClicked"/>
    </WndFrame>
    <WndFrame Name="frmAirspace" X="2" Y="0" Width="236" Height="262">
      <WndProperty Name="prpAirspaceDisplay" Caption="_@M67_" X="0" Y="0" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H1250_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s" OnDataAccess="OnAirspaceDisplay"/>
      </WndProperty>
      <WndProperty Name="prpClipAltitude" Caption="_@M183_" X="0" Y="26" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H109_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Min="0" Max="20000" Step="1"/>
      </WndProperty>
      <WndProperty Name="prpAltWarningMargin" Caption="_@M1630_" X="0" Y="52" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H1251_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Min="0" Max="20000" Step="1"/>
      </WndProperty>
      <WndProperty Name="prpAirspaceFillType" Caption="_@M940_" X="0" Y="78" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H1200_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s" OnDataAccess="OnAirspaceFillType"/>
      </WndProperty>
      <WndProperty Name="prpAirspaceOpacity" Caption="_@M944_" X="0" Y="104" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H1201_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpAspPermDisable" Caption="_@M967_" X="0" Y="130" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H1265_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s" OnDataAccess="OnAspPermModified"/>
      </WndProperty>
      <WndButton Name="cmdAirspaceWarningParams" Caption="_@M1274_" X="4" Y="157" Width="228" Height="26" Font="2" OnClickNotify="OnAirspaceWarningParamsClicked"/>
      <WndButton Name="cmdAirspaceColours" Caption="_@M189_" X="4" Y="185" Width="228" Height="26" Font="2" OnClickNotify="OnAirspaceColoursClicked"/>
      <WndButton Name="cmdAirspaceMode" Caption="_@M286_" X="4" Y="213" Width="228" Height="26" Font="2" OnClickNotify="OnAirspaceModeClicked"/>
    </WndFrame>
    <WndFrame Name="frmDisplay" X="2" Y="0" Width="236" Height="262">
      <WndProperty Name="prpWaypointLabels" Caption="_@M379_" X="0" Y="0" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H123_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpTrail" Caption="_@M740_" X="0" Y="26" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H124_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpOrientation" Caption="_@M506_" X="0" Y="52" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H125_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpAutoOrientScale" Caption="_@M485_" X="0" Y="78" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H126_">
        <DataField DataType="double" DisplayFormat="%.1f" EditFormat="%.1f" Min="1" Max="100" Step="0.5"/>
      </WndProperty>
      <WndProperty Name="prpAutoZoom" Caption="_@M115_" X="0" Y="104" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H127_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpTrailDrift" Caption="_@M739_" X="0" Y="130" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H128_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpSnailScale" Caption="_@M741_" X="0" Y="156" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H129_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpCirclingZoom" Caption="_@M174_" X="0" Y="182" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H130_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpDeclutterMode" Caption="_@M225_" X="0" Y="208" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H131_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpNewMapDeclutter" Caption="_@M224_" X="0" Y="234" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H132_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
    </WndFrame>
    <WndFrame Name="frmTerrain" X="2" Y="0" Width="236" Height="262">
      <WndProperty Name="prpTerrainRamp" Caption="_@M703_" X="0" Y="0" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H119_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpAutoContrast" Caption="_@M981_" X="0" Y="26" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H1296_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s" OnDataAccess="OnAutoContrastChange"/>
      </WndProperty>
      <WndProperty Name="prpTerrainContrast" Caption="_@M704_" X="0" Y="52" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H117_">
        <DataField DataType="double" DisplayFormat="%.0f" EditFormat="%.0f" Min="0" Max="100" Step="5"/>
      </WndProperty>
      <WndProperty Name="prpTerrainBrightness" Caption="_@M702_" X="0" Y="78" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H118_">
        <DataField DataType="double" DisplayFormat="%.0f" EditFormat="%.0f" Min="0" Max="100" Step="5"/>
      </WndProperty>
      <WndProperty Name="prpShading" Caption="_@M610_" X="0" Y="104" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H120_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpBgMapcolor" Caption="_@M257_" X="0" Y="130" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H121_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpZVMaxLabels" Caption="_@M430_" X="0" Y="156" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H122_">
        <DataField DataType="double" DisplayFormat="%.0f" EditFormat="%.0f" Min="0" Max="100" Step="1"/>
      </WndProperty>
      <WndButton Name="cmdSetTopology" Caption="_@M197_" X="4" Y="183" Width="228" Height="26" Font="2" OnClickNotify="OnSetTopologyClicked"/>
    </WndFrame>
    <WndFrame Name="frmFinalGlide" X="2" Y="0" Width="236" Height="262">
      <WndProperty Name="prpAutoWind" Caption="_@M114_" X="0" Y="0" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H139_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpWindCalcSpeed" Caption="_@M744_" X="0" Y="26" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H140_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Min="5" Max="200" Step="1"/>
      </WndProperty>
      <WndProperty Name="prpWindCalcTime" Caption="_@M745_" X="0" Y="52" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H141_">
        <DataField DataType="double" DisplayFormat="%.0f s" EditFormat="%.0f" Min="5" Max="20" Step="1"/>
      </WndProperty>
      <WndProperty Name="prpAutoMcStatus" Caption="_@M109_" X="0" Y="78" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H1255_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpAutoMcMode" Caption="_@M2402_" X="0" Y="104" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H142_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpAverEffTime" Caption="_@M371_" X="0" Y="130" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H143_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpThermalLocator" Caption="_@M715_" X="0" Y="156" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H144_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpOrbiter" Caption="_@M713_" X="0" Y="182" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H145_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpAutoForceFinalGlide" Caption="_@M108_" X="0" Y="208" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H146_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpEnableNavBaroAltitude" Caption="_@M770_" X="0" Y="234" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H147_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
    </WndFrame>
    <WndFrame Name="frmSafety" X="2" Y="0" Width="236" Height="262">
      <WndProperty Name="prpSafetyAltitudeArrival" Caption="_@M576_" X="0" Y="0" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H133_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Min="0" Max="10000" Step="1"/>
      </WndProperty>
      <WndProperty Name="prpSafetyAltitudeMode" Caption="_@M575_" X="0" Y="26" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H134_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpSafetyAltitudeTerrain" Caption="_@M707_" X="0" Y="52" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H135_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Min="0" Max="10000" Step="1"/>
      </WndProperty>
      <WndProperty Name="prpSafetyMacCready" Caption="_@M574_" X="0" Y="78" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H136_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.1f %s" EditFormat="%.1f" Min="0" Max="10" Step="0.1"/>
      </WndProperty>
      <WndProperty Name="prpBugs" Caption="_@M253_" X="0" Y="104" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H1257_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f%%" EditFormat="%.0f" Min="50" Max="100" Step="1"/>
      </WndProperty>
      <WndProperty Name="prpUseTotalEnergy" Caption="_@M1669_" X="0" Y="130" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H1256_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpBestWarning" Caption="_@M141_" X="0" Y="156" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H137_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpLockSettingsInFlight" Caption="_@M577_" X="0" Y="182" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H138_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
    </WndFrame>
    <WndFrame Name="frmUnits" X="2" Y="0" Width="236" Height="262">
      <WndProperty Name="prpUnitsSpeed" Caption="_@M61_" X="0" Y="0" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H170_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpUnitsDistance" Caption="_@M244_" X="0" Y="26" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H171_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpUnitsLift" Caption="_@M390_" X="0" Y="52" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H172_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpUnitsAltitude" Caption="_@M88_" X="0" Y="78" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H173_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpUnitsTaskSpeed" Caption="_@M691_" X="0" Y="104" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H174_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpUnitsLatLon" Caption="_@M917_" X="0" Y="130" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H175_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpPressureHg" Caption="_@M531_" X="0" Y="156" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H176_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpUTCOffset" Caption="_@M758_" X="0" Y="182" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H1177_">
        <DataField DataType="double" DisplayFormat="%.2f" EditFormat="%.2f" Min="-13" Max="13" Step="0.25" OnDataAccess="OnUTCData"/>
      </WndProperty>
      <WndProperty Name="prpLocalTime" Caption="_@M402_" X="0" Y="208" Width="236" Height="25" CaptionWidth="118" Font="1" ReadOnly="1"/>
      <WndProperty Name="prpEarthModel" Caption="_@M1727_" X="0" Y="234" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H1267_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
    </WndFrame>
    <WndFrame Name="frmInterface" X="2" Y="0" Width="236" Height="262">
      <WndButton Name="cmdSetCustomKeys" Caption="_@M196_" X="4" Y="1" Width="228" Height="26" Font="2" OnClickNotify="OnSetCustomKeysClicked"/>
      <WndButton Name="cmdSetCustomMenu" Caption="_@M1788_" X="4" Y="29" Width="228" Height="26" Font="2" OnClickNotify="OnSetCustomMenuClicked"/>
      <WndButton Name="cmdSetInfoPages" Caption="_@M1603_" X="4" Y="57" Width="228" Height="26" Font="2" OnClickNotify="OnSetInfoPagesClicked"/>
      <WndButton Name="cmdSetBottomBar" Caption="_@M1602_" X="4" Y="85" Width="228" Height="26" Font="2" OnClickNotify="OnSetBottomBarClicked"/>
      <WndButton Name="cmdSetMultimaps" Caption="_@M1822_" X="4" Y="113" Width="228" Height="26" Font="2" OnClickNotify="OnMultimapsClicked"/>
      <WndProperty Name="prpMenuTimeout" Caption="_@M434_" X="0" Y="140" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H182_">
        <DataField DataType="double" DisplayFormat="%.0f s" EditFormat="%.0f" Min="1" Max="120" Step="1"/>
      </WndProperty>
    </WndFrame>
    <WndFrame Name="frmAppearance" X="2" Y="0" Width="236" Height="262">
      <WndProperty Name="prpGliderScreenPosition" Caption="_@M327_" X="0" Y="0" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H183_">
        <DataField DataType="double" DisplayFormat="%.0f %%" EditFormat="%.0f" Min="10" Max="70" Step="1"/>
      </WndProperty>
      <WndProperty Name="prpAppIndLandable" Caption="_@M381_" X="0" Y="26" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H184_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpMapBox" Caption="_@M383_" X="0" Y="52" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H185_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpArrivalValue" Caption="_@M384_" X="0" Y="78" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H186_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpAppInverseInfoBox" Caption="_@M362_" X="0" Y="104" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H187_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpOutlinedTp" Caption="_@M808_" X="0" Y="130" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H188_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpOverColor" Caption="_@M508_" X="0" Y="156" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H189_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpTpFilter" Caption="_@M750_" X="0" Y="182" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H190_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpHideUnits" Caption="_@M337_" X="0" Y="208" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H191_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpBarOpacity" Caption="_@M950_" X="0" Y="234" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H1202_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
    </WndFrame>
    <WndFrame Name="frmFonts" X="2" Y="0" Width="236" Height="262">
      <WndProperty Name="prpOverlayTarget" Caption="_@M1886_" X="0" Y="0" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H1214_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpOverlayValues" Caption="_@M1887_" X="0" Y="26" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H1215_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpFontMapWaypoint" Caption="_@M1880_" X="0" Y="52" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H1216_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpFontMapTopology" Caption="_@M1881_" X="0" Y="78" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H1217_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpFontInfopage1L" Caption="_@M1882_" X="0" Y="104" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H1218_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpFontBottomBar" Caption="_@M1883_" X="0" Y="130" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H1219_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpFontVisualGlide" Caption="_@M1888_" X="0" Y="156" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H1266_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpUseTwoLines" Caption="_@M1885_" X="0" Y="182" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H1292_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
    </WndFrame>
    <WndFrame Name="frmVarioAppearance" X="2" Y="0" Width="236" Height="262">
      <WndProperty Name="prpOverlayClock" Caption="_@M615_" X="0" Y="0" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H237_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpFinalGlideTerrain" Caption="_@M326_" X="0" Y="26" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H194_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpGlideBarMode" Caption="_@M324_" X="0" Y="52" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H1254_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpZVVarioBar" Caption="_@M785_" X="0" Y="78" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H196_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpZVVarioVal" Caption="_@M1424_" X="0" Y="104" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H1204_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpThermalBar" Caption="_@M712_" X="0" Y="130" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H197_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpTrackBar" Caption="_@M736_" X="0" Y="156" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H198_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpEnableFLARMMap" Caption="_@M983_" X="0" Y="182" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H199_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndButton Name="cmdSetOverlays" Caption="_@M195_" X="4" Y="209" Width="228" Height="26" Font="2" OnClickNotify="OnSetOverlaysClicked"/>
    </WndFrame>
    <WndFrame Name="frmTask" X="2" Y="0" Width="236" Height="262">
      <WndProperty Name="prpAutoAdvance" Caption="_@M111_" X="0" Y="0" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H200_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpTaskStartLine" Caption="_@M655_" X="0" Y="26" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H201_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpTaskStartRadius" Caption="_@M649_" X="0" Y="52" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H202_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.2f %s" EditFormat="%.2f" Min="0" Max="100" Step="0.01"/>
      </WndProperty>
      <WndProperty Name="prpTaskFAISector" Caption="_@M588_" X="0" Y="78" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H203_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpTaskSectorRadius" Caption="_@M586_" X="0" Y="104" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H204_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.2f %s" EditFormat="%.2f" Min="0" Max="100" Step="0.01"/>
      </WndProperty>
      <WndProperty Name="prpTaskFinishLine" Caption="_@M297_" X="0" Y="130" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H205_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpTaskFinishRadius" Caption="_@M295_" X="0" Y="156" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H206_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.2f %s" EditFormat="%.2f" Min="0" Max="100" Step="0.01"/>
      </WndProperty>
      <WndButton Name="cmdTaskRules" Caption="_@M690_" X="4" Y="183" Width="228" Height="26" Font="2" OnClickNotify="OnTaskRulesClicked"/>
    </WndFrame>
    <WndFrame Name="frmAlarms" X="2" Y="0" Width="236" Height="262">
      <WndProperty Name="prpAlarmMaxAltitude1" Caption="_@M1647_" X="0" Y="0" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H1253_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Min="0" Max="30000" Step="1"/>
      </WndProperty>
      <WndProperty Name="prpAlarmMaxAltitude2" Caption="_@M1648_" X="0" Y="26" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H1253_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Min="0" Max="30000" Step="1"/>
      </WndProperty>
      <WndProperty Name="prpAlarmMaxAltitude3" Caption="_@M1649_" X="0" Y="52" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H1253_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Min="0" Max="30000" Step="1"/>
      </WndProperty>
      <WndProperty Name="prpAlarmTakeoffSafety" Caption="_@M1794_" X="0" Y="78" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H1261_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Min="0" Max="500" Step="1"/>
      </WndProperty>
      <WndProperty Name="prpAlarmGearWarning" Caption="_@M1829_" X="0" Y="104" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H1269_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s" OnDataAccess="OnGearWarningModeChange"/>
      </WndProperty>
      <WndProperty Name="prpAlarmGearAltitude" Caption="_@M1830_" X="0" Y="130" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H1270_">
        <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Min="0" Max="5000" Step="1"/>
      </WndProperty>
      <WndProperty Name="prpSonarWarning" Caption="_@M1870_" X="0" Y="156" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H1290_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
    </WndFrame>
    <WndFrame Name="frmInfoBoxCruise" X="2" Y="0" Width="236" Height="262">
      <WndProperty Name="prpInfoBoxCruise0" Caption="1" X="0" Y="0" Width="236" Height="25" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxCruise1" Caption="2" X="0" Y="26" Width="236" Height="25" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxCruise2" Caption="3" X="0" Y="52" Width="236" Height="25" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxCruise3" Caption="4" X="0" Y="78" Width="236" Height="25" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxCruise4" Caption="5" X="0" Y="104" Width="236" Height="25" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxCruise5" Caption="6" X="0" Y="130" Width="236" Height="25" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxCruise6" Caption="7" X="0" Y="156" Width="236" Height="25" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxCruise7" Caption="8" X="0" Y="182" Width="236" Height="25" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
    </WndFrame>
    <WndFrame Name="frmInfoBoxCircling" X="2" Y="0" Width="236" Height="262">
      <WndProperty Name="prpInfoBoxCircling0" Caption="1" X="0" Y="0" Width="236" Height="25" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxCircling1" Caption="2" X="0" Y="26" Width="236" Height="25" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxCircling2" Caption="3" X="0" Y="52" Width="236" Height="25" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxCircling3" Caption="4" X="0" Y="78" Width="236" Height="25" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxCircling4" Caption="5" X="0" Y="104" Width="236" Height="25" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxCircling5" Caption="6" X="0" Y="130" Width="236" Height="25" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxCircling6" Caption="7" X="0" Y="156" Width="236" Height="25" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxCircling7" Caption="8" X="0" Y="182" Width="236" Height="25" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
    </WndFrame>
    <WndFrame Name="frmInfoBoxFinalGlide" X="2" Y="0" Width="236" Height="262">
      <WndProperty Name="prpInfoBoxFinalGlide0" Caption="1" X="0" Y="0" Width="236" Height="25" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxFinalGlide1" Caption="2" X="0" Y="26" Width="236" Height="25" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxFinalGlide2" Caption="3" X="0" Y="52" Width="236" Height="25" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxFinalGlide3" Caption="4" X="0" Y="78" Width="236" Height="25" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxFinalGlide4" Caption="5" X="0" Y="104" Width="236" Height="25" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxFinalGlide5" Caption="6" X="0" Y="130" Width="236" Height="25" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxFinalGlide6" Caption="7" X="0" Y="156" Width="236" Height="25" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxFinalGlide7" Caption="8" X="0" Y="182" Width="236" Height="25" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
    </WndFrame>
    <WndFrame Name="frmInfoBoxAuxiliary" X="2" Y="0" Width="236" Height="262">
      <WndProperty Name="prpInfoBoxAux0" Caption="1" X="0" Y="0" Width="236" Height="25" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxAux1" Caption="2" X="0" Y="26" Width="236" Height="25" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxAux2" Caption="3" X="0" Y="52" Width="236" Height="25" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxAux3" Caption="4" X="0" Y="78" Width="236" Height="25" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxAux4" Caption="5" X="0" Y="104" Width="236" Height="25" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxAux5" Caption="6" X="0" Y="130" Width="236" Height="25" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxAux6" Caption="7" X="0" Y="156" Width="236" Height="25" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxAux7" Caption="8" X="0" Y="182" Width="236" Height="25" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
    </WndFrame>
    <WndFrame Name="frmLogger" X="2" Y="0" Width="236" Height="262">
      <WndProperty Name="prpLoggerShortName" Caption="_@M611_" X="0" Y="0" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H207_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpDisableAutoLogger" Caption="_@M113_" X="0" Y="26" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H208_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
    </WndFrame>
    <WndFrame Name="frmWaypointEdit" X="2" Y="0" Width="236" Height="262">
      <WndButton Name="cmdWaypointNew" Caption="_@M459_" X="4" Y="1" Width="228" Height="26" Font="2" OnClickNotify="OnWaypointNewClicked"/>
      <WndButton Name="cmdWaypointEdit" Caption="_@M252_" X="4" Y="29" Width="228" Height="26" Font="2" OnClickNotify="OnWaypointEditClicked"/>
      <WndButton Name="cmdWaypointSave" Caption="_@M583_" X="4" Y="57" Width="228" Height="26" Font="2" OnClickNotify="OnWaypointSaveClicked"/>
      <WndButton Name="cmdWaypointDelete" Caption="_@M230_" X="4" Y="85" Width="228" Height="26" Font="2" OnClickNotify="OnWaypointDeleteClicked"/>
    </WndFrame>
    <WndFrame Name="frmSpecials1" X="2" Y="0" Width="236" Height="262">
      <WndProperty Name="prpSaveRuntime" Caption="_@M2305_" X="0" Y="0" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H239_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpSetSystemTimeFromGPS" Caption="_@M766_" X="0" Y="26" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H210_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpAutoBacklight" Caption="_@M106_" X="0" Y="52" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H211_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpAutoSoundVolume" Caption="_@M110_" X="0" Y="78" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H212_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpAndroidScreenOrientation" Caption="_@M2330_" X="0" Y="104" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H1297_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpFontRenderer" Caption="_@M954_" X="0" Y="130" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H1203_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpEngineeringMenu" Caption="_@M260_" X="0" Y="156" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H213_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
    </WndFrame>
    <WndFrame Name="frmSpecials2" X="2" Y="0" Width="236" Height="262">
      <WndProperty Name="prpPGClimbZoom" Caption="_@M170_" X="0" Y="0" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H214_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpPGCruiseZoom" Caption="_@M202_" X="0" Y="26" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H215_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpPGAutoZoomThreshold" Caption="_@M1697_" X="0" Y="52" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H1213_">
        <DataField DataType="double" DisplayFormat="%.1f %s" EditFormat="%.1f" Min="1" Max="20" Step="0.5"/>
      </WndProperty>
      <WndProperty Name="prpUseUngestures" Caption="_@M1792_" X="0" Y="78" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H1260_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpPGOptimizeRoute" Caption="_@M1686_" X="0" Y="104" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H1299_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
    </WndFrame>
    <WndFrame Name="frmEngineering1" X="2" Y="0" Width="236" Height="262">
      <WndProperty Name="prpDebounceTimeout" Caption="_@M220_" X="0" Y="0" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H221_">
        <DataField DataType="double" DisplayFormat="%.0f ms" EditFormat="%.0f" Min="0" Max="1000" Step="25"/>
      </WndProperty>
      <WndProperty Name="prpInputFile" Caption="_@M268_" X="0" Y="26" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H222_">
        <DataField DataType="filereader" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpCheckSum" Caption="_@M449_" X="0" Y="52" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H161_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpIphoneGestures" Caption="_@M346_" X="0" Y="78" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H180_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpGPSAltitudeOffset" Caption="_@M318_" X="0" Y="104" Width="236" Height="25" CaptionWidth="118" Font="1" Help="_@H159_">
        <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Min="-1000" Max="1000" Step="1"/>
      </WndProperty>
    </WndFrame>
  </WndForm>
</PMML>
)";

// Landscape, 320 x 240.
inline constexpr char form_669[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmConfiguration" Type="Dialog" Caption="_@M195_" X="0" Y="0" Width="320" Height="240" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndButton Name="cmdPrev" Caption="_@M6_" X="2" Y="2" Width="62" Height="40" Font="2" OnClickNotify="OnPrevClicked"/>
    <WndButton Name="cmdNext" Caption="_@M460_" X="2" Y="44" Width="62" Height="40" Font="2" OnClickNotify="OnNextClicked"/>
    <WndButton Name="cmdCopy" Caption="_@M200_" X="2" Y="86" Width="62" Height="40" Font="2"/>
    <WndButton Name="cmdPaste" Caption="_@M521_" X="2" Y="128" Width="62" Height="40" Font="2"/>
    <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="170" Width="62" Height="40" Font="2"/>
    <WndFrame Name="frmSite" X="66" Y="0" Width="252" Height="212">
      <WndProperty Name="prpMapFile" Caption="_@M420_" X="0" Y="0" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H101_">
        <DataField DataType="filereader" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpTerrainFile" Caption="_@M706_" X="0" Y="20" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H102_">
        <DataField DataType="filereader" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpWaypointFile" Caption="_@M806_" X="0" Y="40" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H103_">
        <DataField DataType="filereader" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpAdditionalWaypointFile" Caption="_@M807_" X="0" Y="60" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H104_">
        <DataField DataType="filereader" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpAirspaceFile" Caption="_@M63_" X="0" Y="80" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H105_">
        <DataField DataType="filereader" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpAdditionalAirspaceFile" Caption="_@M64_" X="0" Y="100" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H106_">
        <DataField DataType="filereader" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpAirfieldFile" Caption="_@M799_" X="0" Y="120" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H107_">
        <DataField DataType="filereader" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpWaypointsOutOfRange" Caption="_@M824_" X="0" Y="140" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H236_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpLanguageFile" Caption="_@M387_" X="0" Y="160" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H223_">
        <DataField DataType="filereader" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndButton Name="cmdZVMapOpen" Caption="_@M2328_" X="4" Y="181" Width="244" Height="26" Font="2" OnClickNotify="OnZVMapOpenClicked"/>
    </WndFrame>
    <WndFrame Name="frmAirspace" X="66" Y="0" Width="252" Height="212">
      <WndProperty Name="prpAirspaceDisplay" Caption="_@M67_" X="0" Y="0" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1250_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s" OnDataAccess="OnAirspaceDisplay"/>
      </WndProperty>
      <WndProperty Name="prpClipAltitude" Caption="_@M183_" X="0" Y="20" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H109_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Min="0" Max="20000" Step="1"/>
      </WndProperty>
      <WndProperty Name="prpAltWarningMargin" Caption="_@M1630_" X="0" Y="40" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1251_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Min="0" Max="20000" Step="1"/>
      </WndProperty>
      <WndProperty Name="prpAirspaceFillType" Caption="_@M940_" X="0" Y="60" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1200_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s" OnDataAccess="OnAirspaceFillType"/>
      </WndProperty>
      <WndProperty Name="prpAirspaceOpacity" Caption="_@M944_" X="0" Y="80" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1201_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpAspPermDisable" Caption="_@M967_" X="0" Y="100" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1265_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s" OnDataAccess="OnAspPermModified"/>
      </WndProperty>
      <WndButton Name="cmdAirspaceWarningParams" Caption="_@M1274_" X="4" Y="121" Width="244" Height="26" Font="2" OnClickNotify="OnAirspaceWarningParamsClicked"/>
      <WndButton Name="cmdAirspaceColours" Caption="_@M189_" X="4" Y="149" Width="244" Height="26" Font="2" OnClickNotify="OnAirspaceColoursClicked"/>
      <WndButton Name="cmdAirspaceMode" Caption="_@M286_" X="4" Y="177" Width="244" Height="26" Font="2" OnClickNotify="OnAirspaceModeClicked"/>
    </WndFrame>
    <WndFrame Name="frmDisplay" X="66" Y="0" Width="252" Height="212">
      <WndProperty Name="prpWaypointLabels" Caption="_@M379_" X="0" Y="0" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H123_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpTrail" Caption="_@M740_" X="0" Y="20" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H124_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpOrientation" Caption="_@M506_" X="0" Y="40" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H125_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpAutoOrientScale" Caption="_@M485_" X="0" Y="60" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H126_">
        <DataField DataType="double" DisplayFormat="%.1f" EditFormat="%.1f" Min="1" Max="100" Step="0.5"/>
      </WndProperty>
      <WndProperty Name="prpAutoZoom" Caption="_@M115_" X="0" Y="80" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H127_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpTrailDrift" Caption="_@M739_" X="0" Y="100" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H128_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpSnailScale" Caption="_@M741_" X="0" Y="120" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H129_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpCirclingZoom" Caption="_@M174_" X="0" Y="140" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H130_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpDeclutterMode" Caption="_@M225_" X="0" Y="160" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H131_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpNewMapDeclutter" Caption="_@M224_" X="0" Y="180" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H132_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
    </WndFrame>
    <WndFrame Name="frmTerrain" X="66" Y="0" Width="252" Height="212">
      <WndProperty Name="prpTerrainRamp" Caption="_@M703_" X="0" Y="0" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H119_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpAutoContrast" Caption="_@M981_" X="0" Y="20" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1296_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s" OnDataAccess="OnAutoContrastChange"/>
      </WndProperty>
      <WndProperty Name="prpTerrainContrast" Caption="_@M704_" X="0" Y="40" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H117_">
        <DataField DataType="double" DisplayFormat="%.0f" EditFormat="%.0f" Min="0" Max="100" Step="5"/>
      </WndProperty>
      <WndProperty Name="prpTerrainBrightness" Caption="_@M702_" X="0" Y="60" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H118_">
        <DataField DataType="double" DisplayFormat="%.0f" EditFormat="%.0f" Min="0" Max="100" Step="5"/>
      </WndProperty>
      <WndProperty Name="prpShading" Caption="_@M610_" X="0" Y="80" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H120_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpBgMapcolor" Caption="_@M257_" X="0" Y="100" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H121_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpZVMaxLabels" Caption="_@M430_" X="0" Y="120" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H122_">
        <DataField DataType="double" DisplayFormat="%.0f" EditFormat="%.0f" Min="0" Max="100" Step="1"/>
      </WndProperty>
      <WndButton Name="cmdSetTopology" Caption="_@M197_" X="4" Y="141" Width="244" Height="26" Font="2" OnClickNotify="OnSetTopologyClicked"/>
    </WndFrame>
    <WndFrame Name="frmFinalGlide" X="66" Y="0" Width="252" Height="212">
      <WndProperty Name="prpAutoWind" Caption="_@M114_" X="0" Y="0" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H139_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpWindCalcSpeed" Caption="_@M744_" X="0" Y="20" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H140_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Min="5" Max="200" Step="1"/>
      </WndProperty>
      <WndProperty Name="prpWindCalcTime" Caption="_@M745_" X="0" Y="40" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H141_">
        <DataField DataType="double" DisplayFormat="%.0f s" EditFormat="%.0f" Min="5" Max="20" Step="1"/>
      </WndProperty>
      <WndProperty Name="prpAutoMcStatus" Caption="_@M109_" X="0" Y="60" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1255_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpAutoMcMode" Caption="_@M2402_" X="0" Y="80" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H142_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpAverEffTime" Caption="_@M371_" X="0" Y="100" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H143_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpThermalLocator" Caption="_@M715_" X="0" Y="120" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H144_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpOrbiter" Caption="_@M713_" X="0" Y="140" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H145_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpAutoForceFinalGlide" Caption="_@M107_" X="0" Y="160" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H146_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpEnableNavBaroAltitude" Caption="_@M770_" X="0" Y="180" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H147_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
    </WndFrame>
    <WndFrame Name="frmSafety" X="66" Y="0" Width="252" Height="212">
      <WndProperty Name="prpSafetyAltitudeArrival" Caption="_@M576_" X="0" Y="0" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H133_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Min="0" Max="10000" Step="1"/>
      </WndProperty>
      <WndProperty Name="prpSafetyAltitudeMode" Caption="_@M575_" X="0" Y="20" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H134_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpSafetyAltitudeTerrain" Caption="_@M707_" X="0" Y="40" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H135_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Min="0" Max="10000" Step="1"/>
      </WndProperty>
      <WndProperty Name="prpSafetyMacCready" Caption="_@M574_" X="0" Y="60" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H136_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.1f %s" EditFormat="%.1f" Min="0" Max="100" Step="0.1"/>
      </WndProperty>
      <WndProperty Name="prpBugs" Caption="_@M253_" X="0" Y="80" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1257_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f%%" EditFormat="%.0f" Min="50" Max="100" Step="1"/>
      </WndProperty>
      <WndProperty Name="prpUseTotalEnergy" Caption="_@M1669_" X="0" Y="100" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1256_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpBestWarning" Caption="_@M141_" X="0" Y="120" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H137_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpLockSettingsInFlight" Caption="_@M577_" X="0" Y="140" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H138_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
    </WndFrame>
    <WndFrame Name="frmUnits" X="66" Y="0" Width="252" Height="212">
      <WndProperty Name="prpUnitsSpeed" Caption="_@M61_" X="0" Y="0" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H170_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpUnitsDistance" Caption="_@M244_" X="0" Y="20" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H171_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpUnitsLift" Caption="_@M390_" X="0" Y="40" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H172_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpUnitsAltitude" Caption="_@M88_" X="0" Y="60" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H173_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpUnitsTaskSpeed" Caption="_@M691_" X="0" Y="80" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H174_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpUnitsLatLon" Caption="_@M917_" X="0" Y="100" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H175_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpPressureHg" Caption="_@M531_" X="0" Y="120" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H176_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpUTCOffset" Caption="_@M758_" X="0" Y="140" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H177_">
        <DataField DataType="double" DisplayFormat="%.1f" EditFormat="%.1f" Min="-13" Max="13" Step="0.5" OnDataAccess="OnUTCData"/>
      </WndProperty>
      <WndProperty Name="prpLocalTime" Caption="_@M401_" X="0" Y="160" Width="252" Height="19" CaptionWidth="136" Font="1" ReadOnly="1"/>
      <WndProperty Name="prpEarthModel" Caption="_@M1727_" X="0" Y="180" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1267_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
    </WndFrame>
    <WndFrame Name="frmInterface" X="66" Y="0" Width="252" Height="212">
      <WndButton Name="cmdSetCustomKeys" Caption="_@M196_" X="4" Y="1" Width="244" Height="26" Font="2" OnClickNotify="OnSetCustomKeysClicked"/>
      <WndButton Name="cmdSetCustomMenu" Caption="_@M1788_" X="4" Y="29" Width="244" Height="26" Font="2" OnClickNotify="OnSetCustomMenuClicked"/>
      <WndButton Name="cmdSetInfoPages" Caption="_@M1603_" X="4" Y="57" Width="244" Height="26" Font="2" OnClickNotify="OnSetInfoPagesClicked"/>
      <WndButton Name="cmdSetBottomBar" Caption="_@M1602_" X="4" Y="85" Width="244" Height="26" Font="2" OnClickNotify="OnSetBottomBarClicked"/>
      <WndButton Name="cmdSetMultimaps" Caption="_@M1822_" X="4" Y="113" Width="244" Height="26" Font="2" OnClickNotify="OnMultimapsClicked"/>
      <WndProperty Name="prpMenuTimeout" Caption="_@M434_" X="0" Y="140" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H182_">
        <DataField DataType="double" DisplayFormat="%.0f s" EditFormat="%.0f" Min="1" Max="120" Step="1"/>
      </WndProperty>
    </WndFrame>
    <WndFrame Name="frmAppearance" X="66" Y="0" Width="252" Height="212">
      <WndProperty Name="prpGliderScreenPosition" Caption="_@M327_" X="0" Y="0" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H183_">
        <DataField DataType="double" DisplayFormat="%.0f %%" EditFormat="%.0f" Min="10" Max="70" Step="1"/>
      </WndProperty>
      <WndProperty Name="prpAppIndLandable" Caption="_@M381_" X="0" Y="20" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H184_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpMapBox" Caption="_@M383_" X="0" Y="40" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H185_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpArrivalValue" Caption="_@M384_" X="0" Y="60" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H186_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpAppInverseInfoBox" Caption="_@M361_" X="0" Y="80" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H187_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpOutlinedTp" Caption="_@M808_" X="0" Y="100" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H188_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpOverColor" Caption="_@M508_" X="0" Y="120" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H189_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpTpFilter" Caption="_@M750_" X="0" Y="140" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H190_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpHideUnits" Caption="_@M337_" X="0" Y="160" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H191_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpBarOpacity" Caption="_@M950_" X="0" Y="180" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1202_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
    </WndFrame>
    <WndFrame Name="frmFonts" X="66" Y="0" Width="252" Height="212">
      <WndProperty Name="prpOverlayTarget" Caption="_@M1886_" X="0" Y="0" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1214_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpOverlayValues" Caption="_@M1887_" X="0" Y="20" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1215_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpFontMapWaypoint" Caption="_@M1880_" X="0" Y="40" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1216_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpFontMapTopology" Caption="_@M1881_" X="0" Y="60" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1217_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpFontInfopage1L" Caption="_@M1882_" X="0" Y="80" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1218_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpFontBottomBar" Caption="_@M1883_" X="0" Y="100" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1219_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpFontVisualGlide" Caption="_@M1888_" X="0" Y="120" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1266_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpUseTwoLines" Caption="_@M1885_" X="0" Y="140" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1292_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
    </WndFrame>
    <WndFrame Name="frmVarioAppearance" X="66" Y="0" Width="252" Height="212">
      <WndProperty Name="prpOverlayClock" Caption="_@M615_" X="0" Y="0" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H237_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpFinalGlideTerrain" Caption="_@M326_" X="0" Y="20" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H194_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpGlideBarMode" Caption="_@M324_" X="0" Y="40" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1254_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpZVVarioBar" Caption="_@M785_" X="0" Y="60" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H196_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpZVVarioVal" Caption="_@M1424_" X="0" Y="80" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1204_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpThermalBar" Caption="_@M712_" X="0" Y="100" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H197_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpTrackBar" Caption="_@M736_" X="0" Y="120" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H198_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpEnableFLARMMap" Caption="_@M983_" X="0" Y="140" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H199_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndButton Name="cmdSetOverlays" Caption="_@M195_" X="4" Y="161" Width="244" Height="26" Font="2" OnClickNotify="OnSetOverlaysClicked"/>
    </WndFrame>
    <WndFrame Name="frmTask" X="66" Y="0" Width="252" Height="212">
      <WndProperty Name="prpAutoAdvance" Caption="_@M111_" X="0" Y="0" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H200_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpTaskStartLine" Caption="_@M655_" X="0" Y="20" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H201_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpTaskStartRadius" Caption="_@M649_" X="0" Y="40" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H202_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.2f %s" EditFormat="%.2f" Min="0" Max="100" Step="0.01"/>
      </WndProperty>
      <WndProperty Name="prpTaskFAISector" Caption="_@M588_" X="0" Y="60" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H203_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpTaskSectorRadius" Caption="_@M586_" X="0" Y="80" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H204_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.2f %s" EditFormat="%.2f" Min="0" Max="100" Step="0.01"/>
      </WndProperty>
      <WndProperty Name="prpTaskFinishLine" Caption="_@M297_" X="0" Y="100" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H205_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpTaskFinishRadius" Caption="_@M295_" X="0" Y="120" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H206_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.2f %s" EditFormat="%.2f" Min="0" Max="100" Step="0.01"/>
      </WndProperty>
      <WndButton Name="cmdTaskRules" Caption="_@M690_" X="4" Y="141" Width="244" Height="26" Font="2" OnClickNotify="OnTaskRulesClicked"/>
    </WndFrame>
    <WndFrame Name="frmAlarms" X="66" Y="0" Width="252" Height="212">
      <WndProperty Name="prpAlarmMaxAltitude1" Caption="_@M1647_" X="0" Y="0" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1253_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Min="0" Max="30000" Step="1"/>
      </WndProperty>
      <WndProperty Name="prpAlarmMaxAltitude2" Caption="_@M1648_" X="0" Y="20" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1253_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Min="0" Max="30000" Step="1"/>
      </WndProperty>
      <WndProperty Name="prpAlarmMaxAltitude3" Caption="_@M1649_" X="0" Y="40" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1253_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Min="0" Max="30000" Step="1"/>
      </WndProperty>
      <WndProperty Name="prpAlarmTakeoffSafety" Caption="_@M1794_" X="0" Y="60" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1261_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Min="0" Max="500" Step="1"/>
      </WndProperty>
      <WndProperty Name="prpAlarmGearWarning" Caption="_@M1829_" X="0" Y="80" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1269_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s" OnDataAccess="OnGearWarningModeChange"/>
      </WndProperty>
      <WndProperty Name="prpAlarmGearAltitude" Caption="_@M1830_" X="0" Y="100" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1270_">
        <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Min="0" Max="5000" Step="1"/>
      </WndProperty>
      <WndProperty Name="prpSonarWarning" Caption="_@M1870_" X="0" Y="120" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1290_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
    </WndFrame>
    <WndFrame Name="frmInfoBoxCruise" X="66" Y="0" Width="252" Height="212">
      <WndProperty Name="prpInfoBoxCruise0" Caption="1" X="0" Y="0" Width="252" Height="19" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxCruise1" Caption="2" X="0" Y="20" Width="252" Height="19" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxCruise2" Caption="3" X="0" Y="40" Width="252" Height="19" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxCruise3" Caption="4" X="0" Y="60" Width="252" Height="19" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxCruise4" Caption="5" X="0" Y="80" Width="252" Height="19" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxCruise5" Caption="6" X="0" Y="100" Width="252" Height="19" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxCruise6" Caption="7" X="0" Y="120" Width="252" Height="19" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxCruise7" Caption="8" X="0" Y="140" Width="252" Height="19" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
    </WndFrame>
    <WndFrame Name="frmInfoBoxCircling" X="66" Y="0" Width="252" Height="212">
      <WndProperty Name="prpInfoBoxCircling0" Caption="1" X="0" Y="0" Width="252" Height="19" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxCircling1" Caption="2" X="0" Y="20" Width="252" Height="19" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxCircling2" Caption="3" X="0" Y="40" Width="252" Height="19" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxCircling3" Caption="4" X="0" Y="60" Width="252" Height="19" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxCircling4" Caption="5" X="0" Y="80" Width="252" Height="19" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxCircling5" Caption="6" X="0" Y="100" Width="252" Height="19" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxCircling6" Caption="7" X="0" Y="120" Width="252" Height="19" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxCircling7" Caption="8" X="0" Y="140" Width="252" Height="19" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
    </WndFrame>
    <WndFrame Name="frmInfoBoxFinalGlide" X="66" Y="0" Width="252" Height="212">
      <WndProperty Name="prpInfoBoxFinalGlide0" Caption="1" X="0" Y="0" Width="252" Height="19" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxFinalGlide1" Caption="2" X="0" Y="20" Width="252" Height="19" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxFinalGlide2" Caption="3" X="0" Y="40" Width="252" Height="19" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxFinalGlide3" Caption="4" X="0" Y="60" Width="252" Height="19" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxFinalGlide4" Caption="5" X="0" Y="80" Width="252" Height="19" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxFinalGlide5" Caption="6" X="0" Y="100" Width="252" Height="19" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxFinalGlide6" Caption="7" X="0" Y="120" Width="252" Height="19" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxFinalGlide7" Caption="8" X="0" Y="140" Width="252" Height="19" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
    </WndFrame>
    <WndFrame Name="frmInfoBoxAuxiliary" X="66" Y="0" Width="252" Height="212">
      <WndProperty Name="prpInfoBoxAux0" Caption="1" X="0" Y="0" Width="252" Height="19" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxAux1" Caption="2" X="0" Y="20" Width="252" Height="19" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxAux2" Caption="3" X="0" Y="40" Width="252" Height="19" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxAux3" Caption="4" X="0" Y="60" Width="252" Height="19" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxAux4" Caption="5" X="0" Y="80" Width="252" Height="19" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxAux5" Caption="6" X="0" Y="100" Width="252" Height="19" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxAux6" Caption="7" X="0" Y="120" Width="252" Height="19" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpInfoBoxAux7" Caption="8" X="0" Y="140" Width="252" Height="19" CaptionWidth="24" Font="1" OnHelp="OnInfoBoxHelp">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
    </WndFrame>
    <WndFrame Name="frmLogger" X="66" Y="0" Width="252" Height="212">
      <WndProperty Name="prpLoggerShortName" Caption="_@M611_" X="0" Y="0" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H207_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpDisableAutoLogger" Caption="_@M113_" X="0" Y="20" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H208_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
    </WndFrame>
    <WndFrame Name="frmWaypointEdit" X="66" Y="0" Width="252" Height="212">
      <WndButton Name="cmdWaypointNew" Caption="_@M459_" X="4" Y="1" Width="244" Height="26" Font="2" OnClickNotify="OnWaypointNewClicked"/>
      <WndButton Name="cmdWaypointEdit" Caption="_@M252_" X="4" Y="29" Width="244" Height="26" Font="2" OnClickNotify="OnWaypointEditClicked"/>
      <WndButton Name="cmdWaypointSave" Caption="_@M583_" X="4" Y="57" Width="244" Height="26" Font="2" OnClickNotify="OnWaypointSaveClicked"/>
      <WndButton Name="cmdWaypointDelete" Caption="_@M230_" X="4" Y="85" Width="244" Height="26" Font="2" OnClickNotify="OnWaypointDeleteClicked"/>
    </WndFrame>
    <WndFrame Name="frmSpecials1" X="66" Y="0" Width="252" Height="212">
      <WndProperty Name="prpSaveRuntime" Caption="_@M2305_" X="0" Y="0" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H239_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpSetSystemTimeFromGPS" Caption="_@M766_" X="0" Y="20" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H210_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpAutoBacklight" Caption="_@M106_" X="0" Y="40" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H211_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpAutoSoundVolume" Caption="_@M110_" X="0" Y="60" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H212_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpAndroidScreenOrientation" Caption="_@M2330_" X="0" Y="80" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1297_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpFontRenderer" Caption="_@M954_" X="0" Y="100" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1203_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpEngineeringMenu" Caption="_@M260_" X="0" Y="120" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H213_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
    </WndFrame>
    <WndFrame Name="frmSpecials2" X="66" Y="0" Width="252" Height="212">
      <WndProperty Name="prpPGClimbZoom" Caption="_@M170_" X="0" Y="0" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H214_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpPGCruiseZoom" Caption="_@M202_" X="0" Y="20" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H215_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpPGAutoZoomThreshold" Caption="_@M1697_" X="0" Y="40" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1213_">
        <DataField DataType="double" DisplayFormat="%.1f %s" EditFormat="%.1f" Min="1" Max="20" Step="0.5"/>
      </WndProperty>
      <WndProperty Name="prpUseUngestures" Caption="_@M1792_" X="0" Y="60" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1260_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpPGOptimizeRoute" Caption="_@M1686_" X="0" Y="80" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1299_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
    </WndFrame>
    <WndFrame Name="frmEngineering1" X="66" Y="0" Width="252" Height="212">
      <WndProperty Name="prpDebounceTimeout" Caption="_@M220_" X="0" Y="0" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H221_">
        <DataField DataType="double" DisplayFormat="%.0f ms" EditFormat="%.0f" Min="0" Max="1000" Step="25"/>
      </WndProperty>
      <WndProperty Name="prpInputFile" Caption="_@M268_" X="0" Y="20" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H222_">
        <DataField DataType="filereader" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpCheckSum" Caption="_@M449_" X="0" Y="40" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H161_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpIphoneGestures" Caption="_@M346_" X="0" Y="60" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H180_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpGPSAltitudeOffset" Caption="_@M318_" X="0" Y="80" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H159_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Min="-1000" Max="1000" Step="1"/>
      </WndProperty>
    </WndFrame>
  </WndForm>
</PMML>
)";

// The pilot's page in portrait, 240 x 320: a single frame and a close button, with no page-turning
// buttons. The close, name and tracker buttons carry no OnClickNotify, so the form ties no handler
// to them and code must attach one through their names. Positions inside frmPilot count from the
// frame's corner. Property rows are 23 high and start 24 apart (28, 52, 76); the buttons follow
// from 101, 28 apart, and the last ends at 185 + 26 = 211, inside the frame's 262. The text must
// begin directly after the opening parenthesis, because an XML declaration may have nothing before
// it, not even a line break.
inline constexpr char form_672[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmConfiguration" Type="Dialog" Caption="_@M195_" X="0" Y="0" Width="240" Height="320" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndButton Name="cmdClose" Caption="_@M186_" X="190" Y="264" Width="45" Height="28" Font="2"/>
    <WndFrame Name="frmPilot" X="2" Y="0" Width="236" Height="262">
      <WndButton Name="cmdPilotName" Caption="_@M525_" X="4" Y="1" Width="228" Height="26" Font="2"/>
      <WndProperty Name="prpLiveTrackerInterval" Caption="_@M1779_" X="0" Y="28" Width="236" Height="23" CaptionWidth="118" Font="1" Help="_@H1258_">
        <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Min="0" Max="60" Step="1"/>
      </WndProperty>
      <WndProperty Name="prpLiveTrackerRadar_config" Caption="_@M2322_" X="0" Y="52" Width="236" Height="23" CaptionWidth="118" Font="1" Help="_@H1295_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpLiveTrackerStart_config" Caption="_@M2333_" X="0" Y="76" Width="236" Height="23" CaptionWidth="118" Font="1" Help="_@H1298_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s" OnDataAccess="OnLiveTrackerStartConfig"/>
      </WndProperty>
      <WndButton Name="cmdLiveTrackersrv" Caption="_@M1782_" X="4" Y="101" Width="228" Height="26" Font="2"/>
      <WndButton Name="cmdLiveTrackerport" Caption="Port" X="4" Y="129" Width="228" Height="26" Font="2"/>
      <WndButton Name="cmdLiveTrackerusr" Caption="_@M1780_" X="4" Y="157" Width="228" Height="26" Font="2"/>
      <WndButton Name="cmdLiveTrackerpwd" Caption="_@M1781_" X="4" Y="185" Width="228" Height="26" Font="2"/>
    </WndFrame>
  </WndForm>
</PMML>
)";

// The pilot's page in landscape, 320 x 240, with the same control names as form_672, so one piece
// of dialog code can serve both; a control renamed or added in one form has to change in the other
// too. The close button keeps its place at the foot of the left column, which ends at 2 + 62 = 64,
// and the frame starts at 66. Tracker buttons stand two abreast: 4 + 118 = 122, a gap of 8, then
// 130 + 118 = 248 of the frame's 252. The interval's DisplayFormat takes a text after the number,
// while its EditFormat takes the number alone.
inline constexpr char form_673[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmConfiguration" Type="Dialog" Caption="_@M195_" X="0" Y="0" Width="320" Height="240" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="170" Width="62" Height="40" Font="2"/>
    <WndFrame Name="frmPilot" X="66" Y="0" Width="252" Height="212">
      <WndButton Name="cmdPilotName" Caption="_@M525_" X="4" Y="1" Width="118" Height="26" Font="2"/>
      <WndProperty Name="prpLiveTrackerInterval" Caption="_@M1779_" X="0" Y="28" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1258_">
        <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Min="0" Max="60" Step="1"/>
      </WndProperty>
      <WndProperty Name="prpLiveTrackerRadar_config" Caption="_@M2322_" X="0" Y="48" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1295_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpLiveTrackerStart_config" Caption="_@M2333_" X="0" Y="68" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1298_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s" OnDataAccess="OnLiveTrackerStartConfig"/>
      </WndProperty>
      <WndButton Name="cmdLiveTrackersrv" Caption="_@M1782_" X="4" Y="89" Width="118" Height="26" Font="2"/>
      <WndButton Name="cmdLiveTrackerport" Caption="Port" X="130" Y="89" Width="118" Height="26" Font="2"/>
      <WndButton Name="cmdLiveTrackerusr" Caption="_@M1780_" X="4" Y="117" Width="118" Height="26" Font="2"/>
      <WndButton Name="cmdLiveTrackerpwd" Caption="_@M1781_" X="130" Y="117" Width="118" Height="26" Font="2"/>
    </WndFrame>
  </WndForm>
</PMML>
)";

// The aircraft's page in portrait, 240 x 320. The rows start 24 apart, closer than the 26 of
// form_668, since six properties and four stacked buttons must fit in 262: the rows end at 6 x 24
// = 144, the buttons start at 145, 173, 201 and 229, and the last ends at 255. With 26 it would
// end at 267, past the frame. Only prpPolarFile names a data handler, OnPolarFileData, so whoever
// loads the form has to supply a handler of that name. The four buttons and the close button name
// none, and need theirs attached in code.
inline constexpr char form_670[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmConfiguration" Type="Dialog" Caption="_@M195_" X="0" Y="0" Width="240" Height="320" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndButton Name="cmdClose" Caption="_@M186_" X="190" Y="264" Width="45" Height="28" Font="2"/>
    <WndFrame Name="frmPolar" X="2" Y="0" Width="236" Height="262">
      <WndProperty Name="prpAircraftCategory" Caption="_@M164_" X="0" Y="0" Width="236" Height="23" CaptionWidth="118" Font="1" Help="_@H1205_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpPolarFile" Caption="_@M751_" X="0" Y="24" Width="236" Height="23" CaptionWidth="118" Font="1" Help="_@H1208_">
        <DataField DataType="filereader" DisplayFormat="%s" EditFormat="%s" OnDataAccess="OnPolarFileData"/>
      </WndProperty>
      <WndProperty Name="prpMaxManoeuveringSpeed" Caption="_@M1744_" X="0" Y="48" Width="236" Height="23" CaptionWidth="118" Font="1" Help="_@H150_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Min="30" Max="300" Step="1"/>
      </WndProperty>
      <WndProperty Name="prpHandicap" Caption="_@M334_" X="0" Y="72" Width="236" Height="23" CaptionWidth="118" Font="1" Help="_@H151_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f " EditFormat="%.0f" Min="50" Max="150" Step="1"/>
      </WndProperty>
      <WndProperty Name="prpBallastSecsToEmpty" Caption="_@M246_" X="0" Y="96" Width="236" Height="23" CaptionWidth="118" Font="1" Help="_@H152_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f s" EditFormat="%.0f" Min="10" Max="900" Step="1"/>
      </WndProperty>
      <WndProperty Name="prpGliderSymbol" Caption="_@M2316_" X="0" Y="120" Width="236" Height="23" CaptionWidth="118" Font="1" Help="_@H1294_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndButton Name="cmdAircraftType" Caption="_@M60_" X="4" Y="145" Width="228" Height="26" Font="2"/>
      <WndButton Name="cmdAircraftRego" Caption="_@M56_" X="4" Y="173" Width="228" Height="26" Font="2"/>
      <WndButton Name="cmdCompetitionClass" Caption="_@M937_" X="4" Y="201" Width="228" Height="26" Font="2"/>
      <WndButton Name="cmdCompetitionID" Caption="_@M939_" X="4" Y="229" Width="228" Height="26" Font="2"/>
    </WndFrame>
  </WndForm>
</PMML>
)";

// The aircraft's page in landscape, 320 x 240, with the control names, handler and value ranges of
// form_670. The frame is only 212 high, so the four buttons stand in two rows of two: the six
// properties take 6 x 20 = 120, and the button rows start at 121 and 149, ending at 175. Stacked
// singly, 28 apart, the fourth would start at 205 and end at 231, below the frame. Min and Max
// apply to the number as shown, so for prpMaxManoeuveringSpeed, whose display adds a text after
// the number, 30 to 300 is counted in the displayed unit.
inline constexpr char form_671[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmConfiguration" Type="Dialog" Caption="_@M195_" X="0" Y="0" Width="320" Height="240" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="170" Width="62" Height="40" Font="2"/>
    <WndFrame Name="frmPolar" X="66" Y="0" Width="252" Height="212">
      <WndProperty Name="prpAircraftCategory" Caption="_@M164_" X="0" Y="0" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1205_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpPolarFile" Caption="_@M751_" X="0" Y="20" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1208_">
        <DataField DataType="filereader" DisplayFormat="%s" EditFormat="%s" OnDataAccess="OnPolarFileData"/>
      </WndProperty>
      <WndProperty Name="prpMaxManoeuveringSpeed" Caption="_@M1744_" X="0" Y="40" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H150_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Min="30" Max="300" Step="1"/>
      </WndProperty>
      <WndProperty Name="prpHandicap" Caption="_@M334_" X="0" Y="60" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H151_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f " EditFormat="%.0f" Min="50" Max="150" Step="1"/>
      </WndProperty>
      <WndProperty Name="prpBallastSecsToEmpty" Caption="_@M126_" X="0" Y="80" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H152_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f s" EditFormat="%.0f" Min="10" Max="900" Step="1"/>
      </WndProperty>
      <WndProperty Name="prpGliderSymbol" Caption="_@M2316_" X="0" Y="100" Width="252" Height="19" CaptionWidth="136" Font="1" Help="_@H1294_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndButton Name="cmdAircraftType" Caption="_@M60_" X="4" Y="121" Width="118" Height="26" Font="2"/>
      <WndButton Name="cmdAircraftRego" Caption="_@M56_" X="130" Y="121" Width="118" Height="26" Font="2"/>
      <WndButton Name="cmdCompetitionClass" Caption="_@M937_" X="4" Y="149" Width="118" Height="26" Font="2"/>
      <WndButton Name="cmdCompetitionID" Caption="_@M939_" X="130" Y="149" Width="118" Height="26" Font="2"/>
    </WndFrame>
  </WndForm>
</PMML>
)";

// The device's page in portrait, 240 x 320. Six lettered buttons share one set of port fields, so
// the fields must be refilled, and edits to them kept, when another letter is chosen. Speed and
// bits lie exactly over IP address and IP port (Y 92 and 115), so one pair has to be hidden
// whenever the other shows. frmCommName holds a 23-high strip above its first row and six row
// places, ending at 160 of 161; the three properties below it belong to frmComm instead. Ten
// places of 23 make 230, which fits frmComm's 232, while 24 would need 240. IP ports start at 1,
// leaving out 0.
inline constexpr char form_674[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmConfiguration" Type="Dialog" Caption="_@M195_" X="0" Y="0" Width="240" Height="320" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndButton Name="cmdA" Caption="A" X="2" Y="0" Width="37" Height="28" Font="2" OnClickNotify="OnA"/>
    <WndButton Name="cmdB" Caption="B" X="41" Y="0" Width="37" Height="28" Font="2" OnClickNotify="OnB"/>
    <WndButton Name="cmdC" Caption="C" X="80" Y="0" Width="37" Height="28" Font="2" OnClickNotify="OnC"/>
    <WndButton Name="cmdD" Caption="D" X="119" Y="0" Width="37" Height="28" Font="2" OnClickNotify="OnD"/>
    <WndButton Name="cmdE" Caption="E" X="158" Y="0" Width="37" Height="28" Font="2" OnClickNotify="OnE"/>
    <WndButton Name="cmdF" Caption="F" X="197" Y="0" Width="37" Height="28" Font="2" OnClickNotify="OnF"/>
    <WndButton Name="cmdTerminal" Caption="_@M1871_" X="2" Y="264" Width="77" Height="28" Font="2" OnClickNotify="OnTerminalClicked"/>
    <WndButton Name="cmdBth" Caption="Bluetooth" X="81" Y="264" Width="77" Height="28" Font="2" OnClickNotify="OnBthDevice"/>
    <WndButton Name="cmdClose" Caption="_@M186_" X="160" Y="264" Width="77" Height="28" Font="2"/>
    <WndFrame Name="frmComm" X="2" Y="30" Width="236" Height="232">
      <WndFrame Name="frmCommName" Caption="_@M232_" X="0" Y="0" Width="236" Height="161">
        <WndProperty Name="prpComDevice1" Caption="_@M450_" X="0" Y="23" Width="236" Height="22" CaptionWidth="118" Font="1" Help="_@H153_">
          <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s" OnDataAccess="OnDeviceAData"/>
        </WndProperty>
        <WndProperty Name="prpComPort1" Caption="_@M530_" X="0" Y="46" Width="236" Height="22" CaptionWidth="118" Font="1" Help="_@H154_">
          <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s" OnDataAccess="OnComPort1Data"/>
        </WndProperty>
        <WndProperty Name="prpExtSound1" Caption="_@M2250_" X="0" Y="69" Width="236" Height="22" CaptionWidth="118" Font="1" Help="_@H240_">
          <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
        </WndProperty>
        <WndProperty Name="prpComSpeed1" Caption="_@M135_" X="0" Y="92" Width="236" Height="22" CaptionWidth="118" Font="1" Help="_@H155_">
          <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
        </WndProperty>
        <WndProperty Name="prpComBit1" Caption=" " X="0" Y="115" Width="236" Height="22" CaptionWidth="118" Font="1" Help="_@H156_">
          <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
        </WndProperty>
        <WndProperty Name="prpComIpAddr1" Caption="IP" X="0" Y="92" Width="236" Height="22" CaptionWidth="118" Font="1" Keyboard="1">
          <DataField DataType="string" DisplayFormat="%s" EditFormat="%s"/>
        </WndProperty>
        <WndProperty Name="prpComIpPort1" Caption="Port" X="0" Y="115" Width="236" Height="22" CaptionWidth="118" Font="1" Keyboard="1">
          <DataField DataType="integer" DisplayFormat="%d" EditFormat="%d" Min="1" Max="65535" Step="1"/>
        </WndProperty>
        <WndProperty Name="prpStatus" Caption="_@M660_" X="0" Y="138" Width="236" Height="22" CaptionWidth="118" Font="1" ReadOnly="1"/>
      </WndFrame>
      <WndProperty Name="prpUseGeoidSeparation" Caption="_@M322_" X="0" Y="161" Width="236" Height="22" CaptionWidth="118" Font="1" Help="_@H158_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpPollingMode" Caption="_@M596_" X="0" Y="184" Width="236" Height="22" CaptionWidth="118" Font="1" Help="_@H160_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpAppInfoBoxModel" Caption="_@M234_" X="0" Y="207" Width="236" Height="22" CaptionWidth="118" Font="1" Help="_@H209_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
    </WndFrame>
  </WndForm>
</PMML>
)";

// The device's page in landscape, 320 x 240, with the names and handlers of form_674. The lettered
// buttons run along the top, 53 apart: 2 + 5 x 53 = 267, ending at 318. The frame therefore starts
// at 30 and has only 182 of height, so places are 18 high: ten make 180, while 19 would need 190.
// The serial and IP pairs again share their places, here Y 72 and 90, and only one pair may be
// visible at a time. Moving one of these rows means moving its partner as well, or a gap or an
// overlap appears when the port type changes.
inline constexpr char form_675[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmConfiguration" Type="Dialog" Caption="_@M195_" X="0" Y="0" Width="320" Height="240" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndButton Name="cmdA" Caption="A" X="2" Y="0" Width="51" Height="28" Font="2" OnClickNotify="OnA"/>
    <WndButton Name="cmdB" Caption="B" X="55" Y="0" Width="51" Height="28" Font="2" OnClickNotify="OnB"/>
    <WndButton Name="cmdC" Caption="C" X="108" Y="0" Width="51" Height="28" Font="2" OnClickNotify="OnC"/>
    <WndButton Name="cmdD" Caption="D" X="161" Y="0" Width="51" Height="28" Font="2" OnClickNotify="OnD"/>
    <WndButton Name="cmdE" Caption="E" X="214" Y="0" Width="51" Height="28" Font="2" OnClickNotify="OnE"/>
    <WndButton Name="cmdF" Caption="F" X="267" Y="0" Width="51" Height="28" Font="2" OnClickNotify="OnF"/>
    <WndButton Name="cmdTerminal" Caption="_@M1871_" X="2" Y="86" Width="62" Height="40" Font="2" OnClickNotify="OnTerminalClicked"/>
    <WndButton Name="cmdBth" Caption="Bluetooth" X="2" Y="128" Width="62" Height="40" Font="2" OnClickNotify="OnBthDevice"/>
    <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="170" Width="62" Height="40" Font="2"/>
    <WndFrame Name="frmComm" X="66" Y="30" Width="252" Height="182">
      <WndFrame Name="frmCommName" Caption="_@M232_" X="0" Y="0" Width="252" Height="126">
        <WndProperty Name="prpComDevice1" Caption="_@M450_" X="0" Y="18" Width="252" Height="17" CaptionWidth="136" Font="1" Help="_@H153_">
          <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s" OnDataAccess="OnDeviceAData"/>
        </WndProperty>
        <WndProperty Name="prpComPort1" Caption="_@M530_" X="0" Y="36" Width="252" Height="17" CaptionWidth="136" Font="1" Help="_@H154_">
          <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s" OnDataAccess="OnComPort1Data"/>
        </WndProperty>
        <WndProperty Name="prpExtSound1" Caption="_@M2250_" X="0" Y="54" Width="252" Height="17" CaptionWidth="136" Font="1" Help="_@H240_">
          <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
        </WndProperty>
        <WndProperty Name="prpComSpeed1" Caption="_@M135_" X="0" Y="72" Width="252" Height="17" CaptionWidth="136" Font="1" Help="_@H155_">
          <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
        </WndProperty>
        <WndProperty Name="prpComBit1" Caption=" " X="0" Y="90" Width="252" Height="17" CaptionWidth="136" Font="1" Help="_@H156_">
          <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
        </WndProperty>
        <WndProperty Name="prpComIpAddr1" Caption="IP" X="0" Y="72" Width="252" Height="17" CaptionWidth="136" Font="1" Keyboard="1">
          <DataField DataType="string" DisplayFormat="%s" EditFormat="%s"/>
        </WndProperty>
        <WndProperty Name="prpComIpPort1" Caption="Port" X="0" Y="90" Width="252" Height="17" CaptionWidth="136" Font="1" Keyboard="1">
          <DataField DataType="integer" DisplayFormat="%d" EditFormat="%d" Min="1" Max="65535" Step="1"/>
        </WndProperty>
        <WndProperty Name="prpStatus" Caption="_@M660_" X="0" Y="108" Width="252" Height="17" CaptionWidth="136" Font="1" ReadOnly="1"/>
      </WndFrame>
      <WndProperty Name="prpUseGeoidSeparation" Caption="_@M322_" X="0" Y="126" Width="252" Height="17" CaptionWidth="136" Font="1" Help="_@H158_">
        <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpPollingMode" Caption="_@M596_" X="0" Y="144" Width="252" Height="17" CaptionWidth="136" Font="1" Help="_@H160_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
      <WndProperty Name="prpAppInfoBoxModel" Caption="_@M234_" X="0" Y="162" Width="252" Height="17" CaptionWidth="136" Font="1" Help="_@H209_">
        <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
      </WndProperty>
    </WndFrame>
  </WndForm>
</PMML>
)";
