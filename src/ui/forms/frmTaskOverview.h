// The task overview: the task list with its legs, the estimated time, and
// the buttons of the task files and the task dialogs. The time gates button
// takes the delete button's place (paragliders have one, not the other).
#pragma once

// Portrait, 240 x 320.
inline constexpr char form_620[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmTaskOverview" Type="Dialog" Caption="_@M688_" X="0" Y="0" Width="240" Height="320" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndListFrame Name="frmTaskList" X="0" Y="0" Width="240" Height="190" Font="1" OnListInfo="OnTaskListInfo">
      <WndOwnerDrawFrame Name="frmTaskListEntry" X="0" Y="0" Width="206" Height="25" Font="1" OnPaint="OnTaskPaintListItem"/>
    </WndListFrame>
    <WndProperty Name="prpAATEst" Caption="_@M247_" X="2" Y="192" Width="236" Height="20" CaptionWidth="118" ReadOnly="1" Font="1">
      <DataField DataType="double" DisplayFormat="%.0f min" EditFormat="%.0f"/>
    </WndProperty>
    <WndProperty Name="prpFile" Caption="_@M285_" X="2" Y="192" Width="236" Height="20" CaptionWidth="118" Visible="0" Font="1">
      <DataField DataType="filereader" Min="0" Max="200"/>
    </WndProperty>
    <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="214" Width="56" Height="32" Font="1" OnClickNotify="OnCloseClicked"/>
    <WndButton Name="cmdClear" Caption="_@M180_" X="61" Y="214" Width="56" Height="32" Font="1" OnClickNotify="OnClearClicked"/>
    <WndButton Name="cmdCalc" Caption="_@M160_" X="120" Y="214" Width="56" Height="32" Font="1" OnClickNotify="OnCalcClicked"/>
    <WndButton Name="cmdLoad" Caption="_@M398_" X="179" Y="214" Width="56" Height="32" Font="1" OnClickNotify="OnLoadClicked"/>
    <WndButton Name="cmdSave" Caption="_@M583_" X="2" Y="248" Width="56" Height="32" Font="1" OnClickNotify="OnSaveClicked"/>
    <WndButton Name="cmdDeclare" Caption="_@M222_" X="61" Y="248" Width="56" Height="32" Font="1" OnClickNotify="OnDeclareClicked"/>
    <WndButton Name="cmdAnalysis" Caption="_@M93_" X="120" Y="248" Width="56" Height="32" Font="1" OnClickNotify="OnAnalysisClicked"/>
    <WndButton Name="cmdDelete" Caption="_@M230_" X="179" Y="248" Width="56" Height="32" Font="1" OnClickNotify="OnDeleteClicked"/>
    <WndButton Name="cmdTimegates" Caption="_@M1747_" Visible="0" X="179" Y="248" Width="56" Height="32" Font="1" OnClickNotify="OnTimegatesClicked"/>
  </WndForm>
</PMML>
)";

// Landscape, 320 x 240.
inline constexpr char form_655[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmTaskOverview" Type="Dialog" Caption="_@M688_" X="0" Y="0" Width="320" Height="240" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndListFrame Name="frmTaskList" X="0" Y="0" Width="214" Height="196" Font="1" OnListInfo="OnTaskListInfo">
      <WndOwnerDrawFrame Name="frmTaskListEntry" X="0" Y="0" Width="180" Height="25" Font="1" OnPaint="OnTaskPaintListItem"/>
    </WndListFrame>
    <WndProperty Name="prpAATEst" Caption="_@M247_" X="2" Y="198" Width="210" Height="20" CaptionWidth="105" ReadOnly="1" Font="1">
      <DataField DataType="double" DisplayFormat="%.0f min" EditFormat="%.0f"/>
    </WndProperty>
    <WndProperty Name="prpFile" Caption="_@M285_" X="2" Y="198" Width="210" Height="20" CaptionWidth="105" Visible="0" Font="1">
      <DataField DataType="filereader" Min="0" Max="200"/>
    </WndProperty>
    <WndButton Name="cmdClose" Caption="_@M186_" X="216" Y="2" Width="50" Height="40" Font="1" OnClickNotify="OnCloseClicked"/>
    <WndButton Name="cmdClear" Caption="_@M180_" X="268" Y="2" Width="50" Height="40" Font="1" OnClickNotify="OnClearClicked"/>
    <WndButton Name="cmdCalc" Caption="_@M160_" X="216" Y="46" Width="50" Height="40" Font="1" OnClickNotify="OnCalcClicked"/>
    <WndButton Name="cmdLoad" Caption="_@M398_" X="268" Y="46" Width="50" Height="40" Font="1" OnClickNotify="OnLoadClicked"/>
    <WndButton Name="cmdSave" Caption="_@M583_" X="216" Y="90" Width="50" Height="40" Font="1" OnClickNotify="OnSaveClicked"/>
    <WndButton Name="cmdDeclare" Caption="_@M222_" X="268" Y="90" Width="50" Height="40" Font="1" OnClickNotify="OnDeclareClicked"/>
    <WndButton Name="cmdAnalysis" Caption="_@M93_" X="216" Y="134" Width="50" Height="40" Font="1" OnClickNotify="OnAnalysisClicked"/>
    <WndButton Name="cmdDelete" Caption="_@M230_" X="268" Y="134" Width="50" Height="40" Font="1" OnClickNotify="OnDeleteClicked"/>
    <WndButton Name="cmdTimegates" Caption="_@M1747_" Visible="0" X="268" Y="134" Width="50" Height="40" Font="1" OnClickNotify="OnTimegatesClicked"/>
  </WndForm>
</PMML>
)";
