// The help viewer: a close button across the top, the wrapped text below.
#pragma once

// Portrait, 240 x 320.
inline constexpr char form_636[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmHelp" Type="Dialog" Caption="_@M336_" X="0" Y="0" Width="240" Height="320" Font="2" BackColor="0xFFFFFF">
    <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="2" Width="234" Height="30" Font="2" OnClickNotify="OnCloseClicked"/>
    <WndListFrame Name="frmDetails" X="2" Y="34" Width="234" Height="260" Font="2" OnListInfo="OnDetailsListInfo">
      <WndOwnerDrawFrame Name="frmDetailsEntry" X="0" Y="0" Width="-1" Height="20" Font="2" OnPaint="OnPaintDetailsListItem"/>
    </WndListFrame>
  </WndForm>
</PMML>
)";

// Landscape, 320 x 240.
inline constexpr char form_650[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmHelp" Type="Dialog" Caption="_@M336_" X="0" Y="0" Width="320" Height="240" Font="2" BackColor="0xFFFFFF">
    <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="2" Width="314" Height="26" Font="2" OnClickNotify="OnCloseClicked"/>
    <WndListFrame Name="frmDetails" X="2" Y="30" Width="314" Height="186" Font="2" OnListInfo="OnDetailsListInfo">
      <WndOwnerDrawFrame Name="frmDetailsEntry" X="0" Y="0" Width="-1" Height="20" Font="2" OnPaint="OnPaintDetailsListItem"/>
    </WndListFrame>
  </WndForm>
</PMML>
)";
