// The notepad and checklist viewer: a text file cut into pages by section
// headers in square brackets (also the log books and the information page).
#pragma once

#include <string>
#include <vector>

struct ChecklistPage {
  std::string title;
  std::string body;
};

// 0 notepad, 1 log book text, 2 log book list, 3 information.
void dlgChecklistShowModal(short mode);

// The pages the loaders filled (tests; the dialog frees them when closing).
const std::vector<ChecklistPage>& ChecklistPages();
void ClearChecklist();
// The file and title of a mode, loaded; whether a file was read.
bool LoadChecklist(short mode);
bool LoadChecklist(const char* fileName, bool warn);
// Stores one page unless 300 exist; title and body cut at whole characters.
void addChecklist(const char* title, const char* body);
// The dialog's title of the last mode loaded.
const char* ChecklistTitle();
