// The choice list of a property: close, cancel and help, the list.
#pragma once

// Portrait, 240 x 320: the buttons in a row at the top.
inline constexpr char form_665[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmComboPopup" Type="Dialog" Caption="_@M523_" X="0" Y="0" Width="240" Height="320" Font="2" BackColor="0xFFFFFF">
    <WndButton Name="cmdClose" Caption="_@M595_" X="2" Y="2" Width="76" Height="30" Font="2" OnClickNotify="OnCloseClicked"/>
    <WndButton Name="cmdCancel" Caption="_@M161_" X="80" Y="2" Width="76" Height="30" Font="2" OnClickNotify="OnCancelClicked"/>
    <WndButton Name="cmdHelp" Caption="_@M336_" X="158" Y="2" Width="78" Height="30" Font="2" OnClickNotify="OnHelpClicked"/>
    <WndListFrame Name="frmComboPopupList" X="2" Y="34" Width="234" Height="260" Font="2" OnListInfo="OnComboPopupListInfo">
      <WndOwnerDrawFrame Name="frmComboPopupListEntry" X="0" Y="0" Width="-1" Height="25" Font="2" OnPaint="OnPaintComboPopupListItem"/>
    </WndListFrame>
  </WndForm>
</PMML>
)";

// Landscape, 320 x 240: the buttons stacked at the left.
inline constexpr char form_664[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmComboPopup" Type="Dialog" Caption="_@M523_" X="0" Y="0" Width="320" Height="240" Font="2" BackColor="0xFFFFFF">
    <WndButton Name="cmdClose" Caption="_@M595_" X="2" Y="2" Width="70" Height="40" Font="2" OnClickNotify="OnCloseClicked"/>
    <WndButton Name="cmdCancel" Caption="_@M161_" X="2" Y="46" Width="70" Height="40" Font="2" OnClickNotify="OnCancelClicked"/>
    <WndButton Name="cmdHelp" Caption="_@M336_" X="2" Y="90" Width="70" Height="40" Font="2" OnClickNotify="OnHelpClicked"/>
    <WndListFrame Name="frmComboPopupList" X="74" Y="2" Width="242" Height="214" Font="2" OnListInfo="OnComboPopupListInfo">
      <WndOwnerDrawFrame Name="frmComboPopupListEntry" X="0" Y="0" Width="-1" Height="25" Font="2" OnPaint="OnPaintComboPopupListItem"/>
    </WndListFrame>
  </WndForm>
</PMML>
)";
