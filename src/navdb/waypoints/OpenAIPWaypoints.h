// Waypoint files in the OpenAIP XML exchange format (airports, navigation
// aids, thermal hot spots), read only.
#pragma once

#include <string>

#include "lib/ZipFile.h"

class XMLNode;

bool ParseOpenAIP(ZZIP_FILE* fp);
bool ParseAirports(XMLNode& airportsNode);
bool ParseNavAids(XMLNode& navAidsNode);
bool ParseHotSpots(XMLNode& hotSpotsNode);

// The text of the first child tagName; true only when present and not empty.
bool GetContent(const XMLNode& parentNode, const char* tagName, std::string& outputString);
bool GetAttribute(const XMLNode& node, const char* attributeName, std::string& outputString);
bool GetValue(const XMLNode& parentNode, const char* tagName, double& value);
// Child tagName with a one-character UNIT attribute equal to expectedUnit.
bool GetMeasurement(const XMLNode& parentNode, const char* tagName, char expectedUnit, double& value);
bool GetGeolocation(const XMLNode& parentNode, double& lat, double& lon, double& alt);
