// The analysis dialog: a chart, its text block and the page buttons.
#pragma once

// Portrait, 240 x 320: the chart on top, the text and the buttons below.
inline constexpr char form_606[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmAnalysis" Type="Dialog" Caption="_@M93_" X="0" Y="0" Width="240" Height="320" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndOwnerDrawFrame Name="frmGrid" X="0" Y="0" Width="240" Height="190" OnPaint="OnAnalysisPaint"/>
    <WndFrame Name="frmInfo" X="2" Y="192" Width="118" Height="104" Font="1"/>
    <WndButton Name="cmdCalc" Caption="_@M885_" X="122" Y="192" Width="116" Height="32" Font="2" OnClickNotify="OnCalcClicked"/>
    <WndButton Name="cmdPrev" Caption="&lt;" X="122" Y="226" Width="56" Height="32" Font="2" OnClickNotify="OnPrevClicked"/>
    <WndButton Name="cmdNext" Caption="&gt;" X="182" Y="226" Width="56" Height="32" Font="2" OnClickNotify="OnNextClicked"/>
    <WndButton Name="cmdClose" Caption="_@M186_" X="122" Y="260" Width="116" Height="32" Font="2" OnClickNotify="OnCloseClicked"/>
  </WndForm>
</PMML>
)";

// Landscape, 320 x 240: the text and the buttons on the left, the chart on
// the right.
inline constexpr char form_649[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmAnalysis" Type="Dialog" Caption="_@M93_" X="0" Y="0" Width="320" Height="240" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndFrame Name="frmInfo" X="2" Y="2" Width="96" Height="98" Font="1"/>
    <WndButton Name="cmdCalc" Caption="_@M885_" X="2" Y="102" Width="96" Height="34" Font="2" OnClickNotify="OnCalcClicked"/>
    <WndButton Name="cmdPrev" Caption="&lt;" X="2" Y="140" Width="46" Height="34" Font="2" OnClickNotify="OnPrevClicked"/>
    <WndButton Name="cmdNext" Caption="&gt;" X="52" Y="140" Width="46" Height="34" Font="2" OnClickNotify="OnNextClicked"/>
    <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="178" Width="96" Height="34" Font="2" OnClickNotify="OnCloseClicked"/>
    <WndOwnerDrawFrame Name="frmGrid" X="100" Y="0" Width="220" Height="218" OnPaint="OnAnalysisPaint"/>
  </WndForm>
</PMML>
)";
