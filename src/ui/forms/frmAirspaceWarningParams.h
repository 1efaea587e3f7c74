// The airspace warning settings: look-ahead, acknowledgement and repeat
// times, the vertical margin and the warning dialog's time-out.
#pragma once

// Both orientations.
inline constexpr char form_667[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmAirspaceWarningParams" Type="Dialog" Caption="_@M1275_" X="0" Y="0" Width="240" Height="240" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndProperty Name="prpAirspaceWarnings" Caption="_@M792_" X="2" Y="2" Width="-2" Height="23" CaptionWidth="150" Font="2" Help="_@H111_">
      <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s" OnDataAccess="OnWarningsClicked"/>
    </WndProperty>
    <WndProperty Name="prpWarningMapLabels" Caption="_@M1281_" X="2" Y="26" Width="-2" Height="23" CaptionWidth="150" Font="2" Help="_@H1212_">
      <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpWarningTime" Caption="_@M790_" X="2" Y="50" Width="-2" Height="23" CaptionWidth="150" Font="2" Help="_@H112_" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0f s" EditFormat="%.0f" Min="10" Max="1000" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpAcknowledgementTime" Caption="_@M52_" X="2" Y="74" Width="-2" Height="23" CaptionWidth="150" Font="2" Help="_@H1252_" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0f min" EditFormat="%.0f" Min="1" Max="720" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpWarningMessageRepeatTime" Caption="_@M1277_" X="2" Y="98" Width="-2" Height="23" CaptionWidth="150" Font="2" Help="_@H1209_">
      <DataField DataType="double" DisplayFormat="%.0f min" EditFormat="%.0f" Min="2" Max="60" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpAckAllSame" Caption="_@M1823_" X="2" Y="122" Width="-2" Height="23" CaptionWidth="150" Font="2" Help="_@H1264_">
      <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpWarningVerticalMargin" Caption="_@M1278_" X="2" Y="146" Width="-2" Height="23" CaptionWidth="150" Font="2" Help="_@H1210_" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Min="10" Max="1000" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpWarningDlgTimeout" Caption="_@M1279_" X="2" Y="170" Width="-2" Height="23" CaptionWidth="150" Font="2" Help="_@H1211_">
      <DataField DataType="double" DisplayFormat="%.0f s" EditFormat="%.0f" Min="5" Max="60" Step="1"/>
    </WndProperty>
    <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="196" Width="-2" Height="28" Font="2" Tag="0" OnClickNotify="OnCloseClicked"/>
  </WndForm>
</PMML>
)";
