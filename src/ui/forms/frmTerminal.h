// The device terminal: slot and pause buttons above the received lines. The
// view is one painted frame (a list of one row would leave no row on a page).
#pragma once

// Portrait.
inline constexpr char form_690[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmTerminal" Type="Dialog" Caption="_@M1871_" X="0" Y="0" Width="240" Height="320" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndButton Name="cmdSelectPort1" Caption="_@M6_" X="2" Y="2" Width="57" Height="40" Font="2"/>
    <WndButton Name="cmdSelectPort2" Caption="_@M460_" X="61" Y="2" Width="57" Height="40" Font="2"/>
    <WndButton Name="cmdSelectStop" Caption="_@M670_" X="120" Y="2" Width="57" Height="40" Font="2"/>
    <WndButton Name="cmdClose" Caption="_@M186_" X="179" Y="2" Width="57" Height="40" Font="2"/>
    <WndFrame Name="frmTTYList" X="0" Y="45" Width="-1" Height="-1" Font="1">
      <WndOwnerDrawFrame Name="frmTTYListEntry" X="0" Y="0" Width="-1" Height="-1" Font="1" OnPaint="OnPaintListItem"/>
    </WndFrame>
  </WndForm>
</PMML>
)";

// Landscape.
inline constexpr char form_691[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmTerminal" Type="Dialog" Caption="_@M1871_" X="0" Y="0" Width="320" Height="240" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndButton Name="cmdSelectPort1" Caption="_@M6_" X="2" Y="2" Width="70" Height="40" Font="2"/>
    <WndButton Name="cmdSelectPort2" Caption="_@M460_" X="2" Y="46" Width="70" Height="40" Font="2"/>
    <WndButton Name="cmdSelectStop" Caption="_@M670_" X="2" Y="90" Width="70" Height="40" Font="2"/>
    <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="134" Width="70" Height="40" Font="2"/>
    <WndFrame Name="frmTTYList" X="75" Y="0" Width="-1" Height="-1" Font="1">
      <WndOwnerDrawFrame Name="frmTTYListEntry" X="0" Y="0" Width="-1" Height="-1" Font="1" OnPaint="OnPaintListItem"/>
    </WndFrame>
  </WndForm>
</PMML>
)";
