// The list of every airspace with four filters: first letter, distance,
// direction and class.
#pragma once

// Portrait, 240 x 320.
inline constexpr char form_661[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmAirspaceSelect" Type="Dialog" Caption="_@M591_" X="0" Y="0" Width="240" Height="320" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndFrame Name="" Caption="_@M287_" X="0" Y="0" Width="100" Height="20" Font="2"/>
    <WndButton Name="cmdClose" Caption="_@M186_" X="100" Y="0" Width="60" Height="28" Font="2" Tag="3"/>
    <WndProperty Name="prpFltName" Caption="_@M451_" X="2" Y="32" Width="98" Height="40" CaptionWidth="0" Font="2">
      <DataField DataType="string" DisplayFormat="%s" EditFormat="%s" OnDataAccess="OnFilterName"/>
    </WndProperty>
    <WndProperty Name="prpFltType" Caption="_@M752_" X="100" Y="32" Width="98" Height="40" CaptionWidth="0" Font="2">
      <DataField DataType="string" DisplayFormat="%s" EditFormat="%s" OnDataAccess="OnFilterType"/>
    </WndProperty>
    <WndProperty Name="prpFltDistance" Caption="_@M245_" X="2" Y="74" Width="98" Height="40" CaptionWidth="0" Font="2">
      <DataField DataType="string" DisplayFormat="%s" EditFormat="%s" OnDataAccess="OnFilterDistance"/>
    </WndProperty>
    <WndProperty Name="prpFltDirection" Caption="_@M238_" X="100" Y="74" Width="98" Height="40" CaptionWidth="0" Font="2">
      <DataField DataType="string" DisplayFormat="%s" EditFormat="%s" OnDataAccess="OnFilterDirection"/>
    </WndProperty>
    <WndListFrame Name="frmAirspaceList" X="2" Y="116" Width="-1" Height="-1" Font="2" OnListInfo="OnWpListInfo">
      <WndOwnerDrawFrame Name="frmAirspaceListEntry" X="0" Y="2" Width="-1" Height="18" Font="2" OnPaint="OnPaintListItem"/>
    </WndListFrame>
  </WndForm>
</PMML>
)";

// Landscape, 320 x 240.
inline constexpr char form_662[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmAirspaceSelect" Type="Dialog" Caption="_@M591_" X="0" Y="0" Width="320" Height="240" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndFrame Name="" Caption="_@M287_" X="0" Y="0" Width="100" Height="20" Font="2"/>
    <WndProperty Name="prpFltName" Caption="_@M451_" X="2" Y="-1" Width="98" Height="36" CaptionWidth="0" Font="2">
      <DataField DataType="string" DisplayFormat="%s" EditFormat="%s" OnDataAccess="OnFilterName"/>
    </WndProperty>
    <WndProperty Name="prpFltDistance" Caption="_@M245_" X="2" Y="-1" Width="98" Height="36" CaptionWidth="0" Font="2">
      <DataField DataType="string" DisplayFormat="%s" EditFormat="%s" OnDataAccess="OnFilterDistance"/>
    </WndProperty>
    <WndProperty Name="prpFltDirection" Caption="_@M238_" X="2" Y="-1" Width="98" Height="36" CaptionWidth="0" Font="2">
      <DataField DataType="string" DisplayFormat="%s" EditFormat="%s" OnDataAccess="OnFilterDirection"/>
    </WndProperty>
    <WndProperty Name="prpFltType" Caption="_@M752_" X="2" Y="-1" Width="98" Height="36" CaptionWidth="0" Font="2">
      <DataField DataType="string" DisplayFormat="%s" EditFormat="%s" OnDataAccess="OnFilterType"/>
    </WndProperty>
    <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="190" Width="60" Height="28" Font="2" Tag="3"/>
    <WndListFrame Name="frmAirspaceList" X="102" Y="0" Width="-1" Height="222" Font="2" OnListInfo="OnWpListInfo">
      <WndOwnerDrawFrame Name="frmAirspaceListEntry" X="2" Y="2" Width="-1" Height="18" Font="2" OnPaint="OnPaintListItem"/>
    </WndListFrame>
  </WndForm>
</PMML>
)";
