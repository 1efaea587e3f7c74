#include "calc/RecentList.h"

// No recent list yet.
void SaveRecentList() {}
void LoadRecentList() {}
void InsertRecentList(int) {}
