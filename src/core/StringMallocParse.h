#pragma once

// A new malloc'd label text for menus and buttons: the escapes "\r", "\n" and
// "\\" resolved (at most 2,045 characters), trailing blanks cut and the first
// language token ("_@M123_") replaced by its text. A malformed token leaves
// the text as it is and is logged. Null when out of memory. Free with free().
char* StringMallocParse(const char* old_string);
