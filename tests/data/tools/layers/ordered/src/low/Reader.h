#pragma once
// A hook: declared here, defined above.
bool LowAsk(const char* question);
int ReadFile(const char* name);
