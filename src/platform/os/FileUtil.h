// Small file and directory queries over the system calls; stat follows
// symbolic links.
#pragma once

#include <cstdint>

namespace File {

// Called with the full path and the name of each file a directory visit finds.
class Visitor {
public:
  virtual ~Visitor() = default;
  virtual void Visit(const char* path, const char* filename) = 0;
};

bool Exists(const char* path);     // a regular file
bool ExistsAny(const char* path);  // anything stat accepts
int64_t GetSize(const char* path);
int64_t GetLastModification(const char* path);
bool Touch(const char* path);
// Reads at most size - 1 bytes in one read and terminates them; false when
// the file cannot be opened or read, or size is 0.
bool ReadString(const char* path, char* buffer, unsigned size);
// Writes the whole text into an existing file (never creates one): the form
// sysfs and procfs attributes want.
bool WriteExisting(const char* path, const char* value);
// Creates an empty file; false when it exists or cannot be created.
bool CreateExclusive(const char* path);

}  // namespace File

namespace Directory {

bool Create(const char* path);
bool Exists(const char* path);
// Visits the regular files below path whose names match the shell pattern,
// ignoring case; entries starting with "." are skipped. False when the
// directory cannot be opened.
bool VisitFiles(const char* path, File::Visitor& visitor, bool recursive = false);
bool VisitSpecificFiles(const char* path, const char* pattern, File::Visitor& visitor,
                        bool recursive = false);

}  // namespace Directory
