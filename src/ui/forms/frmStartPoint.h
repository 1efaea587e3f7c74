// The alternative start points: a list of the start slots with a row to
// add one, and buttons to clear the list and to close.
#pragma once

// Portrait, 240 x 320.
inline constexpr char form_640[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmStartPoint" Type="Dialog" Caption="_@M86_" X="0" Y="0" Width="240" Height="320" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="2" Width="116" Height="36" Font="2" OnClickNotify="OnCloseClicked"/>
    <WndButton Name="cmdClear" Caption="_@M180_" X="122" Y="2" Width="116" Height="36" Font="2" OnClickNotify="OnClearClicked"/>
    <WndListFrame Name="frmStartPointList" X="2" Y="42" Width="236" Height="254" Font="2" OnListInfo="OnStartPointListInfo">
      <WndOwnerDrawFrame Name="frmStartPointListEntry" X="0" Y="0" Width="200" Height="18" Font="2" OnPaint="OnStartPointPaintListItem"/>
    </WndListFrame>
  </WndForm>
</PMML>
)";

// Landscape, 320 x 240: the buttons at the left.
inline constexpr char form_653[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmStartPoint" Type="Dialog" Caption="_@M86_" X="0" Y="0" Width="320" Height="240" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="2" Width="76" Height="40" Font="2" OnClickNotify="OnCloseClicked"/>
    <WndButton Name="cmdClear" Caption="_@M180_" X="2" Y="46" Width="76" Height="40" Font="2" OnClickNotify="OnClearClicked"/>
    <WndListFrame Name="frmStartPointList" X="82" Y="2" Width="236" Height="214" Font="2" OnListInfo="OnStartPointListInfo">
      <WndOwnerDrawFrame Name="frmStartPointListEntry" X="0" Y="0" Width="200" Height="18" Font="2" OnPaint="OnStartPointPaintListItem"/>
    </WndListFrame>
  </WndForm>
</PMML>
)";
