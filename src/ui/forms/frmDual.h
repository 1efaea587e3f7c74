// The dual-profile screen: which profile to choose, or back.
#pragma once

// Portrait, 240 x 320.
inline constexpr char form_613[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmDual" Type="Dialog" Caption="" X="0" Y="0" Width="240" Height="320" Font="2" BackColor="0x000000" ForeColor="0xFFFFFF">
    <WndOwnerDrawFrame Name="frmSplash" X="0" Y="0" Width="240" Height="320" OnPaint="OnSplashPaint"/>
    <WndButton Name="cmdAIRCRAFT" Caption="_@M1745_" X="1" Y="230" Width="117" Height="40" Font="2" OnClickNotify="OnAIRCRAFTClicked"/>
    <WndButton Name="cmdPROFILE" Caption="_@M1746_" X="120" Y="230" Width="117" Height="40" Font="2" OnClickNotify="OnPROFILEClicked"/>
    <WndButton Name="cmdDEVICE" Caption="_@M1818_" X="1" Y="275" Width="77" Height="40" Font="2" OnClickNotify="OnDEVICEClicked"/>
    <WndButton Name="cmdPILOT" Caption="_@M1756_" X="80" Y="275" Width="77" Height="40" Font="2" OnClickNotify="OnPILOTClicked"/>
    <WndButton Name="cmdCLOSE" Caption="_@M156_" X="159" Y="275" Width="77" Height="40" Font="2" OnClickNotify="OnCloseClicked"/>
  </WndForm>
</PMML>
)";

// Landscape, 320 x 240.
inline constexpr char form_659[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmDual" Type="Dialog" Caption="" X="0" Y="0" Width="320" Height="240" Font="2" BackColor="0x000000" ForeColor="0xFFFFFF">
    <WndOwnerDrawFrame Name="frmSplash" X="0" Y="0" Width="320" Height="240" OnPaint="OnSplashPaint"/>
    <WndButton Name="cmdAIRCRAFT" Caption="_@M1745_" X="1" Y="205" Width="61" Height="30" Font="2" OnClickNotify="OnAIRCRAFTClicked"/>
    <WndButton Name="cmdPROFILE" Caption="_@M1746_" X="64" Y="205" Width="61" Height="30" Font="2" OnClickNotify="OnPROFILEClicked"/>
    <WndButton Name="cmdDEVICE" Caption="_@M1818_" X="127" Y="205" Width="61" Height="30" Font="2" OnClickNotify="OnDEVICEClicked"/>
    <WndButton Name="cmdPILOT" Caption="_@M1756_" X="190" Y="205" Width="61" Height="30" Font="2" OnClickNotify="OnPILOTClicked"/>
    <WndButton Name="cmdCLOSE" Caption="_@M156_" X="253" Y="205" Width="61" Height="30" Font="2" OnClickNotify="OnCloseClicked"/>
  </WndForm>
</PMML>
)";
