// The common waypoint chooser: name, distance, direction and type filters
// above the list.
#pragma once

// Portrait, 240 x 320.
inline constexpr char form_623[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmWayPointSelect" Type="Dialog" Caption="_@M592_" X="0" Y="0" Width="240" Height="320" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndButton Name="cmdSelect" Caption="_@M595_" X="2" Y="2" Width="76" Height="44" Font="2"/>
    <WndButton Name="cmdClose" Caption="_@M186_" X="81" Y="2" Width="76" Height="44" Font="2"/>
    <WndFrame Name="" Caption="_@M451_" X="160" Y="2" Width="78" Height="14" Font="1"/>
    <WndButton Name="cmdName" Caption="*" X="160" Y="16" Width="78" Height="30" Font="2"/>
    <WndProperty Name="prpFltDistance" Caption="_@M245_" X="2" Y="50" Width="76" Height="44" CaptionWidth="0" Font="2">
      <DataField DataType="string" DisplayFormat="%s" EditFormat="%s" OnDataAccess="OnFilterDistance"/>
    </WndProperty>
    <WndProperty Name="prpFltDirection" Caption="_@M238_" X="81" Y="50" Width="76" Height="44" CaptionWidth="0" Font="2">
      <DataField DataType="string" DisplayFormat="%s" EditFormat="%s" OnDataAccess="OnFilterDirection"/>
    </WndProperty>
    <WndProperty Name="prpFltType" Caption="_@M752_" X="160" Y="50" Width="78" Height="44" CaptionWidth="0" Font="2">
      <DataField DataType="string" DisplayFormat="%s" EditFormat="%s" OnDataAccess="OnFilterType"/>
    </WndProperty>
    <WndListFrame Name="frmWayPointList" X="2" Y="98" Width="-1" Height="-1" Font="2" OnListInfo="OnWpListInfo">
      <WndOwnerDrawFrame Name="frmWayPointListEntry" X="0" Y="2" Width="-1" Height="18" Font="2" OnPaint="OnPaintListItem"/>
    </WndListFrame>
  </WndForm>
</PMML>
)";

// Landscape, 320 x 240.
inline constexpr char form_654[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmWayPointSelect" Type="Dialog" Caption="_@M592_" X="0" Y="0" Width="320" Height="240" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndButton Name="cmdSelect" Caption="_@M595_" X="2" Y="2" Width="47" Height="30" Font="2"/>
    <WndButton Name="cmdClose" Caption="_@M186_" X="51" Y="2" Width="47" Height="30" Font="2"/>
    <WndFrame Name="" Caption="_@M451_" X="2" Y="34" Width="96" Height="16" Font="1"/>
    <WndButton Name="cmdName" Caption="*" X="2" Y="50" Width="96" Height="30" Font="2"/>
    <WndProperty Name="prpFltDistance" Caption="_@M245_" X="2" Y="82" Width="96" Height="40" CaptionWidth="0" Font="2">
      <DataField DataType="string" DisplayFormat="%s" EditFormat="%s" OnDataAccess="OnFilterDistance"/>
    </WndProperty>
    <WndProperty Name="prpFltDirection" Caption="_@M238_" X="2" Y="124" Width="96" Height="40" CaptionWidth="0" Font="2">
      <DataField DataType="string" DisplayFormat="%s" EditFormat="%s" OnDataAccess="OnFilterDirection"/>
    </WndProperty>
    <WndProperty Name="prpFltType" Caption="_@M752_" X="2" Y="166" Width="96" Height="40" CaptionWidth="0" Font="2">
      <DataField DataType="string" DisplayFormat="%s" EditFormat="%s" OnDataAccess="OnFilterType"/>
    </WndProperty>
    <WndListFrame Name="frmWayPointList" X="100" Y="0" Width="-1" Height="-1" Font="2" OnListInfo="OnWpListInfo">
      <WndOwnerDrawFrame Name="frmWayPointListEntry" X="0" Y="2" Width="-1" Height="24" Font="2" OnPaint="OnPaintListItem"/>
    </WndListFrame>
  </WndForm>
</PMML>
)";
