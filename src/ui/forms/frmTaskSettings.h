// The small task dialogs: the start confirmation, the task rules and the
// paraglider time gates. One layout each for both orientations.
#pragma once

// The start confirmation, a popup of 240 x 150.
inline constexpr char form_627[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmStartTaskRegular" Type="Dialog" Caption="_@M692_" X="0" Y="40" Width="240" Height="150" Popup="1" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndProperty Name="prpTime" Caption="_@M717_" X="2" Y="2" Width="234" Height="24" CaptionWidth="110" ReadOnly="1" Font="2"/>
    <WndProperty Name="prpSpeed" Caption="_@M627_" X="2" Y="28" Width="234" Height="24" CaptionWidth="110" ReadOnly="1" Font="2"/>
    <WndProperty Name="prpAltitude" Caption="_@M88_" X="2" Y="54" Width="234" Height="24" CaptionWidth="110" ReadOnly="1" Font="2"/>
    <WndButton Name="cmdClose" Caption="_@M566_" X="2" Y="82" Width="114" Height="44" Font="2" OnClickNotify="OnCloseClicked"/>
    <WndButton Name="cmdStartAnyway" Caption="_@M636_" X="120" Y="82" Width="116" Height="44" Font="2" OnClickNotify="OnStartTaskAnywayClicked"/>
  </WndForm>
</PMML>
)";

// The task rules, a popup of 240 x 240.
inline constexpr char form_643[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmTaskRules" Type="Dialog" Caption="_@M690_" X="0" Y="0" Width="240" Height="240" Popup="1" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndProperty Name="prpStartMaxSpeed" Caption="_@M643_" X="2" Y="2" Width="234" Height="22" CaptionWidth="140" Font="1" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Min="0" Max="300" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpStartMaxSpeedMargin" Caption="_@M646_" X="2" Y="24" Width="234" Height="22" CaptionWidth="140" Font="1" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Min="0" Max="300" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpStartMaxHeight" Caption="_@M641_" X="2" Y="46" Width="234" Height="22" CaptionWidth="140" Font="1" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Min="0" Max="20000" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpStartMaxHeightMargin" Caption="_@M645_" X="2" Y="68" Width="234" Height="22" CaptionWidth="140" Font="1" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Min="0" Max="20000" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpStartHeightRef" Caption="_@M639_" X="2" Y="90" Width="234" Height="22" CaptionWidth="140" Font="1">
      <DataField DataType="enum"/>
    </WndProperty>
    <WndProperty Name="prpFinishMinHeight" Caption="_@M292_" X="2" Y="112" Width="234" Height="22" CaptionWidth="140" Font="1" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Min="0" Max="20000" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpFAIFinishHeight" Caption="_@M275_" X="2" Y="134" Width="234" Height="22" CaptionWidth="140" Font="1">
      <DataField DataType="boolean"/>
    </WndProperty>
    <WndProperty Name="prpFAI28_45Threshold" Caption="_@M2247_" X="2" Y="156" Width="234" Height="22" CaptionWidth="140" Font="1">
      <DataField DataType="enum"/>
    </WndProperty>
    <WndButton Name="cmdClose" Caption="_@M186_" X="60" Y="182" Width="120" Height="34" Font="2" OnClickNotify="OnCloseClicked"/>
  </WndForm>
</PMML>
)";

// The time gates, a popup of 240 x 220.
inline constexpr char form_628[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmTimeGates" Type="Dialog" Caption="_@M513_" X="0" Y="0" Width="240" Height="220" Popup="1" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndProperty Name="prpPGOptimizeRoute" Caption="_@M1686_" X="2" Y="2" Width="234" Height="24" CaptionWidth="140" Font="1">
      <DataField DataType="boolean"/>
    </WndProperty>
    <WndProperty Name="prpPGNumberOfGates" Caption="_@M748_" X="2" Y="28" Width="234" Height="24" CaptionWidth="140" Font="1">
      <DataField DataType="double" DisplayFormat="%.0f" EditFormat="%.0f" Min="0" Max="20" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpPGOpenTimeH" Caption="_@M747_" X="2" Y="54" Width="168" Height="24" CaptionWidth="100" Font="1">
      <DataField DataType="double" DisplayFormat="%02.0f" EditFormat="%.0f" Min="0" Max="23" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpPGOpenTimeM" Caption=":" X="170" Y="54" Width="66" Height="24" CaptionWidth="10" Font="1">
      <DataField DataType="double" DisplayFormat="%02.0f" EditFormat="%02.0f" Min="0" Max="59" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpPGGateIntervalTime" Caption="_@M320_" X="2" Y="80" Width="234" Height="24" CaptionWidth="140" Font="1" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0f min" EditFormat="%.0f" Min="1" Max="480" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpPGCloseTimeH" Caption="_@M2153_" X="2" Y="106" Width="168" Height="24" CaptionWidth="100" Font="1">
      <DataField DataType="double" DisplayFormat="%02.0f" EditFormat="%.0f" Min="0" Max="23" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpPGCloseTimeM" Caption=":" X="170" Y="106" Width="66" Height="24" CaptionWidth="10" Font="1">
      <DataField DataType="double" DisplayFormat="%02.0f" EditFormat="%02.0f" Min="0" Max="59" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpPGStartOut" Caption="_@M1428_" X="2" Y="132" Width="234" Height="24" CaptionWidth="140" Font="1">
      <DataField DataType="enum"/>
    </WndProperty>
    <WndButton Name="cmdClose" Caption="_@M186_" X="60" Y="162" Width="120" Height="34" Font="2" OnClickNotify="OnCloseClicked"/>
  </WndForm>
</PMML>
)";
