// The status dialog: six pages of read-only values and the page buttons.
#pragma once

// One layout for both orientations, a 240 x 240 popup.
inline constexpr char form_618[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmStatus" Type="Dialog" Caption="_@M660_" X="0" Y="0" Width="240" Height="240" Popup="1" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndFrame Name="frmStatusFlight" X="0" Y="0" Width="240" Height="180">
      <WndProperty Name="prpCoordinate" Caption="_@M2133_" X="2" Y="1" Width="236" Height="22" CaptionWidth="100" Font="1" ReadOnly="1"/>
      <WndProperty Name="prpAltitude" Caption="_@M89_" X="2" Y="23" Width="236" Height="22" CaptionWidth="100" Font="1" ReadOnly="1"/>
      <WndProperty Name="prpMaxHeightGain" Caption="_@M429_" X="2" Y="45" Width="236" Height="22" CaptionWidth="100" Font="1" ReadOnly="1"/>
      <WndProperty Name="prpNear" Caption="_@M456_" X="2" Y="67" Width="236" Height="22" CaptionWidth="100" Font="1" ReadOnly="1"/>
      <WndProperty Name="prpBearing" Caption="_@M138_" X="2" Y="89" Width="236" Height="22" CaptionWidth="100" Font="1" ReadOnly="1"/>
      <WndProperty Name="prpDistance" Caption="_@M245_" X="2" Y="111" Width="236" Height="22" CaptionWidth="100" Font="1" ReadOnly="1"/>
    </WndFrame>
    <WndFrame Name="frmStatusSystem" X="0" Y="0" Width="240" Height="180">
      <WndProperty Name="prpGPS" Caption="_@M319_" X="2" Y="1" Width="236" Height="22" CaptionWidth="100" Font="1" ReadOnly="1"/>
      <WndProperty Name="prpNumSat" Caption="_@M578_" X="2" Y="23" Width="236" Height="22" CaptionWidth="100" Font="1" ReadOnly="1"/>
      <WndProperty Name="prpVario" Caption="_@M784_" X="2" Y="45" Width="236" Height="22" CaptionWidth="100" Font="1" ReadOnly="1"/>
      <WndProperty Name="prpFLARM" Caption="FLARM" X="2" Y="67" Width="236" Height="22" CaptionWidth="100" Font="1" ReadOnly="1"/>
      <WndProperty Name="prpLogger" Caption="_@M409_" X="2" Y="89" Width="236" Height="22" CaptionWidth="100" Font="1" ReadOnly="1"/>
      <WndProperty Name="prpDeclared" Caption="_@M223_" X="2" Y="111" Width="236" Height="22" CaptionWidth="100" Font="1" ReadOnly="1"/>
      <WndProperty Name="prpBattery" Caption="_@M672_" X="2" Y="133" Width="236" Height="22" CaptionWidth="100" Font="1" ReadOnly="1"/>
      <WndProperty Name="prpVersion" Caption="Software version" X="2" Y="155" Width="236" Height="22" CaptionWidth="100" Font="1" ReadOnly="1"/>
    </WndFrame>
    <WndFrame Name="frmStatusTask" X="0" Y="0" Width="240" Height="180">
      <WndProperty Name="prpTaskTime" Caption="_@M101_" X="2" Y="1" Width="236" Height="22" CaptionWidth="100" Font="1" ReadOnly="1"/>
      <WndProperty Name="prpETETime" Caption="_@M267_" X="2" Y="23" Width="236" Height="22" CaptionWidth="100" Font="1" ReadOnly="1"/>
      <WndProperty Name="prpRemainingTime" Caption="_@M549_" X="2" Y="45" Width="236" Height="22" CaptionWidth="100" Font="1" ReadOnly="1"/>
      <WndProperty Name="prpTaskDistance" Caption="_@M695_" X="2" Y="67" Width="236" Height="22" CaptionWidth="100" Font="1" ReadOnly="1"/>
      <WndProperty Name="prpRemainingDistance" Caption="_@M548_" X="2" Y="89" Width="236" Height="22" CaptionWidth="100" Font="1" ReadOnly="1"/>
      <WndProperty Name="prpEstimatedSpeed" Caption="_@M630_" X="2" Y="111" Width="236" Height="22" CaptionWidth="100" Font="1" ReadOnly="1"/>
      <WndProperty Name="prpAverageSpeed" Caption="_@M629_" X="2" Y="133" Width="236" Height="22" CaptionWidth="100" Font="1" ReadOnly="1"/>
    </WndFrame>
    <WndFrame Name="frmStatusRules" X="0" Y="0" Width="240" Height="180">
      <WndProperty Name="prpValidStart" Caption="_@M777_" X="2" Y="1" Width="236" Height="22" CaptionWidth="100" Font="1" ReadOnly="1"/>
      <WndProperty Name="prpStartTime" Caption="_@M654_" X="2" Y="23" Width="236" Height="22" CaptionWidth="100" Font="1" ReadOnly="1"/>
      <WndProperty Name="prpStartHeight" Caption="_@M638_" X="2" Y="45" Width="236" Height="22" CaptionWidth="100" Font="1" ReadOnly="1"/>
      <WndProperty Name="prpStartPoint" Caption="_@M647_" X="2" Y="67" Width="236" Height="22" CaptionWidth="100" Font="1" ReadOnly="1"/>
      <WndProperty Name="prpStartSpeed" Caption="_@M653_" X="2" Y="89" Width="236" Height="22" CaptionWidth="100" Font="1" ReadOnly="1"/>
      <WndProperty Name="prpFinishAlt" Caption="_@M291_" X="2" Y="111" Width="236" Height="22" CaptionWidth="100" Font="1" ReadOnly="1"/>
      <WndProperty Name="prpValidFinish" Caption="_@M776_" X="2" Y="133" Width="236" Height="22" CaptionWidth="100" Font="1" ReadOnly="1"/>
    </WndFrame>
    <WndFrame Name="frmStatusTimes" X="0" Y="0" Width="240" Height="180">
      <WndProperty Name="prpLocalTime" Caption="_@M402_" X="2" Y="1" Width="236" Height="22" CaptionWidth="100" Font="1" ReadOnly="1"/>
      <WndProperty Name="prpFlightTime" Caption="_@M306_" X="2" Y="23" Width="236" Height="22" CaptionWidth="100" Font="1" ReadOnly="1"/>
      <WndProperty Name="prpTakeoffTime" Caption="_@M680_" X="2" Y="45" Width="236" Height="22" CaptionWidth="100" Font="1" ReadOnly="1"/>
      <WndProperty Name="prpLandingTime" Caption="_@M386_" X="2" Y="67" Width="236" Height="22" CaptionWidth="100" Font="1" ReadOnly="1"/>
      <WndProperty Name="prpSunset" Caption="_@M671_" X="2" Y="89" Width="236" Height="22" CaptionWidth="100" Font="1" ReadOnly="1"/>
    </WndFrame>
    <WndFrame Name="frmStatusExtDevice" X="0" Y="0" Width="240" Height="180">
      <WndProperty Name="prpBattBank" Caption="_@M134_" X="2" Y="1" Width="236" Height="22" CaptionWidth="100" Font="1" ReadOnly="1"/>
      <WndProperty Name="prpBatt1Volt" Caption="_@M132_" X="2" Y="23" Width="236" Height="22" CaptionWidth="100" Font="1" ReadOnly="1"/>
      <WndProperty Name="prpBatt2Volt" Caption="_@M133_" X="2" Y="45" Width="236" Height="22" CaptionWidth="100" Font="1" ReadOnly="1"/>
    </WndFrame>
    <WndButton Name="cmdPrev" Caption="&lt;" X="2" Y="182" Width="56" Height="34" Font="2" OnClickNotify="OnPrevClicked"/>
    <WndButton Name="cmdClose" Caption="_@M186_" X="62" Y="182" Width="116" Height="34" Font="2" OnClickNotify="OnCloseClicked"/>
    <WndButton Name="cmdNext" Caption="&gt;" X="182" Y="182" Width="56" Height="34" Font="2" OnClickNotify="OnNextClicked"/>
  </WndForm>
</PMML>
)";
