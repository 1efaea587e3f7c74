#pragma once

// The quick actions dialog for SelectedWaypoint; returns the pilot's choice
// (1 details, 2 moving map, 5 task commands; 0 closed).
int dlgWayQuickShowModal();
