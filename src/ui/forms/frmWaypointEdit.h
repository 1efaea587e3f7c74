// The waypoint editor: name, comment, position in the pilot's coordinate
// format (or UTM), elevation and kind.
#pragma once

// Portrait, 240 x 320.
inline constexpr char form_641[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmWaypointEdit" Type="Dialog" Caption="_@M795_" X="0" Y="0" Width="240" Height="320" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndButton Name="cmdName" Caption="" X="2" Y="2" Width="236" Height="28" Font="2"/>
    <WndButton Name="cmdComment" Caption="" X="2" Y="32" Width="236" Height="28" Font="2"/>
    <WndProperty Name="prpLatitudeSign" Caption="_@M1233_" X="2" Y="62" Width="58" Height="40" CaptionWidth="0" Font="2">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpLatitudeD" Caption="" X="61" Y="62" Width="58" Height="40" CaptionWidth="0" Font="2" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0fd" EditFormat="%.0f" Min="0" Max="90" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpLatitudeM" Caption="" X="120" Y="62" Width="58" Height="40" CaptionWidth="0" Font="2" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0fm" EditFormat="%.0f" Min="0" Max="59" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpLatitudeS" Caption="" X="179" Y="62" Width="58" Height="40" CaptionWidth="0" Font="2" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0fs" EditFormat="%.0f" Min="0" Max="59" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpLatitudemmm" Caption="" X="179" Y="62" Width="58" Height="40" CaptionWidth="0" Font="2" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0f" EditFormat="%.0f" Min="0" Max="999" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpLatitudeDDDD" Caption="" X="120" Y="62" Width="117" Height="40" CaptionWidth="0" Font="2" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%04.0f" EditFormat="%.0f" Min="0" Max="9999" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpLongitudeSign" Caption="_@M1235_" X="2" Y="104" Width="58" Height="40" CaptionWidth="0" Font="2">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpLongitudeD" Caption="" X="61" Y="104" Width="58" Height="40" CaptionWidth="0" Font="2" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0fd" EditFormat="%.0f" Min="0" Max="180" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpLongitudeM" Caption="" X="120" Y="104" Width="58" Height="40" CaptionWidth="0" Font="2" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0fm" EditFormat="%.0f" Min="0" Max="59" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpLongitudeS" Caption="" X="179" Y="104" Width="58" Height="40" CaptionWidth="0" Font="2" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0fs" EditFormat="%.0f" Min="0" Max="59" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpLongitudemmm" Caption="" X="179" Y="104" Width="58" Height="40" CaptionWidth="0" Font="2" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0f" EditFormat="%.0f" Min="0" Max="999" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpLongitudeDDDD" Caption="" X="120" Y="104" Width="117" Height="40" CaptionWidth="0" Font="2" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%04.0f" EditFormat="%.0f" Min="0" Max="9999" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpAltitude" Caption="_@M89_" X="2" Y="146" Width="236" Height="26" CaptionWidth="118" Font="2" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Min="0" Max="30000" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpFlags" Caption="_@M752_" X="2" Y="174" Width="236" Height="26" CaptionWidth="118" Font="2">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="204" Width="236" Height="34" Font="2" OnClickNotify="OnCloseClicked"/>
  </WndForm>
</PMML>
)";

// Landscape, 320 x 240.
inline constexpr char form_660[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmWaypointEdit" Type="Dialog" Caption="_@M795_" X="0" Y="0" Width="320" Height="240" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndButton Name="cmdName" Caption="" X="2" Y="2" Width="157" Height="28" Font="2"/>
    <WndButton Name="cmdComment" Caption="" X="161" Y="2" Width="157" Height="28" Font="2"/>
    <WndProperty Name="prpLatitudeSign" Caption="_@M1233_" X="2" Y="32" Width="78" Height="40" CaptionWidth="0" Font="2">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpLatitudeD" Caption="" X="81" Y="32" Width="78" Height="40" CaptionWidth="0" Font="2" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0fd" EditFormat="%.0f" Min="0" Max="90" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpLatitudeM" Caption="" X="160" Y="32" Width="78" Height="40" CaptionWidth="0" Font="2" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0fm" EditFormat="%.0f" Min="0" Max="59" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpLatitudeS" Caption="" X="239" Y="32" Width="78" Height="40" CaptionWidth="0" Font="2" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0fs" EditFormat="%.0f" Min="0" Max="59" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpLatitudemmm" Caption="" X="239" Y="32" Width="78" Height="40" CaptionWidth="0" Font="2" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0f" EditFormat="%.0f" Min="0" Max="999" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpLatitudeDDDD" Caption="" X="160" Y="32" Width="157" Height="40" CaptionWidth="0" Font="2" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%04.0f" EditFormat="%.0f" Min="0" Max="9999" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpLongitudeSign" Caption="_@M1235_" X="2" Y="74" Width="78" Height="40" CaptionWidth="0" Font="2">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpLongitudeD" Caption="" X="81" Y="74" Width="78" Height="40" CaptionWidth="0" Font="2" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0fd" EditFormat="%.0f" Min="0" Max="180" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpLongitudeM" Caption="" X="160" Y="74" Width="78" Height="40" CaptionWidth="0" Font="2" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0fm" EditFormat="%.0f" Min="0" Max="59" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpLongitudeS" Caption="" X="239" Y="74" Width="78" Height="40" CaptionWidth="0" Font="2" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0fs" EditFormat="%.0f" Min="0" Max="59" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpLongitudemmm" Caption="" X="239" Y="74" Width="78" Height="40" CaptionWidth="0" Font="2" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0f" EditFormat="%.0f" Min="0" Max="999" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpLongitudeDDDD" Caption="" X="160" Y="74" Width="157" Height="40" CaptionWidth="0" Font="2" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%04.0f" EditFormat="%.0f" Min="0" Max="9999" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpAltitude" Caption="_@M89_" X="2" Y="116" Width="316" Height="26" CaptionWidth="158" Font="2" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Min="0" Max="30000" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpFlags" Caption="_@M752_" X="2" Y="144" Width="316" Height="26" CaptionWidth="158" Font="2">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="174" Width="316" Height="34" Font="2" OnClickNotify="OnCloseClicked"/>
  </WndForm>
</PMML>
)";

// UTM, portrait.
inline constexpr char form_678[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmWaypointEditUTM" Type="Dialog" Caption="_@M798_" X="0" Y="0" Width="240" Height="320" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndButton Name="cmdName" Caption="" X="2" Y="2" Width="236" Height="28" Font="2"/>
    <WndButton Name="cmdComment" Caption="" X="2" Y="32" Width="236" Height="28" Font="2"/>
    <WndProperty Name="prpUTMzoneX" Caption="_@M830_" X="2" Y="62" Width="117" Height="40" CaptionWidth="0" Font="2" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0f" EditFormat="%.0f" Min="1" Max="60" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpUTMzoneY" Caption="" X="121" Y="62" Width="117" Height="40" CaptionWidth="0" Font="2">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpUTMeast" Caption="E/N " X="2" Y="104" Width="236" Height="26" CaptionWidth="60" Font="2" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0f" EditFormat="%.0f" Min="0" Max="10000000" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpUTMnorth" Caption="" X="2" Y="132" Width="236" Height="26" CaptionWidth="60" Font="2" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0f" EditFormat="%.0f" Min="0" Max="10000000" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpAltitude" Caption="_@M89_" X="2" Y="160" Width="236" Height="26" CaptionWidth="118" Font="2" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Min="0" Max="30000" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpFlags" Caption="_@M752_" X="2" Y="188" Width="236" Height="26" CaptionWidth="118" Font="2">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="218" Width="236" Height="34" Font="2" OnClickNotify="OnCloseClicked"/>
  </WndForm>
</PMML>
)";

// UTM, landscape.
inline constexpr char form_679[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmWaypointEditUTM" Type="Dialog" Caption="_@M798_" X="0" Y="0" Width="320" Height="240" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndButton Name="cmdName" Caption="" X="2" Y="2" Width="157" Height="28" Font="2"/>
    <WndButton Name="cmdComment" Caption="" X="161" Y="2" Width="157" Height="28" Font="2"/>
    <WndProperty Name="prpUTMzoneX" Caption="_@M830_" X="2" Y="32" Width="157" Height="40" CaptionWidth="0" Font="2" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0f" EditFormat="%.0f" Min="1" Max="60" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpUTMzoneY" Caption="" X="161" Y="32" Width="157" Height="40" CaptionWidth="0" Font="2">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpUTMeast" Caption="E/N " X="2" Y="74" Width="316" Height="26" CaptionWidth="60" Font="2" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0f" EditFormat="%.0f" Min="0" Max="10000000" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpUTMnorth" Caption="" X="2" Y="102" Width="316" Height="26" CaptionWidth="60" Font="2" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0f" EditFormat="%.0f" Min="0" Max="10000000" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpAltitude" Caption="_@M89_" X="2" Y="130" Width="316" Height="26" CaptionWidth="158" Font="2" Keyboard="1">
      <DataField DataType="double" DisplayFormat="%.0f %s" EditFormat="%.0f" Min="0" Max="30000" Step="1"/>
    </WndProperty>
    <WndProperty Name="prpFlags" Caption="_@M752_" X="2" Y="158" Width="316" Height="26" CaptionWidth="158" Font="2">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="188" Width="316" Height="34" Font="2" OnClickNotify="OnCloseClicked"/>
  </WndForm>
</PMML>
)";
