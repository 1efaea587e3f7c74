// The area target dialog: a small popup beside the map, which shows the
// target pan meanwhile.
#pragma once

// Portrait, 240 x 145 at the bottom of the screen.
inline constexpr char form_642[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmTarget" Type="Dialog" Caption="_@M684_" X="0" Y="175" Width="240" Height="145" Popup="1" Modal="0" Font="1" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndButton Name="btnOK" Caption="OK" X="2" Y="2" Width="50" Height="30" Font="2" OnClickNotify="OnOKClicked"/>
    <WndProperty Name="prpTaskPoint" Caption="_@M689_" X="54" Y="2" Width="184" Height="30" CaptionWidth="68" Font="1">
      <DataField DataType="enum" OnDataAccess="OnTaskPointData"/>
    </WndProperty>
    <WndProperty Name="prpRange" Caption="_@M543_" X="2" Y="34" Width="118" Height="24" CaptionWidth="50" Font="1">
      <DataField DataType="double" DisplayFormat="%.0f%%" EditFormat="%.0f" Min="-100" Max="100" Step="5" OnDataAccess="OnRangeData"/>
    </WndProperty>
    <WndProperty Name="prpRadial" Caption="_@M541_" X="120" Y="34" Width="118" Height="24" CaptionWidth="50" Font="1">
      <DataField DataType="double" DisplayFormat="%.0f°" EditFormat="%.0f" Min="-92" Max="92" Step="5" OnDataAccess="OnRadialData"/>
    </WndProperty>
    <WndProperty Name="prpAATEst" Caption="_@M247_" X="2" Y="60" Width="118" Height="18" CaptionWidth="64" ReadOnly="1" Font="1">
      <DataField DataType="double" DisplayFormat="%.0f min" EditFormat="%.0f"/>
    </WndProperty>
    <WndProperty Name="prpAATDelta" Caption="delta T" X="120" Y="60" Width="118" Height="18" CaptionWidth="64" ReadOnly="1" Font="1">
      <DataField DataType="double" DisplayFormat="%.0f min" EditFormat="%.0f"/>
    </WndProperty>
    <WndProperty Name="prpSpeedRemaining" Caption="_@M773_" X="2" Y="78" Width="118" Height="18" CaptionWidth="64" ReadOnly="1" Font="1">
      <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f"/>
    </WndProperty>
    <WndProperty Name="prpSpeedAchieved" Caption="_@M772_" X="120" Y="78" Width="118" Height="18" CaptionWidth="64" ReadOnly="1" Font="1">
      <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f"/>
    </WndProperty>
    <WndButton Name="btnMove" Caption="_@M444_" X="2" Y="97" Width="80" Height="26" Font="1" OnClickNotify="OnMoveClicked"/>
    <WndProperty Name="prpAATTargetLocked" Caption="_@M683_" X="84" Y="97" Width="154" Height="26" CaptionWidth="90" Font="1">
      <DataField DataType="boolean" OnDataAccess="OnLockedData"/>
    </WndProperty>
  </WndForm>
</PMML>
)";

// Landscape, a column of 119 x 240 at the right edge.
inline constexpr char form_663[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmTarget" Type="Dialog" Caption="_@M684_" X="201" Y="0" Width="119" Height="240" Popup="1" Modal="0" Font="1" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndButton Name="btnOK" Caption="OK" X="2" Y="2" Width="113" Height="26" Font="2" OnClickNotify="OnOKClicked"/>
    <WndProperty Name="prpTaskPoint" Caption="Tp" X="2" Y="30" Width="113" Height="22" CaptionWidth="22" Font="1">
      <DataField DataType="enum" OnDataAccess="OnTaskPointData"/>
    </WndProperty>
    <WndProperty Name="prpRange" Caption="_@M543_" X="2" Y="54" Width="113" Height="20" CaptionWidth="50" Font="1">
      <DataField DataType="double" DisplayFormat="%.0f%%" EditFormat="%.0f" Min="-100" Max="100" Step="2" OnDataAccess="OnRangeData"/>
    </WndProperty>
    <WndProperty Name="prpRadial" Caption="_@M541_" X="2" Y="74" Width="113" Height="20" CaptionWidth="50" Font="1">
      <DataField DataType="double" DisplayFormat="%.0f°" EditFormat="%.0f" Min="-92" Max="92" Step="2" OnDataAccess="OnRadialData"/>
    </WndProperty>
    <WndProperty Name="prpAATEst" Caption="_@M247_" X="2" Y="96" Width="113" Height="19" CaptionWidth="44" ReadOnly="1" Font="1">
      <DataField DataType="double" DisplayFormat="%.0f min" EditFormat="%.0f"/>
    </WndProperty>
    <WndProperty Name="prpAATDelta" Caption="delta T" X="2" Y="115" Width="113" Height="19" CaptionWidth="44" ReadOnly="1" Font="1">
      <DataField DataType="double" DisplayFormat="%.0f min" EditFormat="%.0f"/>
    </WndProperty>
    <WndProperty Name="prpSpeedRemaining" Caption="_@M773_" X="2" Y="134" Width="113" Height="19" CaptionWidth="44" ReadOnly="1" Font="1">
      <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f"/>
    </WndProperty>
    <WndProperty Name="prpSpeedAchieved" Caption="_@M772_" X="2" Y="153" Width="113" Height="19" CaptionWidth="44" ReadOnly="1" Font="1">
      <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f"/>
    </WndProperty>
    <WndProperty Name="prpAATTargetLocked" Caption="_@M403_" X="2" Y="173" Width="113" Height="20" CaptionWidth="60" Font="1">
      <DataField DataType="boolean" OnDataAccess="OnLockedData"/>
    </WndProperty>
    <WndButton Name="btnMove" Caption="_@M444_" X="2" Y="195" Width="113" Height="26" Font="1" OnClickNotify="OnMoveClicked"/>
  </WndForm>
</PMML>
)";
