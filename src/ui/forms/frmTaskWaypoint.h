// The task point dialog: the buttons that edit the task's order at the left,
// the point's picture, and one frame of settings for the start, a
// turnpoint, an area turnpoint or the finish.
#pragma once

// Portrait, 240 x 320.
inline constexpr char form_621[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmTaskWaypoint" Type="Dialog" Caption="_@M800_" X="0" Y="0" Width="240" Height="320" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="2" Width="66" Height="30" Font="1" OnClickNotify="OnCloseClicked"/>
    <WndButton Name="frmMoveTurnpoint" Caption="_@M444_" X="2" Y="34" Width="66" Height="30" Font="1" OnClickNotify="OnMoveClicked"/>
    <WndButton Name="butSelect" Caption="_@M595_" X="2" Y="66" Width="66" Height="30" Font="1" OnClickNotify="OnSelectClicked"/>
    <WndButton Name="butRemove" Caption="_@M553_" X="2" Y="98" Width="66" Height="30" Font="1" OnClickNotify="OnRemoveClicked"/>
    <WndButton Name="butDetails" Caption="_@M231_" X="2" Y="130" Width="66" Height="30" Font="1" OnClickNotify="OnDetailsClicked"/>
    <WndButton Name="butUp" Caption="_@M441_" X="2" Y="162" Width="66" Height="30" Font="1" OnClickNotify="OnMoveBeforeClicked"/>
    <WndButton Name="butDown" Caption="_@M440_" X="2" Y="194" Width="66" Height="30" Font="1" OnClickNotify="OnMoveAfterClicked"/>
    <WndOwnerDrawFrame Name="frmTaskPointPicto" X="2" Y="228" Width="66" Height="66" Border="1" OnPaint="OnTaskPointPicto"/>
    <WndFrame Name="frmStart" X="72" Y="0" Width="166" Height="296">
      <WndProperty Name="prpTaskStartLine" Caption="Start type" X="0" Y="0" Width="166" Height="26" CaptionWidth="91" Font="1">
        <DataField DataType="enum"/>
      </WndProperty>
      <WndProperty Name="prpTaskStartRadius" Caption="Radius" X="0" Y="26" Width="166" Height="26" CaptionWidth="91" Font="1" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.2f %s" EditFormat="%.2f" Min="0" Max="100" Step="0.01"/>
      </WndProperty>
      <WndProperty Name="prpEnableMultipleStartPoints" Caption="Multiple starts" X="0" Y="52" Width="166" Height="26" CaptionWidth="91" Font="1">
        <DataField DataType="boolean" OnDataAccess="OnAATEnabled"/>
      </WndProperty>
      <WndButton Name="EditStartPoints" Caption="_@M250_" X="0" Y="78" Width="166" Height="26" Font="1" OnClickNotify="OnStartPointClicked"/>
      <WndProperty Name="prpAATEnabled" Caption="Area task" X="0" Y="105" Width="166" Height="26" CaptionWidth="91" Font="1">
        <DataField DataType="boolean" OnDataAccess="OnAATEnabled"/>
      </WndProperty>
      <WndProperty Name="prpMinTime" Caption="Min. time" X="0" Y="131" Width="166" Height="26" CaptionWidth="91" Font="1" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f min" EditFormat="%.0f" Min="0" Max="600" Step="1"/>
      </WndProperty>
      <WndProperty Name="prpAutoAdvance" Caption="Auto advance" X="0" Y="157" Width="166" Height="26" CaptionWidth="91" Font="1">
        <DataField DataType="enum"/>
      </WndProperty>
      <WndButton Name="butRules" Caption="_@M690_" X="0" Y="183" Width="166" Height="26" Font="1" OnClickNotify="OnTaskRulesClicked"/>
    </WndFrame>
    <WndFrame Name="frmTurnpoint" X="72" Y="0" Width="166" Height="296">
      <WndProperty Name="prpTaskFAISector" Caption="Sector type" X="0" Y="0" Width="166" Height="26" CaptionWidth="91" Font="1">
        <DataField DataType="enum"/>
      </WndProperty>
      <WndProperty Name="prpTaskSectorRadius" Caption="Radius" X="0" Y="26" Width="166" Height="26" CaptionWidth="91" Font="1" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.2f %s" EditFormat="%.2f" Min="0" Max="500" Step="0.01"/>
      </WndProperty>
    </WndFrame>
    <WndFrame Name="frmAATTurnpoint" X="72" Y="0" Width="166" Height="296">
      <WndProperty Name="prpAATType" Caption="Area type" X="0" Y="0" Width="166" Height="26" CaptionWidth="91" Font="1">
        <DataField DataType="enum" OnDataAccess="OnAATEnabled"/>
      </WndProperty>
      <WndFrame Name="frmCircle" X="0" Y="26" Width="166" Height="270">
        <WndProperty Name="prpAATCircleRadius" Caption="Radius" X="0" Y="0" Width="166" Height="26" CaptionWidth="91" Font="1" Keyboard="1">
          <DataField DataType="double" DisplayFormat="%.2f %s" EditFormat="%.2f" Min="0" Max="500" Step="0.01"/>
        </WndProperty>
        <WndProperty Name="prpOutCircle" Caption="Cylinder" X="0" Y="26" Width="166" Height="26" CaptionWidth="91" Font="1">
          <DataField DataType="enum"/>
        </WndProperty>
      </WndFrame>
      <WndFrame Name="frmSector" X="0" Y="26" Width="166" Height="270">
        <WndProperty Name="prpAATSectorRadius" Caption="Radius" X="0" Y="0" Width="166" Height="26" CaptionWidth="91" Font="1" Keyboard="1">
          <DataField DataType="double" DisplayFormat="%.2f %s" EditFormat="%.2f" Min="0" Max="500" Step="0.01"/>
        </WndProperty>
        <WndProperty Name="prpAATStartRadial" Caption="Start radial" X="0" Y="26" Width="166" Height="26" CaptionWidth="91" Font="1">
          <DataField DataType="double" DisplayFormat="%.0f°" EditFormat="%.0f" Min="0" Max="360" Step="1"/>
        </WndProperty>
        <WndProperty Name="prpAATFinishRadial" Caption="Finish radial" X="0" Y="52" Width="166" Height="26" CaptionWidth="91" Font="1">
          <DataField DataType="double" DisplayFormat="%.0f°" EditFormat="%.0f" Min="0" Max="360" Step="1"/>
        </WndProperty>
      </WndFrame>
      <WndFrame Name="frmCone" X="0" Y="26" Width="166" Height="270">
        <WndProperty Name="prpConeSlope" Caption="Slope" X="0" Y="0" Width="166" Height="26" CaptionWidth="91" Font="1">
          <DataField DataType="double" DisplayFormat="%.1f / 1" EditFormat="%.1f" Min="0" Max="500" Step="0.1"/>
        </WndProperty>
        <WndProperty Name="prpConeBase" Caption="Base" X="0" Y="26" Width="166" Height="26" CaptionWidth="91" Font="1">
          <DataField DataType="double" DisplayFormat="%.0f %s AMSL" EditFormat="%.0f" Min="-10000" Max="10000" Step="1"/>
        </WndProperty>
        <WndProperty Name="prpConeRadius" Caption="Base radius" X="0" Y="52" Width="166" Height="26" CaptionWidth="91" Font="1" Keyboard="1">
          <DataField DataType="double" DisplayFormat="%.2f %s" EditFormat="%.2f" Min="0" Max="500" Step="0.01"/>
        </WndProperty>
      </WndFrame>
    </WndFrame>
    <WndFrame Name="frmFinish" X="72" Y="0" Width="166" Height="296">
      <WndProperty Name="prpTaskFinishLine" Caption="Finish type" X="0" Y="0" Width="166" Height="26" CaptionWidth="91" Font="1">
        <DataField DataType="enum"/>
      </WndProperty>
      <WndProperty Name="prpTaskFinishRadius" Caption="Radius" X="0" Y="26" Width="166" Height="26" CaptionWidth="91" Font="1" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.2f %s" EditFormat="%.2f" Min="0" Max="500" Step="0.01"/>
      </WndProperty>
    </WndFrame>
  </WndForm>
</PMML>
)";

// Landscape, 320 x 240.
inline constexpr char form_657[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<PMML>
  <WndForm Name="frmTaskWaypoint" Type="Dialog" Caption="_@M800_" X="0" Y="0" Width="320" Height="240" Font="2" BackColor="0xFFFFFF" ForeColor="0x000000">
    <WndButton Name="cmdClose" Caption="_@M186_" X="2" Y="2" Width="70" Height="28" Font="1" OnClickNotify="OnCloseClicked"/>
    <WndButton Name="frmMoveTurnpoint" Caption="_@M444_" X="2" Y="32" Width="70" Height="28" Font="1" OnClickNotify="OnMoveClicked"/>
    <WndButton Name="butSelect" Caption="_@M595_" X="2" Y="62" Width="70" Height="28" Font="1" OnClickNotify="OnSelectClicked"/>
    <WndButton Name="butRemove" Caption="_@M553_" X="2" Y="92" Width="70" Height="28" Font="1" OnClickNotify="OnRemoveClicked"/>
    <WndButton Name="butDetails" Caption="_@M231_" X="2" Y="122" Width="70" Height="28" Font="1" OnClickNotify="OnDetailsClicked"/>
    <WndButton Name="butUp" Caption="_@M443_" X="2" Y="152" Width="70" Height="28" Font="1" OnClickNotify="OnMoveBeforeClicked"/>
    <WndButton Name="butDown" Caption="_@M442_" X="2" Y="182" Width="70" Height="28" Font="1" OnClickNotify="OnMoveAfterClicked"/>
    <WndOwnerDrawFrame Name="frmTaskPointPicto" X="76" Y="2" Width="56" Height="56" Border="1" OnPaint="OnTaskPointPicto"/>
    <WndFrame Name="frmStart" X="136" Y="0" Width="182" Height="216">
      <WndProperty Name="prpTaskStartLine" Caption="Start type" X="0" Y="0" Width="182" Height="26" CaptionWidth="100" Font="1">
        <DataField DataType="enum"/>
      </WndProperty>
      <WndProperty Name="prpTaskStartRadius" Caption="Radius" X="0" Y="26" Width="182" Height="26" CaptionWidth="100" Font="1" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.2f %s" EditFormat="%.2f" Min="0" Max="100" Step="0.01"/>
      </WndProperty>
      <WndProperty Name="prpEnableMultipleStartPoints" Caption="Multiple starts" X="0" Y="52" Width="182" Height="26" CaptionWidth="100" Font="1">
        <DataField DataType="boolean" OnDataAccess="OnAATEnabled"/>
      </WndProperty>
      <WndButton Name="EditStartPoints" Caption="_@M250_" X="0" Y="78" Width="182" Height="26" Font="1" OnClickNotify="OnStartPointClicked"/>
      <WndProperty Name="prpAATEnabled" Caption="Area task" X="0" Y="105" Width="182" Height="26" CaptionWidth="100" Font="1">
        <DataField DataType="boolean" OnDataAccess="OnAATEnabled"/>
      </WndProperty>
      <WndProperty Name="prpMinTime" Caption="Min. time" X="0" Y="131" Width="182" Height="26" CaptionWidth="100" Font="1" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.0f min" EditFormat="%.0f" Min="0" Max="600" Step="1"/>
      </WndProperty>
      <WndProperty Name="prpAutoAdvance" Caption="Auto advance" X="0" Y="157" Width="182" Height="26" CaptionWidth="100" Font="1">
        <DataField DataType="enum"/>
      </WndProperty>
      <WndButton Name="butRules" Caption="_@M690_" X="0" Y="183" Width="182" Height="26" Font="1" OnClickNotify="OnTaskRulesClicked"/>
    </WndFrame>
    <WndFrame Name="frmTurnpoint" X="136" Y="0" Width="182" Height="216">
      <WndProperty Name="prpTaskFAISector" Caption="Sector type" X="0" Y="0" Width="182" Height="26" CaptionWidth="100" Font="1">
        <DataField DataType="enum"/>
      </WndProperty>
      <WndProperty Name="prpTaskSectorRadius" Caption="Radius" X="0" Y="26" Width="182" Height="26" CaptionWidth="100" Font="1" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.2f %s" EditFormat="%.2f" Min="0" Max="500" Step="0.01"/>
      </WndProperty>
    </WndFrame>
    <WndFrame Name="frmAATTurnpoint" X="136" Y="0" Width="182" Height="216">
      <WndProperty Name="prpAATType" Caption="Area type" X="0" Y="0" Width="182" Height="26" CaptionWidth="100" Font="1">
        <DataField DataType="enum" OnDataAccess="OnAATEnabled"/>
      </WndProperty>
      <WndFrame Name="frmCircle" X="0" Y="26" Width="182" Height="190">
        <WndProperty Name="prpAATCircleRadius" Caption="Radius" X="0" Y="0" Width="182" Height="26" CaptionWidth="100" Font="1" Keyboard="1">
          <DataField DataType="double" DisplayFormat="%.2f %s" EditFormat="%.2f" Min="0" Max="500" Step="0.01"/>
        </WndProperty>
        <WndProperty Name="prpOutCircle" Caption="Cylinder" X="0" Y="26" Width="182" Height="26" CaptionWidth="100" Font="1">
          <DataField DataType="enum"/>
        </WndProperty>
      </WndFrame>
      <WndFrame Name="frmSector" X="0" Y="26" Width="182" Height="190">
        <WndProperty Name="prpAATSectorRadius" Caption="Radius" X="0" Y="0" Width="182" Height="26" CaptionWidth="100" Font="1" Keyboard="1">
          <DataField DataType="double" DisplayFormat="%.2f %s" EditFormat="%.2f" Min="0" Max="500" Step="0.01"/>
        </WndProperty>
        <WndProperty Name="prpAATStartRadial" Caption="Start radial" X="0" Y="26" Width="182" Height="26" CaptionWidth="100" Font="1">
          <DataField DataType="double" DisplayFormat="%.0f°" EditFormat="%.0f" Min="0" Max="360" Step="1"/>
        </WndProperty>
        <WndProperty Name="prpAATFinishRadial" Caption="Finish radial" X="0" Y="52" Width="182" Height="26" CaptionWidth="100" Font="1">
          <DataField DataType="double" DisplayFormat="%.0f°" EditFormat="%.0f" Min="0" Max="360" Step="1"/>
        </WndProperty>
      </WndFrame>
      <WndFrame Name="frmCone" X="0" Y="26" Width="182" Height="190">
        <WndProperty Name="prpConeSlope" Caption="Slope" X="0" Y="0" Width="182" Height="26" CaptionWidth="100" Font="1">
          <DataField DataType="double" DisplayFormat="%.1f / 1" EditFormat="%.1f" Min="0" Max="500" Step="0.1"/>
        </WndProperty>
        <WndProperty Name="prpConeBase" Caption="Base" X="0" Y="26" Width="182" Height="26" CaptionWidth="100" Font="1">
          <DataField DataType="double" DisplayFormat="%.0f %s AMSL" EditFormat="%.0f" Min="-10000" Max="10000" Step="1"/>
        </WndProperty>
        <WndProperty Name="prpConeRadius" Caption="Base radius" X="0" Y="52" Width="182" Height="26" CaptionWidth="100" Font="1" Keyboard="1">
          <DataField DataType="double" DisplayFormat="%.2f %s" EditFormat="%.2f" Min="0" Max="500" Step="0.01"/>
        </WndProperty>
      </WndFrame>
    </WndFrame>
    <WndFrame Name="frmFinish" X="136" Y="0" Width="182" Height="216">
      <WndProperty Name="prpTaskFinishLine" Caption="Finish type" X="0" Y="0" Width="182" Height="26" CaptionWidth="100" Font="1">
        <DataField DataType="enum"/>
      </WndProperty>
      <WndProperty Name="prpTaskFinishRadius" Caption="Radius" X="0" Y="26" Width="182" Height="26" CaptionWidth="100" Font="1" Keyboard="1">
        <DataField DataType="double" DisplayFormat="%.2f %s" EditFormat="%.2f" Min="0" Max="500" Step="0.01"/>
      </WndProperty>
    </WndFrame>
  </WndForm>
</PMML>
)";
