// The where-am-I report, full screen: the text and a close button.
#pragma once

// Portrait.
inline constexpr char form_614[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmOracle" Type="Dialog" Caption="_@M1690_" X="0" Y="0" Width="240" Height="320" Font="2" BackColor="0x000000" ForeColor="0x000000">
    <WndFrame Name="WndText" X="4" Y="4" Width="-4" Height="-52" Font="2"/>
    <WndButton Name="cmdClose" Caption="_@M186_" X="60" Y="-998" Width="-60" Height="42" Font="2" OnClickNotify="OnCloseClicked"/>
  </WndForm>
</PMML>
)";

// Landscape.
inline constexpr char form_615[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmOracle" Type="Dialog" Caption="_@M1690_" X="0" Y="0" Width="320" Height="240" Font="2" BackColor="0x000000" ForeColor="0x000000">
    <WndFrame Name="WndText" X="4" Y="4" Width="-4" Height="-52" Font="2"/>
    <WndButton Name="cmdClose" Caption="_@M186_" X="100" Y="-998" Width="-100" Height="42" Font="2" OnClickNotify="OnCloseClicked"/>
  </WndForm>
</PMML>
)";
