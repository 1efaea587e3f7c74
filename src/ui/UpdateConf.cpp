/*
 * Turns the separate ConfBB and ConfIP settings into the tables of what can be stepped to.
 * UpdateConfIP fills ConfIP first, derives ConfMP from it and calls SetInitialModeTypes last, when
 * both tables are complete.
 */
#include "ui/UpdateConf.h"

#include "core/Settings.h"
#include "ui/SetModeType.h"

bool ConfMP[10];

void UpdateConfBB() {
  bool any = false;
  for (int i = 2; i <= 9; ++i) any = any || ConfBB[i];
  // Stripe 1 is always reachable, so stepping the bar always ends.
  if (!any) ConfBB[1] = true;
}

void UpdateConfIP() {
  for (int p = 0; p <= 6; ++p) ConfIP[0][p] = true;
  ConfIP[0][7] = false;  // the test page is never stepped to
  const bool group1[7] = {ConfIP11, ConfIP12, ConfIP13, ConfIP14, ConfIP15, ConfIP16, ConfIP17};
  const bool group2[4] = {ConfIP21, ConfIP22, ConfIP23, ConfIP24};
  const bool group3[3] = {ConfIP31, ConfIP32, ConfIP33};
  for (int p = 0; p < 7; ++p) ConfIP[1][p] = group1[p];
  for (int p = 0; p < 4; ++p) ConfIP[2][p] = group2[p];
  for (int p = 0; p < 3; ++p) ConfIP[3][p] = group3[p];
  for (int p = 0; p < 3; ++p) ConfIP[4][p] = true;
  ConfMP[0] = ConfMP[4] = true;
  // One enabled page is enough to enable a group.
  for (int g = 1; g <= 3; ++g) {
    ConfMP[g] = false;
    for (int p = 0; p < 10; ++p) ConfMP[g] = ConfMP[g] || ConfIP[g][p];
  }
  SetInitialModeTypes();
}
