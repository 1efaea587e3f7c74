// Reading one field of a sentence for the instrument drivers: the text of
// field n after the tag (separated by "," and "*", as the generic parser
// cuts them) and its number.
#pragma once

#include <cmath>
#include <cstring>

#include "comm/NMEAParser.h"
#include "lib/TextParse.h"

class NmeaField {
public:
  // sentence is the text after the tag and its comma.
  NmeaField(const char* sentence, int n) { NMEAParser::ExtractParameter(sentence, text_, n); }

  const char* text() const { return text_; }
  bool empty() const { return text_[0] == '\0'; }
  // An empty field reads as 0.
  double value() const { return StrToDouble(text_); }
  // An altitude, speed or pressure: beyond kLargestMeasure the field is
  // damaged and reads as 0, like the generic parser's.
  double measure() const {
    const double v = value();
    return std::fabs(v) <= kLargestMeasure ? v : 0;
  }
  // Truncated to an integer; a damaged field far beyond the int range
  // gives 0 instead of an undefined conversion.
  int integer() const { return ToInt(value()); }
  int hex() const { return HexStrToInt(text_); }
  // The number when the field holds one within lo..hi: a field beyond its
  // range is damaged and gives no reading (v untouched, false).
  bool In(double lo, double hi, double* v) const {
    const double x = value();
    if (empty() || !(x >= lo && x <= hi)) return false;
    *v = x;
    return true;
  }
  // The whole field is one decimal number.
  bool IsNumber() const {
    const char* stop = nullptr;
    StrToDouble(text_, &stop);
    return !empty() && stop != text_ && *stop == '\0' && std::strpbrk(text_, "0123456789") != nullptr;
  }

  static int ToInt(double v) { return std::fabs(v) < 2147483647.0 ? static_cast<int>(v) : 0; }

private:
  char text_[NMEA_BUF_SIZE];
};

// Beyond these an instrument's field is damaged.
constexpr double kFieldTemperature = 100;  // degrees Celsius either side of 0
constexpr double kFieldVolts = 1100;       // volts, or a charge in percent plus 1000
constexpr double kFieldAcceleration = 50;  // g

// True when line begins with tag.
inline bool SentenceIs(const char* line, const char* tag) {
  return std::strncmp(line, tag, std::strlen(tag)) == 0;
}
