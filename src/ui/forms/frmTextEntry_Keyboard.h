// The on-screen keyboards: the text keyboard and the numeric pad, both
// named frmTextEntry_Keyboard.
#pragma once

// Text keyboard, portrait, 240 x 320.
inline constexpr char form_637[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmTextEntry_Keyboard" Type="Dialog" Caption="_@M251_" X="0" Y="0" Width="240" Height="320" Font="2" BackColor="0xFFFFFF">
    <WndProperty Name="prpText" Caption="_@M711_" X="0" Y="0" Width="200" Height="30" CaptionWidth="40" ReadOnly="1" Font="2">
      <DataField DataType="STRING"/>
    </WndProperty>
    <WndButton Name="cmdDel" Caption="_@M228_" X="200" Y="0" Width="40" Height="30" Font="2" OnClickNotify="OnDel"/>
    <WndButton Name="prpA" Caption="A" X="0" Y="32" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpB" Caption="B" X="40" Y="32" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpC" Caption="C" X="80" Y="32" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpD" Caption="D" X="120" Y="32" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpE" Caption="E" X="160" Y="32" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpF" Caption="F" X="200" Y="32" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpG" Caption="G" X="0" Y="65" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpH" Caption="H" X="40" Y="65" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpI" Caption="I" X="80" Y="65" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpJ" Caption="J" X="120" Y="65" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpK" Caption="K" X="160" Y="65" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpL" Caption="L" X="200" Y="65" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpM" Caption="M" X="0" Y="98" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpN" Caption="N" X="40" Y="98" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpO" Caption="O" X="80" Y="98" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpP" Caption="P" X="120" Y="98" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpQ" Caption="Q" X="160" Y="98" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpR" Caption="R" X="200" Y="98" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpS" Caption="S" X="0" Y="131" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpT" Caption="T" X="40" Y="131" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpU" Caption="U" X="80" Y="131" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpV" Caption="V" X="120" Y="131" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpW" Caption="W" X="160" Y="131" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpX" Caption="X" X="200" Y="131" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpY" Caption="Y" X="0" Y="164" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpZ" Caption="Z" X="40" Y="164" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpDot" Caption="." X="80" Y="164" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpMin" Caption="-" X="120" Y="164" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpUn" Caption="_" X="160" Y="164" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpAt" Caption="@" X="200" Y="164" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prp1" Caption="1" X="0" Y="197" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prp2" Caption="2" X="40" Y="197" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prp3" Caption="3" X="80" Y="197" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prp4" Caption="4" X="120" Y="197" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prp5" Caption="5" X="160" Y="197" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prp6" Caption="6" X="200" Y="197" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prp7" Caption="7" X="0" Y="230" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prp8" Caption="8" X="40" Y="230" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prp9" Caption="9" X="80" Y="230" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prp0" Caption="0" X="120" Y="230" Width="40" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpSpace" Caption="_@M831_" X="160" Y="230" Width="80" Height="33" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpDate" Caption="_@M219_" X="0" Y="265" Width="60" Height="35" Font="2" OnClickNotify="OnDate"/>
    <WndButton Name="prpTime" Caption="_@M720_" X="60" Y="265" Width="60" Height="35" Font="2" OnClickNotify="OnTime"/>
    <WndButton Name="prpClear" Caption="_@M180_" X="120" Y="265" Width="60" Height="35" Font="2" OnClickNotify="OnClear"/>
    <WndButton Name="prpOk" Caption="Ok" X="180" Y="265" Width="60" Height="35" Font="2" OnClickNotify="OnOk"/>
    <WndProperty Name="prpMatch" Caption="Match:" X="0" Y="265" Width="120" Height="35" CaptionWidth="120" ReadOnly="1" Font="2">
      <DataField DataType="STRING"/>
    </WndProperty>
  </WndForm>
</PMML>
)";

// Text keyboard, landscape, 320 x 240.
inline constexpr char form_638[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmTextEntry_Keyboard" Type="Dialog" Caption="_@M251_" X="0" Y="0" Width="320" Height="240" Font="2" BackColor="0xFFFFFF">
    <WndProperty Name="prpText" Caption="_@M711_" X="0" Y="0" Width="280" Height="28" CaptionWidth="40" ReadOnly="1" Font="2">
      <DataField DataType="STRING"/>
    </WndProperty>
    <WndButton Name="cmdDel" Caption="_@M228_" X="280" Y="0" Width="40" Height="28" Font="2" OnClickNotify="OnDel"/>
    <WndButton Name="prp1" Caption="1" X="0" Y="30" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prp2" Caption="2" X="32" Y="30" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prp3" Caption="3" X="64" Y="30" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prp4" Caption="4" X="96" Y="30" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prp5" Caption="5" X="128" Y="30" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prp6" Caption="6" X="160" Y="30" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prp7" Caption="7" X="192" Y="30" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prp8" Caption="8" X="224" Y="30" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prp9" Caption="9" X="256" Y="30" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prp0" Caption="0" X="288" Y="30" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpQ" Caption="Q" X="0" Y="69" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpW" Caption="W" X="32" Y="69" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpE" Caption="E" X="64" Y="69" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpR" Caption="R" X="96" Y="69" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpT" Caption="T" X="128" Y="69" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpY" Caption="Y" X="160" Y="69" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpU" Caption="U" X="192" Y="69" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpI" Caption="I" X="224" Y="69" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpO" Caption="O" X="256" Y="69" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpP" Caption="P" X="288" Y="69" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpA" Caption="A" X="10" Y="108" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpS" Caption="S" X="42" Y="108" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpD" Caption="D" X="74" Y="108" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpF" Caption="F" X="106" Y="108" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpG" Caption="G" X="138" Y="108" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpH" Caption="H" X="170" Y="108" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpJ" Caption="J" X="202" Y="108" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpK" Caption="K" X="234" Y="108" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpL" Caption="L" X="266" Y="108" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpZ" Caption="Z" X="0" Y="147" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpX" Caption="X" X="32" Y="147" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpC" Caption="C" X="64" Y="147" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpV" Caption="V" X="96" Y="147" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpB" Caption="B" X="128" Y="147" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpN" Caption="N" X="160" Y="147" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpM" Caption="M" X="192" Y="147" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpAt" Caption="@" X="224" Y="147" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpDot" Caption="." X="256" Y="147" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpMin" Caption="-" X="288" Y="147" Width="32" Height="39" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpDate" Caption="_@M219_" X="0" Y="188" Width="48" Height="30" Font="2" OnClickNotify="OnDate"/>
    <WndButton Name="prpTime" Caption="_@M720_" X="48" Y="188" Width="48" Height="30" Font="2" OnClickNotify="OnTime"/>
    <WndButton Name="prpSpace" Caption="_@M831_" X="96" Y="188" Width="80" Height="30" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpClear" Caption="_@M180_" X="176" Y="188" Width="64" Height="30" Font="2" OnClickNotify="OnClear"/>
    <WndButton Name="prpOk" Caption="OK" X="240" Y="188" Width="80" Height="30" Font="2" OnClickNotify="OnOk"/>
    <WndProperty Name="prpMatch" Caption="Match:" X="0" Y="188" Width="96" Height="30" CaptionWidth="90" ReadOnly="1" Font="2">
      <DataField DataType="STRING"/>
    </WndProperty>
  </WndForm>
</PMML>
)";

// Numeric pad, landscape, 320 x 240.
inline constexpr char form_676[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmTextEntry_Keyboard" Type="Dialog" Caption="_@M251_" X="0" Y="0" Width="320" Height="240" Font="2" BackColor="0xFFFFFF">
    <WndProperty Name="prpText" Caption="_@M711_" X="0" Y="0" Width="200" Height="30" CaptionWidth="50" ReadOnly="1" Font="2">
      <DataField DataType="STRING"/>
    </WndProperty>
    <WndProperty Name="prpUnit" Caption="" X="200" Y="0" Width="80" Height="30" CaptionWidth="80" ReadOnly="1" Font="2">
      <DataField DataType="STRING"/>
    </WndProperty>
    <WndButton Name="cmdDel" Caption="_@M228_" X="280" Y="0" Width="40" Height="30" Font="2" OnClickNotify="OnDel"/>
    <WndButton Name="prp1" Caption="1" X="0" Y="32" Width="78" Height="52" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prp2" Caption="2" X="80" Y="32" Width="78" Height="52" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prp3" Caption="3" X="160" Y="32" Width="78" Height="52" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prp0" Caption="0" X="240" Y="32" Width="78" Height="52" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prp4" Caption="4" X="0" Y="84" Width="78" Height="52" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prp5" Caption="5" X="80" Y="84" Width="78" Height="52" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prp6" Caption="6" X="160" Y="84" Width="78" Height="52" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpMin" Caption="-" X="240" Y="84" Width="78" Height="52" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prp7" Caption="7" X="0" Y="136" Width="78" Height="52" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prp8" Caption="8" X="80" Y="136" Width="78" Height="52" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prp9" Caption="9" X="160" Y="136" Width="78" Height="52" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpDot" Caption="." X="240" Y="136" Width="78" Height="52" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="cmdHelp" Caption="_@M336_" X="0" Y="190" Width="106" Height="30" Font="2" OnClickNotify="OnHelpClicked"/>
    <WndButton Name="prpClear" Caption="_@M180_" X="107" Y="190" Width="106" Height="30" Font="2" OnClickNotify="OnClear"/>
    <WndButton Name="prpOk" Caption="OK" X="214" Y="190" Width="106" Height="30" Font="2" OnClickNotify="OnOk"/>
  </WndForm>
</PMML>
)";

// Numeric pad, portrait, 240 x 320.
inline constexpr char form_677[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmTextEntry_Keyboard" Type="Dialog" Caption="_@M251_" X="0" Y="0" Width="240" Height="320" Font="2" BackColor="0xFFFFFF">
    <WndProperty Name="prpText" Caption="_@M711_" X="0" Y="0" Width="160" Height="30" CaptionWidth="50" ReadOnly="1" Font="2">
      <DataField DataType="STRING"/>
    </WndProperty>
    <WndProperty Name="prpUnit" Caption="" X="160" Y="0" Width="50" Height="30" CaptionWidth="50" ReadOnly="1" Font="2">
      <DataField DataType="STRING"/>
    </WndProperty>
    <WndButton Name="cmdDel" Caption="_@M228_" X="210" Y="0" Width="30" Height="30" Font="2" OnClickNotify="OnDel"/>
    <WndButton Name="prp1" Caption="1" X="0" Y="32" Width="78" Height="55" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prp2" Caption="2" X="80" Y="32" Width="78" Height="55" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prp3" Caption="3" X="160" Y="32" Width="78" Height="55" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prp4" Caption="4" X="0" Y="87" Width="78" Height="55" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prp5" Caption="5" X="80" Y="87" Width="78" Height="55" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prp6" Caption="6" X="160" Y="87" Width="78" Height="55" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prp7" Caption="7" X="0" Y="142" Width="78" Height="55" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prp8" Caption="8" X="80" Y="142" Width="78" Height="55" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prp9" Caption="9" X="160" Y="142" Width="78" Height="55" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpMin" Caption="-" X="0" Y="197" Width="78" Height="55" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prp0" Caption="0" X="80" Y="197" Width="78" Height="55" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="prpDot" Caption="." X="160" Y="197" Width="78" Height="55" Font="2" OnClickNotify="OnKey"/>
    <WndButton Name="cmdHelp" Caption="_@M336_" X="0" Y="254" Width="78" Height="36" Font="2" OnClickNotify="OnHelpClicked"/>
    <WndButton Name="prpClear" Caption="_@M180_" X="80" Y="254" Width="78" Height="36" Font="2" OnClickNotify="OnClear"/>
    <WndButton Name="prpOk" Caption="Ok" X="160" Y="254" Width="78" Height="36" Font="2" OnClickNotify="OnOk"/>
  </WndForm>
</PMML>
)";
