// The airband radio's remote control: both stations and frequencies, swap,
// dual watch, volume and squelch.
#pragma once

// One layout for both orientations, a 240 x 224 popup.
inline constexpr char form_694[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmRadioSettingRegular" Type="Dialog" Caption="_@M2307_" X="0" Y="0" Width="240" Height="224" Popup="1" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndButton Name="cmdActive" Caption="" X="2" Y="2" Width="140" Height="36" Font="2"/>
    <WndButton Name="cmdActiveFreq" Caption="" X="146" Y="2" Width="92" Height="36" Font="2"/>
    <WndButton Name="cmdXchange" Caption="X" X="2" Y="42" Width="116" Height="36" Font="2"/>
    <WndButton Name="cmdDual" Caption="" X="122" Y="42" Width="116" Height="36" Font="2"/>
    <WndButton Name="cmdPassive" Caption="" X="2" Y="82" Width="140" Height="36" Font="2"/>
    <WndButton Name="cmdPassiveFreq" Caption="" X="146" Y="82" Width="92" Height="36" Font="2"/>
    <WndButton Name="cmdVolDown" Caption="-" X="2" Y="122" Width="72" Height="36" Font="2"/>
    <WndButton Name="cmdVol" Caption="" X="78" Y="122" Width="84" Height="36" Font="2"/>
    <WndButton Name="cmdVolUp" Caption="+" X="166" Y="122" Width="72" Height="36" Font="2"/>
    <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="162" Width="236" Height="36" Font="2" OnClickNotify="OnCancelClicked"/>
  </WndForm>
</PMML>
)";
