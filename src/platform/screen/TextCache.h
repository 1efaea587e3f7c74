// Sizes and rendered coverage masks of (font, text) pairs, shared by every
// thread that draws text. Fixed capacities (1024 sizes, 256 renderings), hashed
// lookup, least recently used replacement, one recursive lock. The lock is
// taken before the FreeType lock.
#pragma once

#include <cstdint>

#include "lib/PixelTypes.h"
#include "platform/screen/ImageBuffer.h"

class Font;

// A cached rendering and, for each of its rows, the columns [first, last)
// that carry ink (first == last on a blank row): a rendering is mostly blank
// (the line's room above and below the letters) and a blank pixel blended
// leaves the canvas as it was, so a blend need touch only the ink.
struct TextRendering : ConstImageBuffer {
  const uint32_t* ink = nullptr;  // 2 x height entries, or null
};

class TextCache {
public:
  static constexpr unsigned kSizeCapacity = 1024;
  static constexpr unsigned kTextCapacity = 256;

  // Held by a canvas while it copies from a buffer that Get returned, so no
  // other thread evicts it meanwhile.
  static void Lock();
  static void Unlock();

  static PixelSize GetSize(const Font& font, const char* text);
  // The size of a cached rendering, (0, 0) when none: never measures.
  static PixelSize LookupSize(const Font& font, const char* text);
  // The rendering (pitch = width) and its ink; null data for an empty text
  // or a text of zero size, which is never stored.
  static TextRendering Get(const Font& font, const char* text);
  static void Flush();

  // The hash of the key: h = h * 5 + (signed) byte over the text, XOR the
  // font's address.
  static unsigned Hash(const Font* font, const char* text);
};

// Takes the text cache lock for a scope.
class TextCacheLock {
public:
  TextCacheLock() { TextCache::Lock(); }
  ~TextCacheLock() { TextCache::Unlock(); }
  TextCacheLock(const TextCacheLock&) = delete;
  TextCacheLock& operator=(const TextCacheLock&) = delete;
};
