// The stripes of the bottom bar and the info pages the pilot steps through.
#pragma once

// Both orientations.
inline constexpr char form_631[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmSetBottomBar" Type="Dialog" Caption="_@M1605_" X="0" Y="0" Width="240" Height="240" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndProperty Name="prpConfBB1" Caption="_@M1341_" X="2" Y="2" Width="117" Height="26" CaptionWidth="75" Font="2" Help="_@H1220_">
      <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpConfBB6" Caption="_@M1346_" X="121" Y="2" Width="117" Height="26" CaptionWidth="75" Font="2" Help="_@H1220_">
      <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpConfBB2" Caption="_@M1342_" X="2" Y="29" Width="117" Height="26" CaptionWidth="75" Font="2" Help="_@H1220_">
      <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpConfBB7" Caption="_@M1347_" X="121" Y="29" Width="117" Height="26" CaptionWidth="75" Font="2" Help="_@H1220_">
      <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpConfBB3" Caption="_@M1343_" X="2" Y="56" Width="117" Height="26" CaptionWidth="75" Font="2" Help="_@H1220_">
      <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpConfBB8" Caption="_@M1348_" X="121" Y="56" Width="117" Height="26" CaptionWidth="75" Font="2" Help="_@H1220_">
      <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpConfBB4" Caption="_@M1344_" X="2" Y="83" Width="117" Height="26" CaptionWidth="75" Font="2" Help="_@H1220_">
      <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpConfBB9" Caption="_@M1349_" X="121" Y="83" Width="117" Height="26" CaptionWidth="75" Font="2" Help="_@H1220_">
      <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpConfBB5" Caption="_@M1345_" X="2" Y="110" Width="117" Height="26" CaptionWidth="75" Font="2" Help="_@H1220_">
      <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpConfBB0" Caption="_@M1340_" X="121" Y="110" Width="117" Height="26" CaptionWidth="75" Font="2" Help="_@H1220_">
      <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpConfBB0Auto" Caption="_@M1821_" X="2" Y="137" Width="-2" Height="26" CaptionWidth="150" Font="2" Help="_@H1263_">
      <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="167" Width="-2" Height="28" Font="2" Tag="0" OnClickNotify="OnCloseClicked"/>
  </WndForm>
</PMML>
)";

// Both orientations.
inline constexpr char form_632[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmSetInfoPages" Type="Dialog" Caption="_@M1606_" X="0" Y="0" Width="240" Height="240" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndProperty Name="prpIP11" Caption="_@M1610_" X="2" Y="2" Width="117" Height="24" CaptionWidth="75" Font="2" Help="_@H1221_">
      <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpIP14" Caption="_@M1613_" X="121" Y="2" Width="117" Height="24" CaptionWidth="75" Font="2" Help="_@H1221_">
      <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpIP12" Caption="_@M1611_" X="2" Y="27" Width="117" Height="24" CaptionWidth="75" Font="2" Help="_@H1221_">
      <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpIP15" Caption="_@M1614_" X="121" Y="27" Width="117" Height="24" CaptionWidth="75" Font="2" Help="_@H1221_">
      <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpIP13" Caption="_@M1612_" X="2" Y="52" Width="117" Height="24" CaptionWidth="75" Font="2" Help="_@H1221_">
      <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpIP16" Caption="_@M1615_" X="121" Y="52" Width="117" Height="24" CaptionWidth="75" Font="2" Help="_@H1221_">
      <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpIP21" Caption="_@M1616_" X="2" Y="77" Width="117" Height="24" CaptionWidth="75" Font="2" Help="_@H1221_">
      <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpIP17" Caption="_@M1623_" X="121" Y="77" Width="117" Height="24" CaptionWidth="75" Font="2" Help="_@H1221_">
      <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpIP22" Caption="_@M1617_" X="2" Y="102" Width="117" Height="24" CaptionWidth="75" Font="2" Help="_@H1221_">
      <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpIP23" Caption="_@M1618_" X="121" Y="102" Width="117" Height="24" CaptionWidth="75" Font="2" Help="_@H1221_">
      <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpIP31" Caption="_@M1620_" X="2" Y="127" Width="117" Height="24" CaptionWidth="75" Font="2" Help="_@H1221_">
      <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpIP24" Caption="_@M1619_" X="121" Y="127" Width="117" Height="24" CaptionWidth="75" Font="2" Help="_@H1221_">
      <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpIP32" Caption="_@M1621_" X="2" Y="152" Width="117" Height="24" CaptionWidth="75" Font="2" Help="_@H1221_">
      <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndProperty Name="prpIP33" Caption="_@M1622_" X="121" Y="152" Width="117" Height="24" CaptionWidth="75" Font="2" Help="_@H1221_">
      <DataField DataType="boolean" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
    <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="180" Width="-2" Height="28" Font="2" Tag="0" OnClickNotify="OnCloseClicked"/>
  </WndForm>
</PMML>
)";
