// The airspace details popup: switches, class, range, limits, a picture and
// the frequency of the name.
#pragma once

// Supplies the popup's layout as XML text under number 644, the value of IDR_XML_AIRSPACEDETAILS,
// which has no separate landscape id. Its four properties are read-only and hold no DataField, so
// no value or display format comes from here. The table macros store a handler's name as text
// through #f, so renaming a handler there means changing its On... attribute here too. The
// frequency button starts with Visible at 0. The raw string ends at the first )" so the XML must
// not contain that pair.
inline constexpr char form_644[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="" Type="Dialog" Caption="_@M65_" X="0" Y="0" Width="238" Height="238" Popup="1" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndButton Name="cmdFly" Caption="_@M1270_" X="2" Y="2" Width="80" Height="38" Font="2" Tag="0" OnClickNotify="OnFlyClicked"/>
    <WndButton Name="cmdAcknowledge" Caption="_@M1283_" X="91" Y="-999" Width="-2" Height="38" Font="2" Tag="0" OnClickNotify="OnAcknowledgeClicked"/>
    <WndProperty Name="prpType" Caption="_@M752_" X="2" Y="-1" Width="-2" Height="22" CaptionWidth="70" ReadOnly="1" Font="2"/>
    <WndProperty Name="prpRange" Caption="_@M543_" X="2" Y="-1" Width="-2" Height="22" CaptionWidth="70" ReadOnly="1" Font="2"/>
    <WndOwnerDrawFrame Name="frmAirspacePicto" X="2" Y="-1" Width="80" Height="38" OnPaint="OnPaintAirspacePicto"/>
    <WndButton Name="cmdSelect" Caption="_@M1654_" X="91" Y="-999" Width="-2" Height="38" Font="2" Tag="0" OnClickNotify="OnSelectClicked"/>
    <WndProperty Name="prpTop" Caption="_@M729_" X="2" Y="-998" Width="-2" Height="22" CaptionWidth="70" ReadOnly="1" Font="2"/>
    <WndProperty Name="prpBase" Caption="_@M128_" X="2" Y="-1" Width="-2" Height="22" CaptionWidth="70" ReadOnly="1" Font="2"/>
    <WndButton Name="cmdSFrequency" Caption="Frequency" X="113" Y="-998" Width="1" Height="38" Font="2" Tag="0" Visible="0" OnClickNotify="OnSetFrequency"/>
    <WndButton Name="cmdClose" Caption="_@M156_" X="2" Y="-999" Width="-2" Height="38" Font="2" Tag="0" OnClickNotify="OnCloseClicked"/>
  </WndForm>
</PMML>
)";
