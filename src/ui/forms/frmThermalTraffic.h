// The details popups of a traffic target and of a remembered thermal.
#pragma once

// Traffic details.
inline constexpr char form_645[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="" Type="Dialog" Caption="_@M376_" X="0" Y="0" Width="240" Height="200" Popup="1" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="2" Width="76" Height="32" Font="2" OnClickNotify="OnCloseClicked"/>
    <WndButton Name="cmdTarget" Caption="_@M684_" X="81" Y="2" Width="76" Height="32" Font="2" OnClickNotify="OnTargetClicked"/>
    <WndButton Name="cmdRename" Caption="_@M554_" X="160" Y="2" Width="76" Height="32" Font="2" OnClickNotify="OnRenameClicked"/>
    <!-- Who it is on the left, where it flies on the right: two columns fit a landscape screen. -->
    <WndProperty Name="prpCn" Caption="_@M188_" X="2" Y="36" Width="117" Height="24" CaptionWidth="56" ReadOnly="1" Font="2"/>
    <WndProperty Name="prpRegName" Caption="_@M4_" X="2" Y="-1" Width="117" Height="24" CaptionWidth="56" ReadOnly="1" Font="2"/>
    <WndProperty Name="prpName" Caption="_@M451_" X="2" Y="-1" Width="117" Height="24" CaptionWidth="56" ReadOnly="1" Font="2"/>
    <WndProperty Name="prpAirfield" Caption="_@M62_" X="2" Y="-1" Width="117" Height="24" CaptionWidth="56" ReadOnly="1" Font="2"/>
    <WndProperty Name="prpType" Caption="_@M752_" X="2" Y="-1" Width="117" Height="24" CaptionWidth="56" ReadOnly="1" Font="2"/>
    <WndProperty Name="prpFreq" Caption="_@M308_" X="2" Y="-1" Width="117" Height="24" CaptionWidth="56" ReadOnly="1" Font="2"/>
    <WndProperty Name="prpBearing" Caption="_@M154_" X="121" Y="36" Width="117" Height="24" CaptionWidth="56" ReadOnly="1" Font="2"/>
    <WndProperty Name="prpDistance" Caption="_@M2_" X="121" Y="-1" Width="117" Height="24" CaptionWidth="56" ReadOnly="1" Font="2"/>
    <WndProperty Name="prpAltitude" Caption="Alt" X="121" Y="-1" Width="117" Height="24" CaptionWidth="56" ReadOnly="1" Font="2"/>
    <WndProperty Name="prpAltDiff" Caption="_@M1_" X="121" Y="-1" Width="117" Height="24" CaptionWidth="56" ReadOnly="1" Font="2"/>
    <WndProperty Name="prpSpeed" Caption="_@M3_" X="121" Y="-1" Width="117" Height="24" CaptionWidth="56" ReadOnly="1" Font="2"/>
    <WndProperty Name="prpVario" Caption="_@M5_" X="121" Y="-1" Width="117" Height="24" CaptionWidth="56" ReadOnly="1" Font="2"/>
  </WndForm>
</PMML>
)";

// Thermal details.
inline constexpr char form_646[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="" Type="Dialog" Caption="_@M1672_" X="0" Y="40" Width="240" Height="190" Popup="1" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndProperty Name="prpName" Caption="_@M720_" X="2" Y="2" Width="-2" Height="24" CaptionWidth="100" ReadOnly="1" Font="2"/>
    <WndProperty Name="prpHTop" Caption="_@M729_" X="2" Y="-1" Width="-2" Height="24" CaptionWidth="100" ReadOnly="1" Font="2"/>
    <WndProperty Name="prpHBase" Caption="_@M128_" X="2" Y="-1" Width="-2" Height="24" CaptionWidth="100" ReadOnly="1" Font="2"/>
    <WndProperty Name="prpLift" Caption="_@M1671_" X="2" Y="-1" Width="-2" Height="24" CaptionWidth="100" ReadOnly="1" Font="2"/>
    <WndProperty Name="prpTeamCode" Caption="_@M1112_" X="2" Y="-1" Width="-2" Height="24" CaptionWidth="100" ReadOnly="1" Font="1"/>
    <WndButton Name="cmdSelect" Caption="_@M1654_" X="2" Y="128" Width="116" Height="36" Font="2" OnClickNotify="OnSelectClicked"/>
    <WndButton Name="cmdClose" Caption="_@M156_" X="121" Y="128" Width="116" Height="36" Font="2" OnClickNotify="OnCloseClicked"/>
  </WndForm>
</PMML>
)";
