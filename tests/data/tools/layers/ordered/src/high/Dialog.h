/*
 * Declares AskPilot, to which the hook LowAsk forwards its question.
 */
#pragma once
bool AskPilot(const char* question);
