// One FlarmNet record line for fixtures: each field padded with blanks to
// its width, every character as two hexadecimal digits.
#pragma once

#include <cstdio>
#include <string>

namespace flarmnettest {

inline std::string Record(const std::string& id, const std::string& name, const std::string& airfield,
                          const std::string& type, const std::string& reg, const std::string& cn,
                          const std::string& freq) {
  std::string hex;
  auto add = [&hex](std::string text, size_t width) {
    text.resize(width, ' ');
    for (unsigned char c : text) {
      char pair[3];
      std::snprintf(pair, sizeof(pair), "%02x", c);
      hex += pair;
    }
  };
  add(id, 6);
  add(name, 21);
  add(airfield, 21);
  add(type, 21);
  add(reg, 7);
  add(cn, 3);
  add(freq, 7);
  return hex;
}

}  // namespace flarmnettest
