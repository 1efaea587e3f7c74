// The actions of the custom keys and of the custom menu's entries.
#pragma once

// Custom keys, both orientations.
inline constexpr char form_630[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmSetCustomkeys" Type="Dialog" Caption="_@M205_" X="0" Y="0" Width="240" Height="240" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndProperty Name="prpCustomKeyTime" Caption="_@M721_" X="2" Y="2" Width="-2" Height="20" CaptionWidth="120" Font="2" Help="_@H400_">
      <DataField DataType="double" DisplayFormat="%.0f ms" EditFormat="%.0f" Min="400" Max="1250" Step="50"/>
    </WndProperty>
    <WndFrame Name="" Caption="_@M728_" X="2" Y="23" Width="-2" Height="20" Font="2"/>
    <WndProperty Name="prpCustomKeyModeLeftUpCorner" Caption="_@M388_" X="2" Y="44" Width="-2" Height="20" CaptionWidth="90" Font="2" Help="_@H401_">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpCustomKeyModeRightUpCorner" Caption="_@M568_" X="2" Y="65" Width="-2" Height="20" CaptionWidth="90" Font="2" Help="_@H402_">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndFrame Name="" Caption="_@M150_" X="2" Y="86" Width="-2" Height="20" Font="2"/>
    <WndProperty Name="prpCustomKeyModeLeft" Caption="_@M2400_" X="2" Y="107" Width="-2" Height="20" CaptionWidth="90" Font="2" Help="_@H403_">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpCustomKeyModeCenter" Caption="_@M166_" X="2" Y="128" Width="-2" Height="20" CaptionWidth="90" Font="2" Help="_@H404_">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpCustomKeyModeRight" Caption="_@M2401_" X="2" Y="149" Width="-2" Height="20" CaptionWidth="90" Font="2" Help="_@H405_">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpCustomKeyModeAircraftIcon" Caption="_@M348_" X="2" Y="170" Width="-2" Height="20" CaptionWidth="90" Font="2" Help="_@H406_">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="193" Width="-2" Height="26" Font="2" Tag="0" OnClickNotify="OnCloseClicked"/>
  </WndForm>
</PMML>
)";


// Custom menu, both orientations.
inline constexpr char form_680[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmSetCustommenu" Type="Dialog" Caption="_@M1787_" X="0" Y="0" Width="240" Height="240" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndProperty Name="prpCustomMenu1" Caption="1 " X="2" Y="2" Width="-2" Height="19" CaptionWidth="30" Font="2" Help="_@H1259_">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpCustomMenu2" Caption="2 " X="2" Y="21" Width="-2" Height="19" CaptionWidth="30" Font="2" Help="_@H1259_">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpCustomMenu3" Caption="3 " X="2" Y="40" Width="-2" Height="19" CaptionWidth="30" Font="2" Help="_@H1259_">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpCustomMenu4" Caption="4 " X="2" Y="59" Width="-2" Height="19" CaptionWidth="30" Font="2" Help="_@H1259_">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpCustomMenu5" Caption="5 " X="2" Y="78" Width="-2" Height="19" CaptionWidth="30" Font="2" Help="_@H1259_">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpCustomMenu6" Caption="6 " X="2" Y="97" Width="-2" Height="19" CaptionWidth="30" Font="2" Help="_@H1259_">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpCustomMenu7" Caption="7 " X="2" Y="116" Width="-2" Height="19" CaptionWidth="30" Font="2" Help="_@H1259_">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpCustomMenu8" Caption="8 " X="2" Y="135" Width="-2" Height="19" CaptionWidth="30" Font="2" Help="_@H1259_">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpCustomMenu9" Caption="9 " X="2" Y="154" Width="-2" Height="19" CaptionWidth="30" Font="2" Help="_@H1259_">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpCustomMenu10" Caption="10 " X="2" Y="173" Width="-2" Height="19" CaptionWidth="30" Font="2" Help="_@H1259_">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="195" Width="116" Height="26" Font="2" Tag="0" OnClickNotify="OnCloseClicked"/>
    <WndButton Name="cmdReset" Caption="_@M560_" X="122" Y="195" Width="-2" Height="26" Font="2" Tag="0" OnClickNotify="OnResetClicked"/>
  </WndForm>
</PMML>
)";
