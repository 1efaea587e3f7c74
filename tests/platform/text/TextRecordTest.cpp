// The record of drawn texts follows the pixels: where a text lands on the
// canvas that owns its pixels, what cut it, its outline drawn around it
// first, and what copies and fills do to it on its way to the screen.
#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "platform/screen/Canvas.h"
#include "platform/screen/TextRecord.h"

namespace {

class TextRecord : public zvtest::FontTest {
protected:
  void SetUp() override {
    FontTest::SetUp();
    ASSERT_TRUE(font.Load(zvtest::Request(14)));
    zv::StartTextRecording();
  }
  void TearDown() override {
    zv::StopTextRecording();
    FontTest::TearDown();
  }
  // The texts of a canvas that owns its pixels, as the screen would show
  // them after a copy of the whole canvas onto a screen of its own size.
  std::vector<zv::DrawnText> TextsOf(const Canvas& c) {
    VirtualCanvas screen(c.GetSize());
    screen.Copy(c);
    const uint64_t before = zv::WholeCopies(screen.buffer.data);
    EXPECT_EQ(before, 1u);
    std::vector<uint8_t> frame(size_t(c.GetWidth()) * c.GetHeight(), 255);
    zv::text_record::Flip(screen.buffer, frame.data(), c.GetWidth());
    return zv::LastFlippedScreen().texts;
  }
  Font font;
};

TEST_F(TextRecord, PlaceCanvasAndColoursOfATextOnASubCanvas) {
  VirtualCanvas c(PixelSize{200, 100});
  c.Clear(Color(255, Color::OPAQUE));
  SubCanvas sub(c, {30, 20}, {50, 40});
  sub.Select(font);
  sub.SetTextColor(Color(0, Color::OPAQUE));
  sub.SetBackgroundColor(Color(200, Color::OPAQUE));
  sub.SetBackgroundOpaque();
  sub.DrawText(5, 3, "Wide text cut");
  const auto texts = TextsOf(c);
  ASSERT_EQ(texts.size(), 1u);
  const zv::DrawnText& t = texts[0];
  EXPECT_EQ(t.text, "Wide text cut");
  EXPECT_EQ(t.box.left, 35);
  EXPECT_EQ(t.box.top, 23);
  EXPECT_EQ(t.clip, (PixelRect{30, 20, 80, 60}));
  // The ink runs past the sub-canvas: cut.
  EXPECT_GT(t.ink.right, t.clip.right);
  EXPECT_GE(t.ink.left, t.box.left);
  EXPECT_EQ(t.color, 0);
  EXPECT_EQ(t.background, 200);
  EXPECT_EQ(t.outline, -1);
  EXPECT_EQ(t.mask.size(), size_t(t.ink.GetWidth()) * size_t(t.ink.GetHeight()));
}

TEST_F(TextRecord, TheOutlineDrawnFirstIsOneTextWithTheOutlineColour) {
  VirtualCanvas c(PixelSize{200, 60});
  c.Clear(Color(128, Color::OPAQUE));
  c.Select(font);
  c.SetBackgroundTransparent();
  c.SetTextColor(Color(255, Color::OPAQUE));
  for (int d : {-1, 1}) {
    c.DrawText(20 + d, 20 + d, "EDDK");
    c.DrawText(20 - d, 20 + d, "EDDK");
  }
  c.SetTextColor(Color(0, Color::OPAQUE));
  c.DrawText(20, 20, "EDDK");
  // A second label of the same text elsewhere stays a text of its own.
  c.DrawText(120, 20, "EDDK");
  const auto texts = TextsOf(c);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].box.left, 20);
  EXPECT_EQ(texts[0].color, 0);
  EXPECT_EQ(texts[0].outline, 255);
  EXPECT_EQ(texts[0].background, -1);
  EXPECT_EQ(texts[1].box.left, 120);
  EXPECT_EQ(texts[1].outline, -1);
}

TEST_F(TextRecord, CopiesCarryTextsAndCoverWhatTheyReplace) {
  VirtualCanvas map(PixelSize{100, 50});
  map.Clear(Color(255, Color::OPAQUE));
  map.Select(font);
  map.SetBackgroundTransparent();
  map.DrawText(2, 2, "Left");
  map.DrawText(60, 2, "Right");

  VirtualCanvas screen(PixelSize{160, 80});
  screen.Clear(Color(255, Color::OPAQUE));
  screen.Select(font);
  screen.SetBackgroundTransparent();
  screen.DrawText(55, 55, "Un");
  screen.DrawText(130, 60, "Beside");
  // The map's left half lands at (50, 50): "Left" comes over, cut by
  // nothing; "Right" stays behind; "Un" is painted over.
  screen.Copy(50, 50, 50, 30, map.buffer, 0, 0);
  // A white fill over "Beside" takes it away; one over the right half of
  // "Half" leaves the left half.
  screen.DrawFilledRectangle(125, 55, 160, 80, Color(255, Color::OPAQUE));
  screen.DrawText(4, 4, "Half");
  const int middle = 4 + screen.CalcTextSize("Half").cx / 2;
  screen.DrawFilledRectangle(middle, 0, 40, 40, Color(255, Color::OPAQUE));

  std::vector<uint8_t> frame(size_t(160) * 80, 255);
  zv::text_record::Flip(screen.buffer, frame.data(), 160);
  const auto texts = zv::LastFlippedScreen().texts;
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "Left");
  EXPECT_EQ(texts[0].box.left, 52);
  EXPECT_EQ(texts[0].box.top, 52);
  EXPECT_EQ(texts[0].clip, (PixelRect{50, 50, 100, 80}));
  EXPECT_EQ(texts[1].text, "Half");
  EXPECT_LE(texts[1].ink.right, middle);
  EXPECT_GT(texts[1].ink.right, texts[1].ink.left);
  EXPECT_EQ(texts[1].mask.size(), size_t(texts[1].ink.GetWidth()) * size_t(texts[1].ink.GetHeight()));
}

TEST_F(TextRecord, NothingIsRecordedWhileNoTestAsks) {
  zv::StopTextRecording();
  VirtualCanvas c(PixelSize{100, 30});
  c.Select(font);
  c.DrawText(2, 2, "Quiet");
  zv::StartTextRecording();
  EXPECT_TRUE(TextsOf(c).empty());
}

}  // namespace
