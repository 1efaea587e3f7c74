// The progress screen: the splash picture and one line of text.
#pragma once

// Portrait, 240 x 320.
inline constexpr char form_692[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmProgress" Type="Dialog" Caption="" X="0" Y="0" Width="240" Height="320" Font="2" BackColor="0x000000" ForeColor="0xFFFFFF">
    <WndOwnerDrawFrame Name="frmSplash" X="0" Y="0" Width="240" Height="320" OnPaint="OnSplashPaint"/>
    <WndOwnerDrawFrame Name="frmText" X="0" Y="285" Width="240" Height="35" OnPaint="OnProgressPaint"/>
  </WndForm>
</PMML>
)";

// Landscape, 320 x 240.
inline constexpr char form_693[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmProgress" Type="Dialog" Caption="" X="0" Y="0" Width="320" Height="240" Font="2" BackColor="0x000000" ForeColor="0xFFFFFF">
    <WndOwnerDrawFrame Name="frmSplash" X="0" Y="0" Width="320" Height="240" OnPaint="OnSplashPaint"/>
    <WndOwnerDrawFrame Name="frmText" X="0" Y="205" Width="320" Height="35" OnPaint="OnProgressPaint"/>
  </WndForm>
</PMML>
)";
