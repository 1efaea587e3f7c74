// The Bluetooth devices: the list of known and found devices, with close,
// scan, pair and forget buttons.
#pragma once

// Portrait.
inline constexpr char form_684[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmBluetooth" Type="Dialog" Caption="Bluetooth" X="0" Y="0" Width="240" Height="320" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="2" Width="56" Height="40" Font="2" OnClickNotify="OnClose"/>
    <WndButton Name="cmdScan" Caption="Scan" X="61" Y="2" Width="56" Height="40" Font="2" OnClickNotify="OnScan"/>
    <WndButton Name="cmdPair" Caption="Pair" X="120" Y="2" Width="56" Height="40" Font="2" OnClickNotify="OnPair"/>
    <WndButton Name="cmdUnpair" Caption="Forget" X="179" Y="2" Width="59" Height="40" Font="2" OnClickNotify="OnUnpair"/>
    <WndListFrame Name="frmBthList" X="0" Y="45" Width="-1" Height="-1" Font="2" OnListInfo="OnListInfo">
      <WndOwnerDrawFrame Name="frmBthListEntry" X="0" Y="0" Width="-1" Height="28" Font="2" OnPaint="OnPaintListItem"/>
    </WndListFrame>
  </WndForm>
</PMML>
)";

// Landscape.
inline constexpr char form_685[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmBluetooth" Type="Dialog" Caption="Bluetooth" X="0" Y="0" Width="320" Height="240" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="2" Width="70" Height="40" Font="2" OnClickNotify="OnClose"/>
    <WndButton Name="cmdScan" Caption="Scan" X="2" Y="46" Width="70" Height="40" Font="2" OnClickNotify="OnScan"/>
    <WndButton Name="cmdPair" Caption="Pair" X="2" Y="90" Width="70" Height="40" Font="2" OnClickNotify="OnPair"/>
    <WndButton Name="cmdUnpair" Caption="Forget" X="2" Y="134" Width="70" Height="40" Font="2" OnClickNotify="OnUnpair"/>
    <WndListFrame Name="frmBthList" X="75" Y="0" Width="-1" Height="-1" Font="2" OnListInfo="OnListInfo">
      <WndOwnerDrawFrame Name="frmBthListEntry" X="0" Y="0" Width="-1" Height="28" Font="2" OnPaint="OnPaintListItem"/>
    </WndListFrame>
  </WndForm>
</PMML>
)";
