// The multimap pages switched on or off, and what each value place over the
// map shows.
#pragma once

// Multimaps, both orientations.
inline constexpr char form_682[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmSetMultimaps" Type="Dialog" Caption="_@M1822_" X="0" Y="0" Width="240" Height="240" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndProperty Name="prpMultimap1" Caption="1 " X="2" Y="2" Width="-2" Height="24" CaptionWidth="130" Font="2" Help="_@H1262_">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpMultimap2" Caption="2 " X="2" Y="27" Width="-2" Height="24" CaptionWidth="130" Font="2" Help="_@H1262_">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpMultimap3" Caption="3 " X="2" Y="52" Width="-2" Height="24" CaptionWidth="130" Font="2" Help="_@H1262_">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpMultimap4" Caption="4 " X="2" Y="77" Width="-2" Height="24" CaptionWidth="130" Font="2" Help="_@H1262_">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="105" Width="116" Height="26" Font="2" Tag="0" OnClickNotify="OnCloseClicked"/>
    <WndButton Name="cmdReset" Caption="_@M560_" X="122" Y="105" Width="-2" Height="26" Font="2" Tag="0" OnClickNotify="OnResetClicked"/>
  </WndForm>
</PMML>
)";


// Overlays, both orientations.
inline constexpr char form_681[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmSetOverlays" Type="Dialog" Caption="_@M2079_" X="0" Y="0" Width="240" Height="240" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndProperty Name="prpTopLeft" Caption="_@M1891_" X="2" Y="2" Width="-2" Height="19" CaptionWidth="130" Font="2" Help="_@H1293_">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpTopMid" Caption="_@M1892_" X="2" Y="21" Width="-2" Height="19" CaptionWidth="130" Font="2" Help="_@H1293_">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpTopRight" Caption="_@M1893_" X="2" Y="40" Width="-2" Height="19" CaptionWidth="130" Font="2" Help="_@H1293_">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpRightTop" Caption="_@M1894_" X="2" Y="59" Width="-2" Height="19" CaptionWidth="130" Font="2" Help="_@H1293_">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpRightMid" Caption="_@M1895_" X="2" Y="78" Width="-2" Height="19" CaptionWidth="130" Font="2" Help="_@H1293_">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpRightBottom" Caption="_@M1896_" X="2" Y="97" Width="-2" Height="19" CaptionWidth="130" Font="2" Help="_@H1293_">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpLeftTop" Caption="_@M1897_" X="2" Y="116" Width="-2" Height="19" CaptionWidth="130" Font="2" Help="_@H1293_">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpLeftMid" Caption="_@M1898_" X="2" Y="135" Width="-2" Height="19" CaptionWidth="130" Font="2" Help="_@H1293_">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpLeftBottom" Caption="_@M1899_" X="2" Y="154" Width="-2" Height="19" CaptionWidth="130" Font="2" Help="_@H1293_">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpLeftDown" Caption="_@M1900_" X="2" Y="173" Width="-2" Height="19" CaptionWidth="130" Font="2" Help="_@H1293_">
      <DataField DataType="enum" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="195" Width="116" Height="26" Font="2" Tag="0" OnClickNotify="OnCloseClicked"/>
    <WndButton Name="cmdReset" Caption="_@M560_" X="122" Y="195" Width="-2" Height="26" Font="2" Tag="0" OnClickNotify="OnResetClicked"/>
  </WndForm>
</PMML>
)";
