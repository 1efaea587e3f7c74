// The profile-choice screen: one file picker and the button that applies it.
#pragma once

// Portrait, 240 x 320.
inline constexpr char form_612[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmStartup" Type="Dialog" X="0" Y="0" Width="240" Height="320" Font="2" BackColor="0x000000" ForeColor="0xFFFFFF">
    <WndOwnerDrawFrame Name="frmSplash" X="0" Y="0" Width="240" Height="320" OnPaint="OnSplashPaint"/>
    <WndButton Name="cmdClose" Caption="_@M48_" X="2" Y="255" Width="234" Height="30" Font="2" OnClickNotify="OnCloseClicked"/>
    <WndProperty Name="prpProfile" Caption="_@M532_" X="0" Y="290" Width="236" Height="25" CaptionWidth="70" Font="2">
      <DataField DataType="filereader" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
  </WndForm>
</PMML>
)";

// Landscape, 320 x 240.
inline constexpr char form_658[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmStartup" Type="Dialog" X="0" Y="0" Width="320" Height="240" Font="2" BackColor="0x000000" ForeColor="0xFFFFFF">
    <WndOwnerDrawFrame Name="frmSplash" X="0" Y="0" Width="320" Height="240" OnPaint="OnSplashPaint"/>
    <WndProperty Name="prpProfile" Caption="_@M532_" X="0" Y="205" Width="256" Height="30" CaptionWidth="70" Font="2">
      <DataField DataType="filereader" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndButton Name="cmdClose" Caption="_@M48_" X="260" Y="207" Width="60" Height="26" Font="2" OnClickNotify="OnCloseClicked"/>
  </WndForm>
</PMML>
)";
