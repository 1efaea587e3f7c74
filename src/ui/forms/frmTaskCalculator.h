// The task calculator: a popup of 240 x 240 for both orientations.
#pragma once

// Describes, as XML text, a dialog in which the pilot changes MacCready, range and cruise
// efficiency and reads the resulting times, distance and speeds. Only those three fields name an
// OnDataAccess handler; the others are ReadOnly and name none, so their values have to be set from
// outside the form. Controls and handlers are tied to code by name strings, which the compiler
// can't check, so a rename must be made on both sides. Rows are placed by hand: prpMacCready at Y
// 94 with height 21 ends at 115, where prpRange starts, so a taller row means moving all those
// below. The XML declaration must stay the literal's first characters.
inline constexpr char form_619[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmTaskCalculator" Type="Dialog" Caption="_@M685_" X="0" Y="0" Width="240" Height="240" Popup="1" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndButton Name="cmdOK" Caption="OK" X="2" Y="2" Width="56" Height="36" Font="2" OnClickNotify="OnOKClicked"/>
    <WndButton Name="cmdCancel" Caption="_@M161_" X="60" Y="2" Width="56" Height="36" Font="2" OnClickNotify="OnCancelClicked"/>
    <WndButton Name="Optimise" Caption="_@M504_" X="118" Y="2" Width="58" Height="36" Font="2" OnClickNotify="OnOptimiseClicked"/>
    <WndButton Name="Target" Caption="_@M684_" X="178" Y="2" Width="58" Height="36" Font="2" OnClickNotify="OnTargetClicked"/>
    <WndProperty Name="prpAATTime" Caption="_@M101_" X="2" Y="40" Width="234" Height="18" CaptionWidth="130" ReadOnly="1" Font="1">
      <DataField DataType="double" DisplayFormat="%.0f min" EditFormat="%.0f"/>
    </WndProperty>
    <WndProperty Name="prpAATEst" Caption="_@M267_" X="2" Y="58" Width="234" Height="18" CaptionWidth="130" ReadOnly="1" Font="1">
      <DataField DataType="double" DisplayFormat="%.0f min" EditFormat="%.0f"/>
    </WndProperty>
    <WndProperty Name="prpDistance" Caption="_@M695_" X="2" Y="76" Width="234" Height="18" CaptionWidth="130" ReadOnly="1" Font="1">
      <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f"/>
    </WndProperty>
    <WndProperty Name="prpMacCready" Caption="_@M601_" X="2" Y="94" Width="234" Height="21" CaptionWidth="130" Font="1">
      <DataField DataType="double" DisplayFormat="%.1f %s" EditFormat="%.1f" Min="0" Max="10" Step="0.1" OnDataAccess="OnMacCreadyData"/>
    </WndProperty>
    <WndProperty Name="prpRange" Caption="_@M606_" X="2" Y="115" Width="234" Height="21" CaptionWidth="130" Font="1">
      <DataField DataType="double" DisplayFormat="%.0f%%" EditFormat="%.0f" Min="-100" Max="100" Step="5" OnDataAccess="OnRangeData"/>
    </WndProperty>
    <WndProperty Name="prpSpeedRemaining" Caption="_@M607_" X="2" Y="136" Width="234" Height="18" CaptionWidth="130" ReadOnly="1" Font="1">
      <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f"/>
    </WndProperty>
    <WndProperty Name="prpEffectiveMacCready" Caption="_@M49_" X="2" Y="154" Width="234" Height="18" CaptionWidth="130" ReadOnly="1" Font="1">
      <DataField DataType="double" DisplayFormat="%.1f %s" EditFormat="%.1f"/>
    </WndProperty>
    <WndProperty Name="prpSpeedAchieved" Caption="_@M50_" X="2" Y="172" Width="234" Height="18" CaptionWidth="130" ReadOnly="1" Font="1">
      <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f"/>
    </WndProperty>
    <WndProperty Name="prpCruiseEfficiency" Caption="_@M203_" X="2" Y="190" Width="234" Height="21" CaptionWidth="130" Font="1">
      <DataField DataType="double" DisplayFormat="%.0f%%" EditFormat="%.0f" Min="50" Max="150" Step="2" OnDataAccess="OnCruiseEfficiencyData"/>
    </WndProperty>
  </WndForm>
</PMML>
)";
