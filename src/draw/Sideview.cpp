#include "draw/Sideview.h"

int MMNorthUp_Runtime[4] = {};
int Sideview_asp_heading_task = 0;

namespace {

int PageIndex(int page) { return page < 0 ? 0 : page > 3 ? 3 : page; }

}  // namespace

int GetSideviewPage() { return Sideview_asp_heading_task; }

void SetMMNorthUp(int page, int value) { MMNorthUp_Runtime[PageIndex(page)] = value; }

int GetMMNorthUp(int page) { return MMNorthUp_Runtime[PageIndex(page)]; }
