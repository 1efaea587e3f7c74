// Saving the settings of one profile kind, over a profile file or into a
// new one.
#pragma once

// Both orientations.
inline constexpr char form_666[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmProfiles" Type="Dialog" Caption="_@M375_" X="0" Y="0" Width="240" Height="170" Popup="1" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndButton Name="cmdSaveExisting" Caption="_@M580_" X="4" Y="6" Width="-4" Height="40" Font="2" Tag="0"/>
    <WndButton Name="cmdSaveNew" Caption="_@M582_" X="4" Y="52" Width="-4" Height="40" Font="2" Tag="0"/>
    <WndButton Name="cmdClose" Caption="_@M185_" X="4" Y="98" Width="-4" Height="40" Font="2" Tag="0"/>
    <WndProperty Name="prpFile" Caption="" X="4" Y="142" Width="-4" Height="6" CaptionWidth="0" Font="2">
      <DataField DataType="filereader" DisplayFormat="%s" EditFormat="%s"/>
    </WndProperty>
  </WndForm>
</PMML>
)";
