// The team code popup: own and mate's code, the mate's range and bearings.
#pragma once

// Holds the popup's layout as one XML string in which the fields are read-only, so the only
// controls a user can press are the two buttons at the bottom.
inline constexpr char form_639[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmTeamCode" Type="Dialog" Caption="_@M700_" X="0" Y="20" Width="240" Height="200" Popup="1" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndProperty Name="prpOwnCode" Caption="_@M828_" X="2" Y="2" Width="236" Height="26" CaptionWidth="120" ReadOnly="1" Font="2">
      <DataField DataType="string"/>
    </WndProperty>
    <WndProperty Name="prpMateCode" Caption="_@M309_" X="2" Y="30" Width="236" Height="26" CaptionWidth="120" ReadOnly="1" Font="2">
      <DataField DataType="string"/>
    </WndProperty>
    <WndProperty Name="prpRange" Caption="_@M244_" X="2" Y="58" Width="236" Height="26" CaptionWidth="120" ReadOnly="1" Font="2">
      <DataField DataType="double" DisplayFormat="%.1f %s" EditFormat="%.1f" Min="0" Max="100000" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpBearing" Caption="_@M137_" X="2" Y="86" Width="236" Height="26" CaptionWidth="120" ReadOnly="1" Font="2">
      <DataField DataType="double" DisplayFormat="%.0f°" EditFormat="%.0f" Min="0" Max="360" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpRelBearing" Caption="_@M547_" X="2" Y="114" Width="236" Height="26" CaptionWidth="120" ReadOnly="1" Font="2"/>
    <WndButton Name="cmdSetCode" Caption="_@M599_" X="2" Y="143" Width="116" Height="34" Font="2"/>
    <WndButton Name="cmdClose" Caption="_@M186_" X="121" Y="143" Width="116" Height="34" Font="2" OnClickNotify="OnCloseClicked"/>
  </WndForm>
</PMML>
)";
