// The IGC replay popup: file, start, stop and the speed factor.
#pragma once

// Holds the dialog as XML text whose On... attributes name the handlers for the three buttons and
// the rate field, so a handler renamed in code must be renamed here too. The rate runs from 0 to
// 999 in whole steps, and 10 shows as "10 x". The raw string ends at the first parenthesis
// followed by a quote, so the XML must not contain that pair.
inline constexpr char form_611[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmLoggerReplay" Type="Dialog" Caption="_@M407_" X="0" Y="40" Width="240" Height="150" Popup="1" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="2" Width="70" Height="36" Font="2" OnClickNotify="OnCloseClicked"/>
    <WndButton Name="cmdStart" Caption="_@M657_" X="2" Y="42" Width="70" Height="36" Font="2" OnClickNotify="OnStartClicked"/>
    <WndButton Name="cmdStop" Caption="_@M670_" X="2" Y="82" Width="70" Height="36" Font="2" OnClickNotify="OnStopClicked"/>
    <WndProperty Name="prpIGCFile" Caption="_@M285_" X="75" Y="2" Width="163" Height="50" CaptionWidth="0" Font="2">
      <DataField DataType="filereader"/>
    </WndProperty>
    <WndProperty Name="prpRate" Caption="_@M544_" X="75" Y="58" Width="163" Height="36" CaptionWidth="60" Font="2">
      <DataField DataType="double" DisplayFormat="%.0f x" EditFormat="%.0f" Min="0" Max="999" Step="1" OnDataAccess="OnRateData"/>
    </WndProperty>
  </WndForm>
</PMML>
)";
