// The question about a waypoint outside the loaded terrain.
#pragma once

// A 240 x 200 popup placed at Y 20, so it ends at 220 and fits a screen 240 high as well as one
// 320 high. The text frame has an empty caption here, and the four answers stand two by two, each
// button naming its own click handler.
inline constexpr char form_633[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmWaypointOutOfTerrain" Type="Dialog" Caption="_@M797_" X="0" Y="20" Width="240" Height="200" Popup="1" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndFrame Name="frmWaypointOutOfTerrainText" Caption="" X="2" Y="2" Width="-2" Height="86" Font="2"/>
    <WndButton Name="cmdYes" Caption="_@M827_" X="2" Y="92" Width="116" Height="36" Font="2" OnClickNotify="OnYesClicked"/>
    <WndButton Name="cmdNo" Caption="_@M890_" X="121" Y="92" Width="116" Height="36" Font="2" OnClickNotify="OnNoClicked"/>
    <WndButton Name="cmdYesAll" Caption="_@M826_" X="2" Y="131" Width="116" Height="36" Font="2" OnClickNotify="OnYesAllClicked"/>
    <WndButton Name="cmdNoAll" Caption="_@M463_" X="121" Y="131" Width="116" Height="36" Font="2" OnClickNotify="OnNoAllClicked"/>
  </WndForm>
</PMML>
)";
