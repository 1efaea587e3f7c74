// The airfield details file: free notes per airfield, matched to waypoints by
// name; it also names the home airfield and the preferred landing places.
#pragma once

#include "lib/ZipFile.h"

void ReadAirfieldFile();
ZZIP_FILE* OpenAirfieldDetails();
void ParseAirfieldDetails(ZZIP_FILE* fp);
void LookupAirfieldDetail(char* Name, char* Details);
void CloseAirfieldDetails(ZZIP_FILE* fp);
