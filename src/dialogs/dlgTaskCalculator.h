// The task calculator: MacCready, range and speed of the task as it would be
// flown.
#pragma once

void dlgTaskCalculatorShowModal();
