// The basic flight settings: ballast, wing loading, bugs, QNH and the
// altitude it gives, the forecast ground temperature; dump buttons.
#pragma once

// Portrait, a 240 x 280 popup.
inline constexpr char form_607[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmBasicSettingRegular" Type="Dialog" Caption="_@M129_" X="0" Y="0" Width="240" Height="280" Popup="1" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndProperty Name="prpBallastPercent" Caption="_@M125_" X="2" Y="1" Width="236" Height="28" CaptionWidth="110" Font="1">
      <DataField DataType="double" DisplayFormat="%.0f%%" EditFormat="%.0f" Min="0" Max="100" Step="5" OnDataAccess="OnBallastData"/>
    </WndProperty>
    <WndProperty Name="prpBallastLitres" Caption="_@M788_" X="2" Y="31" Width="236" Height="28" CaptionWidth="110" Font="1" ReadOnly="1">
      <DataField DataType="double" DisplayFormat="%.0f L" EditFormat="%.0f" Min="0" Max="1000" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpWingLoading" Caption="_@M821_" X="2" Y="61" Width="236" Height="28" CaptionWidth="110" Font="1">
      <DataField DataType="double" DisplayFormat="%.0f kg/m2" EditFormat="%1.0f" Min="5" Max="100" Step="1" OnDataAccess="OnWingLoadingData"/>
    </WndProperty>
    <WndProperty Name="prpBugs" Caption="_@M253_" X="2" Y="91" Width="236" Height="28" CaptionWidth="110" Font="1">
      <DataField DataType="double" DisplayFormat="%.0f%%" EditFormat="%.0f" Min="50" Max="100" Step="1" OnDataAccess="OnBugsData"/>
    </WndProperty>
    <WndProperty Name="prpQNH" Caption="QNH " X="2" Y="121" Width="236" Height="28" CaptionWidth="110" Font="1" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.2f" EditFormat="%.2f" Min="1" Max="1300" Step="0.01" OnDataAccess="OnQnhData"/>
    </WndProperty>
    <WndProperty Name="prpAltitude" Caption="_@M88_" X="2" Y="151" Width="236" Height="28" CaptionWidth="110" Font="1" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Step="1" OnDataAccess="OnAltitudeData"/>
    </WndProperty>
    <WndProperty Name="prpTemperature" Caption="_@M428_" X="2" Y="181" Width="236" Height="28" CaptionWidth="110" Font="1">
      <DataField DataType="double" DisplayFormat="%.0f°" EditFormat="%.0f" Min="0" Max="50" Step="1" OnDataAccess="OnTempData"/>
    </WndProperty>
    <WndButton Name="buttonClose" Caption="_@M583_" X="2" Y="213" Width="116" Height="40" Font="2" OnClickNotify="OnCloseClicked"/>
    <WndButton Name="buttonDumpBallast" Caption="_@M212_" X="122" Y="213" Width="116" Height="40" Font="2" OnClickNotify="OnBallastDump"/>
    <WndButton Name="buttonStopDump" Caption="_@M573_" X="122" Y="213" Width="116" Height="40" Font="2" OnClickNotify="OnBallastDump"/>
  </WndForm>
</PMML>
)";

// Landscape, a 320 x 220 popup.
inline constexpr char form_608[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmBasicSettingRegular" Type="Dialog" Caption="_@M129_" X="0" Y="0" Width="320" Height="220" Popup="1" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndProperty Name="prpBallastPercent" Caption="_@M125_" X="2" Y="1" Width="216" Height="25" CaptionWidth="110" Font="1">
      <DataField DataType="double" DisplayFormat="%.0f%%" EditFormat="%.0f" Min="0" Max="100" Step="5" OnDataAccess="OnBallastData"/>
    </WndProperty>
    <WndProperty Name="prpBallastLitres" Caption="_@M788_" X="2" Y="28" Width="216" Height="25" CaptionWidth="110" Font="1" ReadOnly="1">
      <DataField DataType="double" DisplayFormat="%.0f L" EditFormat="%.0f" Min="0" Max="1000" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpWingLoading" Caption="_@M821_" X="2" Y="55" Width="216" Height="25" CaptionWidth="110" Font="1">
      <DataField DataType="double" DisplayFormat="%.0f kg/m2" EditFormat="%1.0f" Min="5" Max="100" Step="1" OnDataAccess="OnWingLoadingData"/>
    </WndProperty>
    <WndProperty Name="prpBugs" Caption="_@M253_" X="2" Y="82" Width="216" Height="25" CaptionWidth="110" Font="1">
      <DataField DataType="double" DisplayFormat="%.0f%%" EditFormat="%.0f" Min="50" Max="100" Step="1" OnDataAccess="OnBugsData"/>
    </WndProperty>
    <WndProperty Name="prpQNH" Caption="QNH " X="2" Y="109" Width="216" Height="25" CaptionWidth="110" Font="1" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.2f" EditFormat="%.2f" Min="1" Max="1300" Step="0.01" OnDataAccess="OnQnhData"/>
    </WndProperty>
    <WndProperty Name="prpAltitude" Caption="_@M88_" X="2" Y="136" Width="216" Height="25" CaptionWidth="110" Font="1" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Step="1" OnDataAccess="OnAltitudeData"/>
    </WndProperty>
    <WndProperty Name="prpTemperature" Caption="_@M428_" X="2" Y="163" Width="216" Height="25" CaptionWidth="110" Font="1">
      <DataField DataType="double" DisplayFormat="%.0f°" EditFormat="%.0f" Min="0" Max="50" Step="1" OnDataAccess="OnTempData"/>
    </WndProperty>
    <WndButton Name="buttonClose" Caption="_@M583_" X="222" Y="2" Width="96" Height="40" Font="2" OnClickNotify="OnCloseClicked"/>
    <WndButton Name="buttonDumpBallast" Caption="_@M212_" X="222" Y="46" Width="96" Height="40" Font="2" OnClickNotify="OnBallastDump"/>
    <WndButton Name="buttonStopDump" Caption="_@M573_" X="222" Y="46" Width="96" Height="40" Font="2" OnClickNotify="OnBallastDump"/>
  </WndForm>
</PMML>
)";
