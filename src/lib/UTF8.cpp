/*
 * Decodes, encodes, checks and shortens NUL-terminated UTF-8. SequenceLengthUTF8 is the base:
 * validation uses its checked form, while decoding, truncation and cropping take the length from
 * the lead byte and look at the continuation bytes themselves. The bounded copies either measure a
 * prefix of whole sequences and copy it, or copy bytes first and crop a split tail afterwards. No
 * state is kept between calls, and callers supply the buffers.
 */
#include "lib/UTF8.h"

#include <cstring>

#include "lib/StringUtil.h"

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

// The limits are tested in rising order, so 0xE2 fails the first three tests and gives 3 at the
// one below 0xF0. Bytes 0x80 to 0xBF are continuations and 0xFE and 0xFF match no pattern; both
// groups give 0.
unsigned SequenceLengthUTF8(char lead) {
  const unsigned char c = static_cast<unsigned char>(lead);
  if (c < 0x80) return 1;
  if (c < 0xC0) return 0;
  if (c < 0xE0) return 2;
  if (c < 0xF0) return 3;
  if (c < 0xF8) return 4;
  if (c < 0xFC) return 5;
  if (c < 0xFE) return 6;
  return 0;
}

// At the terminator the result is 1, not 0, so a loop over text must test for the end itself.
unsigned SequenceLengthUTF8(const char* p) {
  const unsigned n = SequenceLengthUTF8(*p);
  if (n == 0) return 0;
  for (unsigned i = 1; i < n; ++i) {
    // The terminator is not a continuation byte, so a sequence cut short returns here before a
    // byte beyond the end is read.
    if (!IsContinuation(static_cast<unsigned char>(p[i]))) return 0;
  }
  return n;
}

// Null is invalid, while an empty string is valid.
bool ValidateUTF8(const char* p) {
  if (p == nullptr) return false;
  while (*p != '\0') {
    // Most text is ASCII: a byte at a time without the sequence's look.
    if (static_cast<unsigned char>(*p) < 0x80) {
      ++p;
      continue;
    }
    const unsigned n = SequenceLengthUTF8(p);
    if (n == 0) return false;
    p += n;
  }
  return true;
}

unsigned LengthUTF8(const char* p) {
  unsigned n = 0;
  for (; *p != '\0'; ++p) {
    // Counting the bytes that start a character is enough: C3 A9 adds one, for C3. Broken text is
    // counted by the same rule.
    if (!IsContinuation(static_cast<unsigned char>(*p))) ++n;
  }
  return n;
}

std::pair<unsigned, const char*> NextUTF8(const char* p) {
  constexpr unsigned kReplacement = 0xFFFD;
  const unsigned char lead = static_cast<unsigned char>(*p);
  if (lead == 0) return {0, nullptr};
  const unsigned n = SequenceLengthUTF8(*p);
  if (n == 1) return {lead, p + 1};
  if (n == 0) return {kReplacement, p + 1};

  // The mask keeps the payload bits of the lead. For E2 82 AC, n is 3 and the mask 0x0F, so ch
  // goes from 2 to 0x82 and then to 0x20AC.
  unsigned ch = lead & (0x7F >> n);
  for (unsigned i = 1; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    if (!IsContinuation(c)) return {kReplacement, p + i};  // also stops at the terminator
    ch = (ch << 6) | (c & 0x3F);
  }
  return {ch, p + n};
}

// No terminator is written, and out needs room for the whole form, up to 6 bytes.
char* UnicodeToUTF8(unsigned ch, char* out) {
  if (ch < 0x80) {
    *out++ = static_cast<char>(ch);
    return out;
  }
  unsigned n;
  if (ch < 0x800) n = 2;
  else if (ch < 0x10000) n = 3;
  else if (ch < 0x200000) n = 4;
  else if (ch < 0x4000000) n = 5;
  else if (ch < 0x80000000u) n = 6;
  else return out;
  static const unsigned char leads[] = {0, 0, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
  // Filled from the last byte backwards, six bits at a time, so that what remains of ch fits
  // beside the lead pattern. 0x20AC gives AC, then 82, then E2.
  for (unsigned i = n - 1; i > 0; --i) {
    out[i] = static_cast<char>(0x80 | (ch & 0x3F));
    ch >>= 6;
  }
  out[0] = static_cast<char>(leads[n] | ch);
  return out + n;
}

// Writes one or two bytes without a terminator: 0xE9 becomes C3 A9.
char* Latin1ToUTF8(unsigned char ch, char* out) {
  if (ch < 0x80) {
    *out++ = static_cast<char>(ch);
  } else {
    *out++ = static_cast<char>(0xC0 | (ch >> 6));
    *out++ = static_cast<char>(0x80 | (ch & 0x3F));
  }
  return out;
}

// The result may be src itself, so it must not be used after src is gone. A buffer of twice the
// source length plus one is always large enough.
const char* Latin1ToUTF8(const char* src, char* buffer, size_t size) {
  const char* p = src;
  while (*p != '\0' && static_cast<unsigned char>(*p) < 0x80) ++p;
  if (*p == '\0') return src;

  char* out = buffer;
  char* const end = buffer + size;
  for (p = src; *p != '\0'; ++p) {
    // Room for the widest form and the terminator.
    if (end - out < 3) return nullptr;
    out = Latin1ToUTF8(static_cast<unsigned char>(*p), out);
  }
  if (out >= end) return nullptr;
  *out = '\0';
  return buffer;
}

char* CropIncompleteUTF8(char* p) {
  char* end = p + std::strlen(p);
  if (end == p) return end;
  char* last = end - 1;
  const unsigned char c = static_cast<unsigned char>(*last);
  if (c < 0x80) return end;
  // A lead as the very last byte has none of its continuations, so it goes without further search.
  if (c >= 0xC0) {
    *last = '\0';
    return last;
  }
  // Walk back over continuation bytes, never before the start.
  char* lead = last;
  while (lead > p && IsContinuation(static_cast<unsigned char>(*lead))) --lead;
  if (IsContinuation(static_cast<unsigned char>(*lead))) return end;  // no lead at all
  const unsigned need = SequenceLengthUTF8(*lead);
  const size_t have = static_cast<size_t>(end - lead);
  // With 'a' E2 82, have is 2 and need is 3, so the text becomes "a". Only the tail is examined;
  // broken bytes further forward stay.
  if (need == 0 || have < need) {
    if (need == 1) return end;  // an ASCII byte before stray continuations
    *lead = '\0';
    return lead;
  }
  return end;
}

// For 'a' E2 82 AC and max_bytes 3, the result is 1: the second character would end at byte 4.
size_t TruncateStringUTF8(const char* p, size_t max_chars, size_t max_bytes) {
  size_t bytes = 0;
  for (size_t chars = 0; chars < max_chars && p[bytes] != '\0'; ++chars) {
    const unsigned n = SequenceLengthUTF8(p[bytes]);
    // A byte that cannot lead would never advance: the prefix ends there.
    if (n == 0 || bytes + n > max_bytes) break;
    unsigned i = 1;
    while (i < n && IsContinuation(static_cast<unsigned char>(p[bytes + i]))) ++i;
    if (i < n) break;  // cut short, by the terminator too
    bytes += n;
  }
  return bytes;
}

// The character limit and the byte limit both apply, and src must not be null here.
char* CopyTruncateStringUTF8(char* dest, size_t dest_size, const char* src, size_t max_chars) {
  if (dest_size == 0) return dest;
  const size_t n = TruncateStringUTF8(src, max_chars, dest_size - 1);
  std::memcpy(dest, src, n);
  dest[n] = '\0';
  return dest + n;
}

char* CopyTruncateString(char* dest, size_t dest_size, const char* src) {
  if (dest_size == 0) return dest;
  if (src == nullptr) {
    *dest = '\0';
    return dest;
  }
  CopyString(dest, src, dest_size);
  // The byte copy may have ended inside a sequence; cropping removes that part and supplies the
  // end to return.
  return CropIncompleteUTF8(dest);
}

char* CopyTruncateString(char* dest, size_t dest_size, const char* src, size_t max_chars) {
  return CopyTruncateStringUTF8(dest, dest_size, src, max_chars);
}

bool CopyUTF8(char* dest, size_t dest_size, const char* src) {
  // Checked before anything is written, so a refused text leaves dest as it was. True means valid,
  // not complete: a long text is still shortened.
  if (!ValidateUTF8(src)) return false;
  if (dest_size == 0) return true;
  CopyString(dest, src, dest_size);
  CropIncompleteUTF8(dest);
  return true;
}
