// The wind entered by hand, the automatic wind mode and the trail drift.
#pragma once

// One layout for both orientations, a 240 x 200 popup.
inline constexpr char form_626[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmWindSettingRegular" Type="Dialog" Caption="_@M818_" X="0" Y="0" Width="240" Height="200" Popup="1" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndProperty Name="prpSpeed" Caption="_@M627_" X="2" Y="2" Width="236" Height="30" CaptionWidth="110" Font="1" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Min="0" Max="200" Step="1" OnDataAccess="OnWindSpeedData"/>
    </WndProperty>
    <WndProperty Name="prpDirection" Caption="_@M237_" X="2" Y="34" Width="236" Height="30" CaptionWidth="110" Font="1" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0f°" EditFormat="%.0f" Min="0" Max="359" Step="1" OnDataAccess="OnWindDirectionData"/>
    </WndProperty>
    <WndProperty Name="prpAutoWind" Caption="_@M114_" X="2" Y="66" Width="236" Height="30" CaptionWidth="110" Font="1">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpTrailDrift" Caption="_@M739_" X="2" Y="98" Width="236" Height="30" CaptionWidth="110" Font="1">
      <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndButton Name="cmdCancel" Caption="_@M161_" X="2" Y="134" Width="116" Height="40" Font="2" OnClickNotify="OnCancelClicked"/>
    <WndButton Name="cmdClose" Caption="_@M583_" X="122" Y="134" Width="116" Height="40" Font="2" OnClickNotify="OnCloseClicked"/>
  </WndForm>
</PMML>
)";
