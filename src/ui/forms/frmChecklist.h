// The notepad, log book and information viewer: page buttons above a list
// of the page's wrapped lines.
#pragma once

// Portrait.
inline constexpr char form_609[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmChecklist" Type="Dialog" Caption="_@M796_" X="0" Y="0" Width="240" Height="320" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndButton Name="cmdPrev" Caption="_@M6_" X="2" Y="2" Width="76" Height="40" Font="2" OnClickNotify="OnPrevClicked"/>
    <WndButton Name="cmdNext" Caption="_@M460_" X="81" Y="2" Width="76" Height="40" Font="2" OnClickNotify="OnNextClicked"/>
    <WndButton Name="cmdClose" Caption="_@M186_" X="160" Y="2" Width="76" Height="40" Font="2"/>
    <WndListFrame Name="frmDetails" X="0" Y="45" Width="-1" Height="-1" Font="1" OnListInfo="OnDetailsListInfo">
      <WndOwnerDrawFrame Name="frmDetailsEntry" X="0" Y="0" Width="-1" Height="20" Font="1" OnPaint="OnPaintDetailsListItem"/>
    </WndListFrame>
  </WndForm>
</PMML>
)";

// Landscape.
inline constexpr char form_647[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmChecklist" Type="Dialog" Caption="_@M796_" X="0" Y="0" Width="320" Height="240" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndButton Name="cmdPrev" Caption="_@M6_" X="2" Y="2" Width="70" Height="40" Font="2" OnClickNotify="OnPrevClicked"/>
    <WndButton Name="cmdNext" Caption="_@M460_" X="2" Y="46" Width="70" Height="40" Font="2" OnClickNotify="OnNextClicked"/>
    <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="90" Width="70" Height="40" Font="2"/>
    <WndListFrame Name="frmDetails" X="75" Y="0" Width="-1" Height="-1" Font="1" OnListInfo="OnDetailsListInfo">
      <WndOwnerDrawFrame Name="frmDetailsEntry" X="0" Y="0" Width="-1" Height="20" Font="1" OnPaint="OnPaintDetailsListItem"/>
    </WndListFrame>
  </WndForm>
</PMML>
)";
