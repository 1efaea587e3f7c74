// The BlueFlyVario's settings on three pages; every changed value is written
// to the variometer at once.
#pragma once

// Landscape, 320 x 240.
inline constexpr char form_688[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmBlueFly" Type="Dialog" Caption="BlueFlyVario" X="0" Y="0" Width="320" Height="240" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndButton Name="cmdNext" Caption="_@M460_" X="2" Y="2" Width="70" Height="40" Font="2" OnClickNotify="OnNextClicked"/>
    <WndButton Name="cmdPrev" Caption="_@M6_" X="2" Y="46" Width="70" Height="40" Font="2" OnClickNotify="OnPrevClicked"/>
    <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="176" Width="70" Height="40" Font="2" OnClickNotify="OnClose"/>
    <WndFrame Name="1" X="74" Y="0" Width="244" Height="218">
      <WndProperty Name="BQH" Caption="_@M2158_" X="0" Y="1" Width="244" Height="34" CaptionWidth="150" Font="1" Help="_@H1271_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f Pa" EditFormat="%.0f" Step="1" OnDataAccess="OnParamData"/>
      </WndProperty>
      <WndProperty Name="BFL" Caption="_@M2159_" X="0" Y="37" Width="244" Height="34" CaptionWidth="150" Font="1" Help="_@H1272_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.02f m/s" EditFormat="%.02f" Step="0.01" OnDataAccess="OnParamData"/>
      </WndProperty>
      <WndProperty Name="BOL" Caption="_@M2160_" X="0" Y="73" Width="244" Height="34" CaptionWidth="150" Font="1" Help="_@H1273_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.02f m/s" EditFormat="%.02f" Step="0.01" OnDataAccess="OnParamData"/>
      </WndProperty>
      <WndProperty Name="BFS" Caption="_@M2161_" X="0" Y="109" Width="244" Height="34" CaptionWidth="150" Font="1" Help="_@H1274_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="-%.02f m/s" EditFormat="%.02f" Step="0.01" OnDataAccess="OnParamData"/>
      </WndProperty>
      <WndProperty Name="BOS" Caption="_@M2162_" X="0" Y="145" Width="244" Height="34" CaptionWidth="150" Font="1" Help="_@H1275_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="-%.02f m/s" EditFormat="%.02f" Step="0.01" OnDataAccess="OnParamData"/>
      </WndProperty>
      <WndProperty Name="BFK" Caption="_@M2163_" X="0" Y="181" Width="244" Height="34" CaptionWidth="150" Font="1" Help="_@H1276_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.02f" EditFormat="%.02f" Step="0.01" OnDataAccess="OnParamData"/>
      </WndProperty>
    </WndFrame>
    <WndFrame Name="2" X="74" Y="0" Width="244" Height="218">
      <WndProperty Name="BFQ" Caption="_@M2164_" X="0" Y="1" Width="244" Height="34" CaptionWidth="150" Font="1" Help="_@H1277_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f Hz" EditFormat="%.0f" Step="1" OnDataAccess="OnParamData"/>
      </WndProperty>
      <WndProperty Name="BFI" Caption="_@M2165_" X="0" Y="37" Width="244" Height="34" CaptionWidth="150" Font="1" Help="_@H1278_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f Hz" EditFormat="%.0f" Step="1" OnDataAccess="OnParamData"/>
      </WndProperty>
      <WndProperty Name="BSQ" Caption="_@M2166_" X="0" Y="73" Width="244" Height="34" CaptionWidth="150" Font="1" Help="_@H1279_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f Hz" EditFormat="%.0f" Step="1" OnDataAccess="OnParamData"/>
      </WndProperty>
      <WndProperty Name="BSI" Caption="_@M2167_" X="0" Y="109" Width="244" Height="34" CaptionWidth="150" Font="1" Help="_@H1280_">
        <DataField DataType="double" DisplayFormat="%.0f Hz" EditFormat="%.0f" Step="1" OnDataAccess="OnParamData"/>
      </WndProperty>
      <WndProperty Name="BVL" Caption="_@M2168_" X="0" Y="145" Width="244" Height="34" CaptionWidth="150" Font="1" Help="_@H1281_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.02f" EditFormat="%.02f" Step="0.01" OnDataAccess="OnParamData"/>
      </WndProperty>
      <WndProperty Name="BRM" Caption="_@M2169_" X="0" Y="181" Width="244" Height="34" CaptionWidth="150" Font="1" Help="_@H1282_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.02f" EditFormat="%.02f" Step="0.01" OnDataAccess="OnParamData"/>
      </WndProperty>
    </WndFrame>
    <WndFrame Name="3" X="74" Y="0" Width="244" Height="218">
      <WndProperty Name="BAC" Caption="_@M2170_" X="0" Y="1" Width="244" Height="34" CaptionWidth="150" Font="1" Help="_@H1283_">
        <DataField DataType="boolean" OnDataAccess="OnParamData"/>
      </WndProperty>
      <WndProperty Name="BAD" Caption="_@M2171_" X="0" Y="37" Width="244" Height="34" CaptionWidth="150" Font="1" Help="_@H1284_">
        <DataField DataType="boolean" OnDataAccess="OnParamData"/>
      </WndProperty>
      <WndProperty Name="BTH" Caption="_@M2172_" X="0" Y="73" Width="244" Height="34" CaptionWidth="150" Font="1" Help="_@H1285_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f" EditFormat="%.0f" Step="1" OnDataAccess="OnParamData"/>
      </WndProperty>
      <WndProperty Name="BOM" Caption="_@M2173_" X="0" Y="109" Width="244" Height="34" CaptionWidth="150" Font="1" Help="_@H1286_">
        <DataField DataType="enum" OnDataAccess="OnParamData"/>
      </WndProperty>
      <WndProperty Name="BOF" Caption="_@M2176_" X="0" Y="145" Width="244" Height="34" CaptionWidth="150" Font="1" Help="_@H1287_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f ms" EditFormat="%.0f" Step="20" OnDataAccess="OnParamData"/>
      </WndProperty>
    </WndFrame>
  </WndForm>
</PMML>
)";

// Portrait, 240 x 320.
inline constexpr char form_689[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmBlueFly" Type="Dialog" Caption="BlueFlyVario" X="0" Y="0" Width="240" Height="320" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndButton Name="cmdNext" Caption="_@M460_" X="2" Y="2" Width="66" Height="44" Font="2" OnClickNotify="OnNextClicked"/>
    <WndButton Name="cmdPrev" Caption="_@M6_" X="2" Y="50" Width="66" Height="44" Font="2" OnClickNotify="OnPrevClicked"/>
    <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="252" Width="66" Height="44" Font="2" OnClickNotify="OnClose"/>
    <WndFrame Name="1" X="70" Y="0" Width="168" Height="302">
      <WndProperty Name="BQH" Caption="_@M2158_" X="0" Y="1" Width="168" Height="48" CaptionWidth="0" Font="1" Help="_@H1271_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f Pa" EditFormat="%.0f" Step="1" OnDataAccess="OnParamData"/>
      </WndProperty>
      <WndProperty Name="BFL" Caption="_@M2159_" X="0" Y="51" Width="168" Height="48" CaptionWidth="0" Font="1" Help="_@H1272_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.02f m/s" EditFormat="%.02f" Step="0.01" OnDataAccess="OnParamData"/>
      </WndProperty>
      <WndProperty Name="BOL" Caption="_@M2160_" X="0" Y="101" Width="168" Height="48" CaptionWidth="0" Font="1" Help="_@H1273_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.02f m/s" EditFormat="%.02f" Step="0.01" OnDataAccess="OnParamData"/>
      </WndProperty>
      <WndProperty Name="BFS" Caption="_@M2161_" X="0" Y="151" Width="168" Height="48" CaptionWidth="0" Font="1" Help="_@H1274_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="-%.02f m/s" EditFormat="%.02f" Step="0.01" OnDataAccess="OnParamData"/>
      </WndProperty>
      <WndProperty Name="BOS" Caption="_@M2162_" X="0" Y="201" Width="168" Height="48" CaptionWidth="0" Font="1" Help="_@H1275_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="-%.02f m/s" EditFormat="%.02f" Step="0.01" OnDataAccess="OnParamData"/>
      </WndProperty>
      <WndProperty Name="BFK" Caption="_@M2163_" X="0" Y="251" Width="168" Height="48" CaptionWidth="0" Font="1" Help="_@H1276_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.02f" EditFormat="%.02f" Step="0.01" OnDataAccess="OnParamData"/>
      </WndProperty>
    </WndFrame>
    <WndFrame Name="2" X="70" Y="0" Width="168" Height="302">
      <WndProperty Name="BFQ" Caption="_@M2164_" X="0" Y="1" Width="168" Height="48" CaptionWidth="0" Font="1" Help="_@H1277_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f Hz" EditFormat="%.0f" Step="1" OnDataAccess="OnParamData"/>
      </WndProperty>
      <WndProperty Name="BFI" Caption="_@M2165_" X="0" Y="51" Width="168" Height="48" CaptionWidth="0" Font="1" Help="_@H1278_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f Hz" EditFormat="%.0f" Step="1" OnDataAccess="OnParamData"/>
      </WndProperty>
      <WndProperty Name="BSQ" Caption="_@M2166_" X="0" Y="101" Width="168" Height="48" CaptionWidth="0" Font="1" Help="_@H1279_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f Hz" EditFormat="%.0f" Step="1" OnDataAccess="OnParamData"/>
      </WndProperty>
      <WndProperty Name="BSI" Caption="_@M2167_" X="0" Y="151" Width="168" Height="48" CaptionWidth="0" Font="1" Help="_@H1280_">
        <DataField DataType="double" DisplayFormat="%.0f Hz" EditFormat="%.0f" Step="1" OnDataAccess="OnParamData"/>
      </WndProperty>
      <WndProperty Name="BVL" Caption="_@M2168_" X="0" Y="201" Width="168" Height="48" CaptionWidth="0" Font="1" Help="_@H1281_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.02f" EditFormat="%.02f" Step="0.01" OnDataAccess="OnParamData"/>
      </WndProperty>
      <WndProperty Name="BRM" Caption="_@M2169_" X="0" Y="251" Width="168" Height="48" CaptionWidth="0" Font="1" Help="_@H1282_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.02f" EditFormat="%.02f" Step="0.01" OnDataAccess="OnParamData"/>
      </WndProperty>
    </WndFrame>
    <WndFrame Name="3" X="70" Y="0" Width="168" Height="302">
      <WndProperty Name="BAC" Caption="_@M2170_" X="0" Y="1" Width="168" Height="48" CaptionWidth="0" Font="1" Help="_@H1283_">
        <DataField DataType="boolean" OnDataAccess="OnParamData"/>
      </WndProperty>
      <WndProperty Name="BAD" Caption="_@M2171_" X="0" Y="51" Width="168" Height="48" CaptionWidth="0" Font="1" Help="_@H1284_">
        <DataField DataType="boolean" OnDataAccess="OnParamData"/>
      </WndProperty>
      <WndProperty Name="BTH" Caption="_@M2172_" X="0" Y="101" Width="168" Height="48" CaptionWidth="0" Font="1" Help="_@H1285_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f" EditFormat="%.0f" Step="1" OnDataAccess="OnParamData"/>
      </WndProperty>
      <WndProperty Name="BOM" Caption="_@M2173_" X="0" Y="151" Width="168" Height="48" CaptionWidth="0" Font="1" Help="_@H1286_">
        <DataField DataType="enum" OnDataAccess="OnParamData"/>
      </WndProperty>
      <WndProperty Name="BOF" Caption="_@M2176_" X="0" Y="201" Width="168" Height="48" CaptionWidth="0" Font="1" Help="_@H1287_" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f ms" EditFormat="%.0f" Step="20" OnDataAccess="OnParamData"/>
      </WndProperty>
    </WndFrame>
  </WndForm>
</PMML>
)";
