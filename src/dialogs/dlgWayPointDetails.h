#pragma once

// The waypoint details dialog for SelectedWaypoint at a page (0 information,
// 2 task commands).
void dlgWayPointDetailsShowModal(short page);
