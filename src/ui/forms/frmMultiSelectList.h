// The list of map objects under the finger.
#pragma once

// Portrait, 240 x 320.
inline constexpr char form_602[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmMultiSelectList" Type="Dialog" Caption="_@M595_" X="0" Y="0" Width="240" Height="320" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndListFrame Name="frmMultiSelectListList" X="0" Y="0" Width="-1" Height="252" Font="2" OnListInfo="OnMultiSelectListListInfo">
      <WndOwnerDrawFrame Name="frmMultiSelectListListEntry" X="0" Y="0" Width="-1" Height="36" Font="2" OnPaint="OnMultiSelectListPaintListItem"/>
    </WndListFrame>
    <WndButton Name="cmdUp" Caption="_@M2100_" X="2" Y="256" Width="56" Height="40" Font="2" OnClickNotify="OnUpClicked"/>
    <WndButton Name="cmdEnter" Caption="_@M1654_" X="61" Y="256" Width="56" Height="40" Font="2" OnClickNotify="OnEnterClicked"/>
    <WndButton Name="cmdDown" Caption="_@M2102_" X="120" Y="256" Width="56" Height="40" Font="2" OnClickNotify="OnDownClicked"/>
    <WndButton Name="cmdClose" Caption="_@M186_" X="179" Y="256" Width="58" Height="40" Font="2" OnClickNotify="OnCloseClicked"/>
  </WndForm>
</PMML>
)";

// Landscape, 320 x 240.
inline constexpr char form_603[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmMultiSelectList" Type="Dialog" Caption="_@M595_" X="0" Y="0" Width="320" Height="240" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndListFrame Name="frmMultiSelectListList" X="0" Y="0" Width="254" Height="-1" Font="2" OnListInfo="OnMultiSelectListListInfo">
      <WndOwnerDrawFrame Name="frmMultiSelectListListEntry" X="0" Y="0" Width="-1" Height="36" Font="2" OnPaint="OnMultiSelectListPaintListItem"/>
    </WndListFrame>
    <WndButton Name="cmdUp" Caption="_@M2100_" X="258" Y="2" Width="58" Height="40" Font="2" OnClickNotify="OnUpClicked"/>
    <WndButton Name="cmdEnter" Caption="_@M1654_" X="258" Y="46" Width="58" Height="40" Font="2" OnClickNotify="OnEnterClicked"/>
    <WndButton Name="cmdDown" Caption="_@M2102_" X="258" Y="90" Width="58" Height="40" Font="2" OnClickNotify="OnDownClicked"/>
    <WndButton Name="cmdClose" Caption="_@M186_" X="258" Y="134" Width="58" Height="40" Font="2" OnClickNotify="OnCloseClicked"/>
  </WndForm>
</PMML>
)";
