// The task overview's file operations, apart from their file chooser and
// keyboard.
#pragma once

class DataFieldFileReader;

// Saves the task as name + ".zvt" in "_Tasks": a name that is not a plain
// file name is refused; a name the list (files, may be null) already holds
// is overwritten only when the pilot agrees; a new one joins the list.
// True when the task was written.
bool TaskOverviewSaveAs(const char* name, DataFieldFileReader* files);
// Loads the task file (a path within "_Tasks") by its extension, in small
// or capital letters: ".zvt", ".cup" or ".gpx". False, after telling the
// pilot, for another extension or a failed load.
bool TaskOverviewLoad(const char* file);
