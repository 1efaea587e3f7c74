// Opening a data file plainly or, when it does not exist, from inside a zip
// archive named after a parent folder of its path (".zip", ".ZIP" or no
// extension), as every text data reader opens its file.
#pragma once

#include <zzip/zzip.h>

// Mode as stdio reads it ("rb", "rt", "r+", "w", ...) with zziplib's extra
// letters; null when the file cannot be opened. Close with zzip_close.
ZZIP_FILE* openzip(const char* szFile, const char* mode = "rb");
