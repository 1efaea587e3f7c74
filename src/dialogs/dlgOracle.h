// The where-am-I dialog: waits for the report thread with the map's drawing
// suspended, then shows the report.
#pragma once

class WhereAmI;

void dlgOracleShowModal();
// The dialog's report (its thread ended once the dialog returned).
WhereAmI& OracleReport();
