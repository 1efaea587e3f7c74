/*
 * Scans a text for the first number in the radio band and parses it by hand, so that a comma works
 * like a point.
 */
#include "lib/ExtractFrequency.h"

#include <cctype>
#include <cstring>

double ExtractFrequency(const char* text) {
  if (!text) return 0;
  const size_t len = strlen(text);
  for (size_t i = 0; i + 3 < len; i++) {
    if (text[i] != '1') continue;
    if (i > 0 && isdigit(static_cast<unsigned char>(text[i - 1]))) continue;  // inside a longer number
    size_t j = i;
    int whole = 0;
    while (j < len && isdigit(static_cast<unsigned char>(text[j])) && whole < 1000) whole = whole * 10 + (text[j++] - '0');
    // The digit loop stops once whole reaches 1000, so a long run of digits cannot overflow and is
    // rejected here.
    if (whole < 118 || whole > 138 || (j < len && isdigit(static_cast<unsigned char>(text[j])))) continue;
    double freq = whole;
    if (j < len && (text[j] == '.' || text[j] == ',')) {
      double scale = 0.1;
      // A fourth decimal is ignored: "122,8" gives 122.8 and "118.0251" gives 118.025.
      for (size_t k = j + 1; k < len && k <= j + 3 && isdigit(static_cast<unsigned char>(text[k])); k++) {
        freq += (text[k] - '0') * scale;
        scale /= 10;
      }
    }
    return freq;
  }
  return 0;
}
