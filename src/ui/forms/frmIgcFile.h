// The list of IGC flight logs, newest first, with close and send buttons.
#pragma once

// Portrait.
inline constexpr char form_686[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmIgc" Type="Dialog" Caption="_@M2156_" X="0" Y="0" Width="240" Height="320" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndButton Name="btClose" Caption="_@M186_" X="2" Y="2" Width="116" Height="40" Font="2" OnClickNotify="OnClose"/>
    <WndButton Name="btSend" Caption="_@M2155_" X="121" Y="2" Width="116" Height="40" Font="2" OnClickNotify="OnSend"/>
    <WndProperty Name="prpDeviceList" Caption="_@M2157_" X="2" Y="2" Width="100" Height="20" Visible="0">
      <DataField DataType="enum"/>
    </WndProperty>
    <WndListFrame Name="frmIgcFileList" X="0" Y="45" Width="-1" Height="-1" Font="2" OnListInfo="OnIgcFileListInfo">
      <WndOwnerDrawFrame Name="frmIgcFileListEntry" X="0" Y="0" Width="-1" Height="28" Font="2" OnPaint="OnPaintIgcFileListItem"/>
    </WndListFrame>
  </WndForm>
</PMML>
)";

// Landscape.
inline constexpr char form_687[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmIgc" Type="Dialog" Caption="_@M2156_" X="0" Y="0" Width="320" Height="240" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndButton Name="btClose" Caption="_@M186_" X="2" Y="2" Width="70" Height="40" Font="2" OnClickNotify="OnClose"/>
    <WndButton Name="btSend" Caption="_@M2155_" X="2" Y="46" Width="70" Height="40" Font="2" OnClickNotify="OnSend"/>
    <WndProperty Name="prpDeviceList" Caption="_@M2157_" X="2" Y="90" Width="70" Height="20" Visible="0">
      <DataField DataType="enum"/>
    </WndProperty>
    <WndListFrame Name="frmIgcFileList" X="75" Y="0" Width="-1" Height="-1" Font="2" OnListInfo="OnIgcFileListInfo">
      <WndOwnerDrawFrame Name="frmIgcFileListEntry" X="0" Y="0" Width="-1" Height="28" Font="2" OnPaint="OnPaintIgcFileListItem"/>
    </WndListFrame>
  </WndForm>
</PMML>
)";
