// The map-scale thresholds of the topology layer categories.
#pragma once

// Both orientations.
inline constexpr char form_629[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmSetTopology" Type="Dialog" Caption="_@M731_" X="0" Y="0" Width="240" Height="240" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndProperty Name="prpCat10" Caption="_@M793_" X="2" Y="2" Width="-2" Height="20" CaptionWidth="150" Font="2" Help="_@H600_">
      <DataField DataType="double" DisplayFormat="%.1f" EditFormat="%.1f" Min="0" Max="99" Step="0.1"/>
    </WndProperty>
    <WndProperty Name="prpCat30" Caption="_@M143_" X="2" Y="22" Width="-2" Height="20" CaptionWidth="150" Font="2" Help="_@H601_">
      <DataField DataType="double" DisplayFormat="%.1f" EditFormat="%.1f" Min="0" Max="99" Step="0.1"/>
    </WndProperty>
    <WndProperty Name="prpCat40" Caption="_@M432_" X="2" Y="42" Width="-2" Height="20" CaptionWidth="150" Font="2" Help="_@H601_">
      <DataField DataType="double" DisplayFormat="%.1f" EditFormat="%.1f" Min="0" Max="99" Step="0.1"/>
    </WndProperty>
    <WndProperty Name="prpCat50" Caption="_@M618_" X="2" Y="62" Width="-2" Height="20" CaptionWidth="150" Font="2" Help="_@H602_">
      <DataField DataType="double" DisplayFormat="%.1f" EditFormat="%.1f" Min="0" Max="99" Step="0.1"/>
    </WndProperty>
    <WndProperty Name="prpCat60" Caption="_@M542_" X="2" Y="82" Width="-2" Height="20" CaptionWidth="150" Font="2" Help="_@H601_">
      <DataField DataType="double" DisplayFormat="%.1f" EditFormat="%.1f" Min="0" Max="99" Step="0.1"/>
    </WndProperty>
    <WndProperty Name="prpCat70" Caption="_@M142_" X="2" Y="102" Width="-2" Height="20" CaptionWidth="150" Font="2" Help="_@H601_">
      <DataField DataType="double" DisplayFormat="%.1f" EditFormat="%.1f" Min="0" Max="99" Step="0.1"/>
    </WndProperty>
    <WndProperty Name="prpCat80" Caption="_@M431_" X="2" Y="122" Width="-2" Height="20" CaptionWidth="150" Font="2" Help="_@H602_">
      <DataField DataType="double" DisplayFormat="%.1f" EditFormat="%.1f" Min="0" Max="99" Step="0.1"/>
    </WndProperty>
    <WndProperty Name="prpCat90" Caption="_@M617_" X="2" Y="142" Width="-2" Height="20" CaptionWidth="150" Font="2" Help="_@H602_">
      <DataField DataType="double" DisplayFormat="%.1f" EditFormat="%.1f" Min="0" Max="99" Step="0.1"/>
    </WndProperty>
    <WndProperty Name="prpCat100" Caption="_@M619_" X="2" Y="162" Width="-2" Height="20" CaptionWidth="150" Font="2" Help="_@H602_">
      <DataField DataType="double" DisplayFormat="%.1f" EditFormat="%.1f" Min="0" Max="99" Step="0.1"/>
    </WndProperty>
    <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="184" Width="116" Height="28" Font="2" Tag="0" OnClickNotify="OnCloseClicked"/>
    <WndButton Name="cmdResetTopology" Caption="_@M556_" X="122" Y="184" Width="-2" Height="28" Font="2" Tag="0" OnClickNotify="OnResetTopologyClicked"/>
  </WndForm>
</PMML>
)";
