/*
 * Runs ReadFile once and returns its 1 or 0 as exit status.
 */
#include "high/Dialog.h"
#include "low/Reader.h"

int main() { return ReadFile("x"); }
