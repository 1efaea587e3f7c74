/*
 * Tests the cache that stands between drawing code and Font: Get returns a stored rendering of a
 * text or makes one, GetSize does the same for measurements, and LookupSize only looks among the
 * stored renderings. Entries belong to a pair of font object and text, and the least recently used
 * one goes when the cache is full. The cache is shared by the whole process, so the FontTest
 * fixture flushes it around each test, and the last test uses it from two threads at once.
 */
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "platform/screen/Canvas.h"

using zvtest::FontTest;
using zvtest::Request;


TEST(TextCacheHash, SignedBytesAndTheFontAddress) {
  // "é" is 0xC3 0xA9: -61 then -87 as signed bytes.
  const uint32_t h = uint32_t(int32_t(-61)) * 5u + uint32_t(int32_t(-87));
  // The hash multiplies by 5 and adds the next signed byte: -61 * 5 - 87 = -392, which wraps to
  // 4294966904. With a null font the address changes nothing.
  EXPECT_EQ(TextCache::Hash(nullptr, "\xC3\xA9"), unsigned(h));
  // The address is made up and must not be read through: Hash may use only its value, and 0x1000 ^
  // 65 is 0x1041.
  const Font* f = reinterpret_cast<const Font*>(uintptr_t(0x1000));
  EXPECT_EQ(TextCache::Hash(f, "A"), unsigned(0x1000u ^ 65u));
}

TEST_F(FontTest, SameTextAndFontGiveTheSameRendering) {
  Font font;
  ASSERT_TRUE(font.Load(Request(16)));
  const ConstImageBuffer a = TextCache::Get(font, "Glide 42");
  const ConstImageBuffer b = TextCache::Get(font, "Glide 42");
  ASSERT_NE(a.data, nullptr);
  // Equal pointers, not just equal pixels, show that the second call was answered from the store.
  EXPECT_EQ(a.data, b.data);
  EXPECT_EQ(a.pitch, a.width);
  EXPECT_EQ(int(a.width), font.TextSize("Glide 42").cx);
  EXPECT_EQ(int(a.height), int(font.GetHeight()));
  // Another font object of the same size is another key.
  Font twin;
  ASSERT_TRUE(twin.Load(Request(16)));
  const ConstImageBuffer c = TextCache::Get(twin, "Glide 42");
  EXPECT_NE(c.data, a.data);
  EXPECT_EQ(c.width, a.width);
}

// A row's ink span holds every inked pixel of the row and starts and ends
// on one; blank rows (the line's room above and below) have none.
TEST_F(FontTest, InkSpansBoundEachRowsInk) {
  Font font;
  ASSERT_TRUE(font.Load(Request(20)));
  for (const char* text : {"Glide 42", "j", "|", " . "}) {
    SCOPED_TRACE(text);
    const TextRendering r = TextCache::Get(font, text);
    ASSERT_NE(r.data, nullptr);
    ASSERT_NE(r.ink, nullptr);
    int blank = 0;
    for (unsigned y = 0; y < r.height; ++y) {
      // Each row has two entries, the first inked column and the one after the last; row 3 uses
      // entries 6 and 7. Equal values mean a blank row.
      const unsigned first = r.ink[2 * y], last = r.ink[2 * y + 1];
      ASSERT_LE(first, last);
      ASSERT_LE(last, r.width);
      for (unsigned x = 0; x < r.width; ++x) {
        // Only columns outside the span are checked for blankness, since gaps between letters may
        // lie inside it.
        if (x >= first && x < last) continue;
        ASSERT_EQ(r.At(x, y)[0], 0) << x << ", " << y;
      }
      if (first == last) {
        ++blank;
        continue;
      }
      EXPECT_NE(r.At(first, y)[0], 0);
      EXPECT_NE(r.At(last - 1, y)[0], 0);
    }
    EXPECT_GT(blank, 0) << "a line has room above or below its letters";
  }
}

TEST_F(FontTest, EmptyTextIsNeverStored) {
  Font font;
  ASSERT_TRUE(font.Load(Request(16)));
  const ConstImageBuffer empty = TextCache::Get(font, "");
  EXPECT_EQ(empty.data, nullptr);
  EXPECT_EQ(empty.width, 0u);
  EXPECT_EQ(empty.height, 0u);
  EXPECT_EQ(TextCache::LookupSize(font, "").cx, 0);
  Font none;
  EXPECT_EQ(TextCache::Get(none, "abc").data, nullptr);
}

TEST_F(FontTest, LookupSizeSeesRenderingsOnly) {
  Font font;
  ASSERT_TRUE(font.Load(Request(16)));
  const PixelSize measured = TextCache::GetSize(font, "only measured");
  EXPECT_GT(measured.cx, 0);
  // Measuring stores a size but no rendering, and a text without a rendering is reported with
  // height 0.
  EXPECT_EQ(TextCache::LookupSize(font, "only measured").cy, 0);
  TextCache::Get(font, "drawn");
  EXPECT_EQ(TextCache::LookupSize(font, "drawn").cx, font.TextSize("drawn").cx);
  TextCache::Flush();
  EXPECT_EQ(TextCache::LookupSize(font, "drawn").cy, 0);
}

TEST_F(FontTest, LeastRecentlyUsedRenderingIsEvicted) {
  Font font;
  ASSERT_TRUE(font.Load(Request(10)));
  TextCache::Get(font, "first");
  // Together with "first" this makes exactly kTextCapacity entries, so the cache is full and
  // nothing has been evicted yet.
  for (unsigned i = 0; i < TextCache::kTextCapacity - 1; ++i) TextCache::Get(font, std::to_string(i).c_str());
  TextCache::Get(font, "first");  // most recent again: "0" is now the oldest
  TextCache::Get(font, "one more");
  EXPECT_GT(TextCache::LookupSize(font, "first").cx, 0);
  EXPECT_EQ(TextCache::LookupSize(font, "0").cx, 0);
  EXPECT_GT(TextCache::LookupSize(font, "1").cx, 0);
  // Sizes: 1024 entries, the 1025th evicts the least recently requested.
  TextCache::Flush();
  // The <= makes one request more than the capacity: "0" is the entry pushed out and "1024" the
  // newest.
  for (unsigned i = 0; i <= TextCache::kSizeCapacity; ++i) TextCache::GetSize(font, std::to_string(i).c_str());
  // Both are still measured right, whether cached or measured again.
  EXPECT_EQ(TextCache::GetSize(font, "0").cx, font.TextSize("0").cx);
  EXPECT_EQ(TextCache::GetSize(font, "1024").cx, font.TextSize("1024").cx);
}

TEST_F(FontTest, ConcurrentDrawingKeepsRenderingsIntact) {
  // Two threads drawing many distinct texts (so entries are evicted while
  // the other draws) must each see exactly what a lone draw gives.
  Font font;
  ASSERT_TRUE(font.Load(Request(12)));
  // The reference is drawn by Font directly, past the cache, so a damaged cache entry cannot spoil
  // both sides of the comparison.
  auto expected = [&](const std::string& text) {
    const PixelSize size = font.TextSize(text.c_str());
    std::vector<uint8_t> pixels(Font::BufferSize(size));
    font.Render(text.c_str(), size, pixels.data());
    return pixels;
  };
  std::atomic<int> mismatches{0};
  auto worker = [&](int seed) {
    VirtualCanvas canvas(PixelSize{200, 40});
    canvas.Select(font);
    for (int i = 0; i < 600; ++i) {
      // 7 and 400 share no factor, so 400 steps visit each of the 400 texts once. Both threads
      // walk the same cycle at different places: the second begins with "T3", which the first
      // reaches at i = 229 (1603 % 400 = 3).
      const std::string text = "T" + std::to_string((i * 7 + seed) % 400);
      canvas.Clear(Color(255, Color::OPAQUE));
      canvas.SetBackgroundTransparent();
      canvas.DrawText(0, 0, text.c_str());
      const std::vector<uint8_t> want = expected(text);
      const PixelSize size = font.TextSize(text.c_str());
      // Ink is 255 in the rendering but 0 on the white canvas. Comparing the two conditions with
      // != counts missing ink as well as stray ink.
      for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
          if ((canvas.GetPixel(unsigned(x), unsigned(y)) == 0) != (want[size_t(y * size.cx + x)] == 255))
            ++mismatches;
    }
  };
  std::thread a(worker, 0), b(worker, 3);
  // Both threads use the font, the counter and the lambdas of this function by reference, so they
  // must end before it does.
  a.join();
  b.join();
  EXPECT_EQ(mismatches.load(), 0);
}
