// The waypoint quick actions: large buttons and the waypoint's picture.
#pragma once

// Landscape, 320 x 240.
inline constexpr char form_624[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmWayQuick" Type="Dialog" Caption="" X="0" Y="0" Width="320" Height="240" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndOwnerDrawFrame Name="frmWaypointPicto" X="3" Y="3" Width="50" Height="44" OnPaint="OnPaintWaypointPicto"/>
    <WndButton Name="cmdGoto" Caption="_@M330_" X="56" Y="3" Width="259" Height="44" Font="2" OnClickNotify="OnGotoClicked"/>
    <WndButton Name="cmdSetAlt1" Caption="_@M597_" X="3" Y="51" Width="155" Height="44" Font="2" OnClickNotify="OnSetAlt1Clicked"/>
    <WndButton Name="cmdSetAlt2" Caption="_@M598_" X="162" Y="51" Width="153" Height="44" Font="2" OnClickNotify="OnSetAlt2Clicked"/>
    <WndButton Name="cmdDetails" Caption="_@M231_" X="3" Y="99" Width="155" Height="44" Font="2" OnClickNotify="OnDetailsClicked"/>
    <WndButton Name="cmdTask" Caption="_@M699_" X="162" Y="99" Width="153" Height="44" Font="2" OnClickNotify="OnTaskClicked"/>
    <WndButton Name="cmdCancel" Caption="_@M161_" X="3" Y="147" Width="155" Height="44" Font="2" OnClickNotify="OnCancelClicked"/>
    <WndButton Name="cmdRadioFreq" Caption="_@M2174_" X="162" Y="147" Width="153" Height="44" Font="2" OnClickNotify="OnRadioFrequencyClicked"/>
  </WndForm>
</PMML>
)";

// Portrait, 240 x 320.
inline constexpr char form_625[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmWayQuick" Type="Dialog" Caption="" X="0" Y="0" Width="240" Height="320" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndOwnerDrawFrame Name="frmWaypointPicto" X="3" Y="3" Width="50" Height="38" OnPaint="OnPaintWaypointPicto"/>
    <WndButton Name="cmdGoto" Caption="_@M330_" X="56" Y="3" Width="181" Height="38" Font="2" OnClickNotify="OnGotoClicked"/>
    <WndButton Name="cmdSetAlt1" Caption="_@M597_" X="3" Y="44" Width="234" Height="38" Font="2" OnClickNotify="OnSetAlt1Clicked"/>
    <WndButton Name="cmdSetAlt2" Caption="_@M598_" X="3" Y="85" Width="234" Height="38" Font="2" OnClickNotify="OnSetAlt2Clicked"/>
    <WndButton Name="cmdDetails" Caption="_@M231_" X="3" Y="126" Width="234" Height="38" Font="2" OnClickNotify="OnDetailsClicked"/>
    <WndButton Name="cmdTask" Caption="_@M699_" X="3" Y="167" Width="234" Height="38" Font="2" OnClickNotify="OnTaskClicked"/>
    <WndButton Name="cmdRadioFreq" Caption="_@M2174_" X="3" Y="208" Width="234" Height="38" Font="2" OnClickNotify="OnRadioFrequencyClicked"/>
    <WndButton Name="cmdCancel" Caption="_@M161_" X="3" Y="249" Width="234" Height="38" Font="2" OnClickNotify="OnCancelClicked"/>
  </WndForm>
</PMML>
)";
