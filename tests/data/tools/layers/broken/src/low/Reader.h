/*
 * Declares ReadFile, whose result AskPilot compares with zero.
 */
#pragma once
int ReadFile(const char* name);
