// The airspace warning popup: reason, class, distances, limits, picture,
// acknowledge and a counting close button.
#pragma once

// Portrait, 238 x 242.
inline constexpr char form_634[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmAirspaceWarning" Type="Dialog" Caption="_@M66_" X="1" Y="20" Width="238" Height="242" Popup="1" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndOwnerDrawFrame Name="frmAirspacePicto" X="2" Y="50" Width="60" Height="80" OnPaint="OnPaintAirspacePicto"/>
    <WndProperty Name="prpReason" Caption=" " X="2" Y="2" Width="-2" Height="22" CaptionWidth="40" ReadOnly="1" Font="2"/>
    <WndProperty Name="prpType" Caption="_@M752_" X="62" Y="-1" Width="-2" Height="22" CaptionWidth="50" ReadOnly="1" Font="2"/>
    <WndProperty Name="prpHDist" Caption="_@M1264_" X="62" Y="-1" Width="-2" Height="22" CaptionWidth="50" ReadOnly="1" Font="2"/>
    <WndProperty Name="prpVDist" Caption="_@M1265_" X="62" Y="-1" Width="-2" Height="22" CaptionWidth="50" ReadOnly="1" Font="2"/>
    <WndProperty Name="prpTopAlt" Caption="_@M729_" X="62" Y="-1" Width="-2" Height="22" CaptionWidth="50" ReadOnly="1" Font="2"/>
    <WndProperty Name="prpBaseAlt" Caption="_@M128_" X="62" Y="-1" Width="-2" Height="22" CaptionWidth="50" ReadOnly="1" Font="2"/>
    <WndButton Name="cmdAckForTime" Caption="_@M46_" X="4" Y="175" Width="110" Height="45" Font="2" OnClickNotify="OnAckForTimeClicked"/>
    <WndButton Name="cmdClose" Caption="_@M186_" X="124" Y="175" Width="110" Height="45" Font="2" OnClickNotify="OnCloseClicked"/>
  </WndForm>
</PMML>
)";

// Landscape, 318 x 214.
inline constexpr char form_635[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmAirspaceWarning" Type="Dialog" Caption="_@M66_" X="1" Y="10" Width="318" Height="214" Popup="1" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndOwnerDrawFrame Name="frmAirspacePicto" X="2" Y="30" Width="70" Height="100" OnPaint="OnPaintAirspacePicto"/>
    <WndProperty Name="prpReason" Caption=" " X="2" Y="2" Width="-2" Height="22" CaptionWidth="40" ReadOnly="1" Font="2"/>
    <WndProperty Name="prpType" Caption="_@M752_" X="72" Y="-1" Width="-2" Height="22" CaptionWidth="50" ReadOnly="1" Font="2"/>
    <WndProperty Name="prpHDist" Caption="_@M1264_" X="72" Y="-1" Width="-2" Height="22" CaptionWidth="50" ReadOnly="1" Font="2"/>
    <WndProperty Name="prpVDist" Caption="_@M1265_" X="72" Y="-1" Width="-2" Height="22" CaptionWidth="50" ReadOnly="1" Font="2"/>
    <WndProperty Name="prpTopAlt" Caption="_@M729_" X="72" Y="-1" Width="-2" Height="22" CaptionWidth="50" ReadOnly="1" Font="2"/>
    <WndProperty Name="prpBaseAlt" Caption="_@M128_" X="72" Y="-1" Width="-2" Height="22" CaptionWidth="50" ReadOnly="1" Font="2"/>
    <WndButton Name="cmdAckForTime" Caption="_@M46_" X="4" Y="138" Width="148" Height="56" Font="2" OnClickNotify="OnAckForTimeClicked"/>
    <WndButton Name="cmdClose" Caption="_@M186_" X="166" Y="138" Width="148" Height="56" Font="2" OnClickNotify="OnCloseClicked"/>
  </WndForm>
</PMML>
)";
