// The task file's own fields: its keyword tables and the reading and
// writing of attributes, shared by the file's save and its load.
#pragma once

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "calc/task/TaskFile.h"
#include "lib/TextParse.h"
#include "lib/UTF8.h"
#include "lib/XMLNode.h"

namespace taskfile {

inline constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
inline constexpr const char* kAdvanceNames[] = {"Manual", "Auto", "Arm", "ArmStart", "ArmTPs"};
inline constexpr const char* kStartFinishNames[] = {"circle", "line", "sector"};
inline constexpr const char* kSectorNames[] = {"circle", "sector", "DAe", "line"};
// Gates and interval as the time-gate dialog holds them.
inline constexpr int kMaxGates = 20;
inline constexpr int kMinInterval = 1, kMaxInterval = 480;

// --- building ---

// Adds an attribute whose value is a new text; the node owns both.
inline bool AddAttribute(XMLNode& node, const char* name, char* value) {
  char* n = value != nullptr ? stringDup(name) : nullptr;
  if (n == nullptr || node.AddAttribute(n, value) == nullptr) {
    std::free(n);
    std::free(value);
    return false;
  }
  return true;
}

inline bool AddText(XMLNode& node, const char* name, const char* text) { return AddAttribute(node, name, stringDup(text)); }
inline bool AddDouble(XMLNode& node, const char* name, double v) { return AddAttribute(node, name, AllocFormat("%f", v)); }
inline bool AddInt(XMLNode& node, const char* name, int v) { return AddAttribute(node, name, AllocFormat("%d", v)); }
inline bool AddUnsigned(XMLNode& node, const char* name, unsigned v) { return AddAttribute(node, name, AllocFormat("%u", v)); }
inline bool AddBool(XMLNode& node, const char* name, bool v) { return AddText(node, name, v ? "true" : "false"); }

inline XMLNode AddChild(XMLNode& node, const char* name) {
  char* n = stringDup(name);
  if (n == nullptr) return XMLNode();
  XMLNode child = node.AddChild(n, 0);
  if (child.isEmpty()) std::free(n);
  return child;
}

// --- reading ---

inline const char* Text(const XMLNode& node, const char* name) {
  return node.isEmpty() ? nullptr : node.getAttribute(name);
}

inline bool ParseDouble(const char* text, double* v) {
  if (text == nullptr || *text == '\0') return false;
  char* end = nullptr;
  errno = 0;
  const double d = std::strtod(text, &end);
  while (end != nullptr && (*end == ' ' || *end == '\t')) ++end;
  if (end == text || end == nullptr || *end != '\0' || !std::isfinite(d)) return false;
  *v = d;
  return true;
}

inline bool ReadDouble(const XMLNode& node, const char* name, double* v) { return ParseDouble(Text(node, name), v); }

// A radius or length: finite and not negative, else the setting stays.
inline bool ReadLength(const XMLNode& node, const char* name, double* v) {
  double d;
  if (!ReadDouble(node, name, &d) || d < 0) return false;
  *v = d;
  return true;
}

inline bool ReadLatitude(const XMLNode& node, const char* name, double* v) {
  double d;
  if (!ReadDouble(node, name, &d) || d < -90 || d > 90) return false;
  *v = d;
  return true;
}

inline bool ReadLongitude(const XMLNode& node, const char* name, double* v) {
  double d;
  if (!ReadDouble(node, name, &d) || d < -180 || d > 180) return false;
  *v = d;
  return true;
}

inline bool ReadInt(const XMLNode& node, const char* name, int* v) {
  const char* text = Text(node, name);
  if (text == nullptr || *text == '\0') return false;
  char* end = nullptr;
  errno = 0;
  const long l = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || errno == ERANGE || l < INT_MIN || l > INT_MAX) return false;
  *v = static_cast<int>(l);
  return true;
}

inline bool ReadUnsigned(const XMLNode& node, const char* name, unsigned* v) {
  const char* text = Text(node, name);
  if (text == nullptr || *text < '0' || *text > '9') return false;
  char* end = nullptr;
  errno = 0;
  const unsigned long l = std::strtoul(text, &end, 10);
  if (*end != '\0' || errno == ERANGE || l > UINT_MAX) return false;
  *v = static_cast<unsigned>(l);
  return true;
}

inline bool Is(const char* text, const char* value) { return text != nullptr && std::strcmp(text, value) == 0; }

// The index of text among names, -1 when it is none of them.
template <size_t N>
inline int Keyword(const char* text, const char* const (&names)[N]) {
  for (size_t i = 0; i < N; ++i) {
    if (Is(text, names[i])) return static_cast<int>(i);
  }
  return -1;
}

// A name of at most 30 characters, as the records hold.
inline bool RecordName(const char* name) { return name != nullptr && LengthUTF8(name) <= 30; }

}  // namespace taskfile
