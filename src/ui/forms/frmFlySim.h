// The start screen: fly, simulate, the profile screen, leave.
#pragma once

// Portrait, 240 x 320.
inline constexpr char form_616[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmFlySim" Type="Dialog" X="0" Y="0" Width="240" Height="320" Font="2" BackColor="0x000000" ForeColor="0xFFFFFF">
    <WndOwnerDrawFrame Name="frmSplash" X="0" Y="0" Width="240" Height="320" OnPaint="OnSplashPaint"/>
    <WndButton Name="cmdDUALPROFILE" Caption="_@M516_" X="80" Y="230" Width="77" Height="40" Font="2" OnClickNotify="OnDUALPROFILEClicked"/>
    <WndButton Name="cmdEXIT" Caption="_@M248_" X="159" Y="230" Width="77" Height="40" Font="2" OnClickNotify="OnEXITClicked"/>
    <WndButton Name="cmdFLY" Caption="_@M281_" X="1" Y="275" Width="117" Height="40" Font="2" OnClickNotify="OnFLYClicked"/>
    <WndButton Name="cmdSIM" Caption="_@M569_" X="120" Y="275" Width="117" Height="40" Font="2" OnClickNotify="OnSIMClicked"/>
  </WndForm>
</PMML>
)";

// Landscape, 320 x 240.
inline constexpr char form_617[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmFlySim" Type="Dialog" Caption="" X="0" Y="0" Width="320" Height="240" Font="2" BackColor="0x000000" ForeColor="0xFFFFFF">
    <WndOwnerDrawFrame Name="frmSplash" X="0" Y="0" Width="320" Height="240" OnPaint="OnSplashPaint"/>
    <WndButton Name="cmdFLY" Caption="_@M281_" X="0" Y="205" Width="62" Height="30" Font="2" OnClickNotify="OnFLYClicked"/>
    <WndButton Name="cmdDUALPROFILE" Caption="_@M516_" X="126" Y="205" Width="62" Height="30" Font="2" OnClickNotify="OnDUALPROFILEClicked"/>
    <WndButton Name="cmdEXIT" Caption="_@M248_" X="189" Y="205" Width="62" Height="30" Font="2" OnClickNotify="OnEXITClicked"/>
    <WndButton Name="cmdSIM" Caption="_@M570_" X="252" Y="205" Width="62" Height="30" Font="2" OnClickNotify="OnSIMClicked"/>
  </WndForm>
</PMML>
)";
