// The airspace classes list (what is drawn and warned of, or each class's
// colour) and the colour list it opens.
#pragma once

// Classes, portrait 240 x 320.
inline constexpr char form_600[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmAirspace" Type="Dialog" Caption="_@M68_" X="0" Y="0" Width="240" Height="320" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndListFrame Name="frmAirspaceList" X="2" Y="36" Width="-1" Height="-1" Font="2" OnListInfo="OnAirspaceListInfo">
      <WndOwnerDrawFrame Name="frmAirspaceListEntry" X="2" Y="2" Width="-1" Height="22" Font="2" OnPaint="OnAirspacePaintListItem"/>
    </WndListFrame>
    <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="2" Width="116" Height="30" Font="2" Tag="0" OnClickNotify="OnCloseClicked"/>
    <WndButton Name="cmdLookup" Caption="_@M411_" X="122" Y="2" Width="-2" Height="30" Font="2" Tag="0" OnClickNotify="OnLookupClicked"/>
  </WndForm>
</PMML>
)";

// Classes, landscape 320 x 240.
inline constexpr char form_651[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmAirspace" Type="Dialog" Caption="_@M68_" X="0" Y="0" Width="320" Height="240" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndListFrame Name="frmAirspaceList" X="74" Y="0" Width="-1" Height="-1" Font="2" OnListInfo="OnAirspaceListInfo">
      <WndOwnerDrawFrame Name="frmAirspaceListEntry" X="2" Y="2" Width="-1" Height="20" Font="2" OnPaint="OnAirspacePaintListItem"/>
    </WndListFrame>
    <WndFrame Name="" X="0" Y="0" Width="72" Height="-1" Font="2">
      <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="2" Width="68" Height="34" Font="2" Tag="0" OnClickNotify="OnCloseClicked"/>
      <WndButton Name="cmdLookup" Caption="_@M411_" X="2" Y="40" Width="68" Height="34" Font="2" Tag="0" OnClickNotify="OnLookupClicked"/>
    </WndFrame>
  </WndForm>
</PMML>
)";

// Colours, portrait 240 x 320.
inline constexpr char form_601[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmAirspaceColours" Type="Dialog" Caption="_@M593_" X="0" Y="0" Width="240" Height="320" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndListFrame Name="frmAirspaceColoursList" X="2" Y="36" Width="-1" Height="-1" Font="2" OnListInfo="OnAirspaceColoursListInfo">
      <WndOwnerDrawFrame Name="frmAirspaceColoursListEntry" X="2" Y="2" Width="-1" Height="22" Font="2" OnPaint="OnAirspaceColoursPaintListItem"/>
    </WndListFrame>
    <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="2" Width="-2" Height="30" Font="2" Tag="0" OnClickNotify="OnCloseClicked"/>
  </WndForm>
</PMML>
)";

// Colours, landscape 320 x 240.
inline constexpr char form_652[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmAirspaceColours" Type="Dialog" Caption="_@M593_" X="0" Y="0" Width="320" Height="240" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndListFrame Name="frmAirspaceColoursList" X="74" Y="0" Width="-1" Height="-1" Font="2" OnListInfo="OnAirspaceColoursListInfo">
      <WndOwnerDrawFrame Name="frmAirspaceColoursListEntry" X="2" Y="2" Width="-1" Height="20" Font="2" OnPaint="OnAirspaceColoursPaintListItem"/>
    </WndListFrame>
    <WndFrame Name="" X="0" Y="0" Width="72" Height="-1" Font="2">
      <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="2" Width="68" Height="34" Font="2" Tag="0" OnClickNotify="OnCloseClicked"/>
    </WndFrame>
  </WndForm>
</PMML>
)";
