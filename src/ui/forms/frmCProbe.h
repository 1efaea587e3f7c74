// The C-Probe's settings: zeroing and calibration buttons on the left, the
// probe's live values on the right.
#pragma once

// One layout for both orientations, 240 x 240.
inline constexpr char form_683[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmCProbe" Type="Dialog" Caption="C-Probe" X="0" Y="0" Width="240" Height="240" Popup="1" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="2" Width="74" Height="50" Font="2"/>
    <WndButton Name="cmdZeroDeltaPress" Caption="Zero IAS" X="2" Y="56" Width="74" Height="50" Font="2"/>
    <WndButton Name="cmdSetCompassCal" Caption="Cal Compass" X="2" Y="110" Width="74" Height="50" Font="2"/>
    <WndButton Name="cmdSetCalGyro" Caption="Cal Gyro" X="2" Y="164" Width="74" Height="50" Font="2"/>
    <WndProperty Name="prpPitch" Caption="Pitch" X="80" Y="0" Width="158" Height="22" CaptionWidth="68" ReadOnly="1" Font="1"/>
    <WndProperty Name="prpHeading" Caption="Heading" X="80" Y="22" Width="158" Height="22" CaptionWidth="68" ReadOnly="1" Font="1"/>
    <WndProperty Name="prpRoll" Caption="Roll" X="80" Y="44" Width="158" Height="22" CaptionWidth="68" ReadOnly="1" Font="1"/>
    <WndProperty Name="prpGx" Caption="Gx" X="80" Y="66" Width="158" Height="22" CaptionWidth="68" ReadOnly="1" Font="1"/>
    <WndProperty Name="prpGy" Caption="Gy" X="80" Y="88" Width="158" Height="22" CaptionWidth="68" ReadOnly="1" Font="1"/>
    <WndProperty Name="prpGz" Caption="Gz" X="80" Y="110" Width="158" Height="22" CaptionWidth="68" ReadOnly="1" Font="1"/>
    <WndProperty Name="prpTemp" Caption="Temp" X="80" Y="132" Width="158" Height="22" CaptionWidth="68" ReadOnly="1" Font="1"/>
    <WndProperty Name="prpRh" Caption="Rh" X="80" Y="154" Width="158" Height="22" CaptionWidth="68" ReadOnly="1" Font="1"/>
    <WndProperty Name="prpDeltaPress" Caption="Delta Press" X="80" Y="176" Width="158" Height="22" CaptionWidth="68" ReadOnly="1" Font="1"/>
    <WndProperty Name="prpAbsPress" Caption="Abs Press" X="80" Y="198" Width="158" Height="22" CaptionWidth="68" ReadOnly="1" Font="1"/>
  </WndForm>
</PMML>
)";
