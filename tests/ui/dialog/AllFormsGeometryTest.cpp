// Every built-in form on every supported screen, with the program's fonts and
// English texts: each control lies inside its owner, and no caption is cut.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ReferenceImage.h"
#include "platform/font/FontSet.h"
#include "platform/resources/NamedResources.h"
#include "platform/screen/Canvas.h"
#include "ui/WndForm.h"
#include "ui/WndListFrame.h"
#include "ui/TextFit.h"
#include "ui/WndProperty.h"
#include "ui/dlgTools.h"

namespace {

// The forms the program opens only in one orientation: the landscape one of
// each pair. Every other form with a partner is portrait; the rest serve
// both orientations.
const std::set<unsigned> kLandscape = {603, 608, 615, 617, 624, 635, 638, 647, 648, 649, 650,
                                       651, 652, 653, 654, 655, 657, 658, 659, 660, 662, 663,
                                       664, 669, 671, 673, 675, 676, 679, 685, 687, 688, 691, 693};
const std::set<unsigned> kPortrait = {600, 601, 602, 606, 607, 609, 612, 613, 614, 616, 620, 621,
                                      622, 623, 625, 634, 636, 637, 640, 641, 642, 661, 665, 668,
                                      670, 672, 674, 677, 678, 684, 686, 689, 690, 692};

struct ScreenCase {
  unsigned w, h;
};
const ScreenCase kScreens[] = {{240, 320}, {600, 800}, {1072, 1448}, {320, 240}, {800, 600}, {1448, 1072}};

int TextWidth(const ZVFont* font, const std::string& text) {
  if (font == nullptr || !font->IsDefined() || text.empty()) return 0;
  VirtualCanvas canvas(PixelSize{1, 1});
  canvas.Select(*font);
  return int(canvas.CalcTextSize(text.c_str()).cx);
}

int LineHeight(const ZVFont* font) { return font != nullptr ? int(font->GetHeight()) : 0; }

// The lines a caption breaks into at its words when it is drawn into a box
// of this width, as the frames and buttons draw them; a word wider than the
// box stays whole on its own line.
std::vector<std::string> Wrapped(const ZVFont* font, const std::string& text, int width) {
  std::vector<std::string> lines;
  std::istringstream paragraphs(text);
  std::string paragraph;
  while (std::getline(paragraphs, paragraph)) {
    std::istringstream words(paragraph);
    std::string word, line;
    while (words >> word) {
      const std::string longer = line.empty() ? word : line + " " + word;
      if (!line.empty() && TextWidth(font, longer) > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = longer;
      }
    }
    lines.push_back(line);
  }
  return lines;
}

std::string Where(const WindowControl* c) {
  std::string path;
  for (const WindowControl* p = c; p != nullptr; p = p->GetParent()) {
    const std::string name = *p->GetWndName() ? p->GetWndName() : "?";
    path = path.empty() ? name : name + "/" + path;
  }
  return path;
}

// The faults of one control and its clients, a line each.
// Hidden controls (the dialog shows those it needs, resized) are checked
// for their place only.
void Check(WindowControl* c, int owner_w, int owner_h, std::vector<std::string>& faults) {
  const PixelRect r = c->GetPositionRect();
  const std::string where = Where(c);
  auto fault = [&](const std::string& what) { faults.push_back(where + ": " + what); };
  if (r.left < 0 || r.top < 0 || r.right > owner_w || r.bottom > owner_h) {
    std::ostringstream s;
    s << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ") outside its owner "
      << owner_w << "x" << owner_h;
    fault(s.str());
  }
  const int w = c->GetWidth(), h = c->GetHeight();
  const std::string caption = c->IsVisible() ? c->GetCaption() : "";
  const ZVFont* font = c->GetFont();  // a button may draw in a smaller one
  if (auto* p = dynamic_cast<WndProperty*>(c)) {
    // The caption in the font the property draws it with, in its room:
    // beside the box, left of it; above the box, over it.
    // A caption too wide for one line may take two.
    const ZVFont* f = p->CaptionFont();
    const PixelSize room = p->CaptionRoom();
    const std::vector<std::string> lines = p->CaptionLines();
    for (const std::string& line : lines) {
      const int cw = TextWidth(f, line);
      if (!caption.empty() && cw > room.cx)
        fault("caption \"" + line + "\" " + std::to_string(cw) + " px in " + std::to_string(room.cx));
    }
    if (!caption.empty() && LineHeight(f) * int(lines.size()) > room.cy)
      fault("caption \"" + caption + "\" " + std::to_string(lines.size()) + " lines of " +
            std::to_string(LineHeight(f)) + " px in " + std::to_string(room.cy));
    if (!caption.empty() && LineHeight(f) < LineHeight(font) * 55 / 100)
      fault("caption \"" + caption + "\" in a font below the legible floor");
  } else if (dynamic_cast<WndButton*>(c) != nullptr || dynamic_cast<WndForm*>(c) == nullptr) {
    // Buttons and frames break their caption at words into (2, 2, w-2, h-2).
    const bool is_list = dynamic_cast<WndListFrame*>(c) != nullptr;
    if (!caption.empty() && !is_list) {
      const int room_w = w - 4, room_h = h - 4;
      if (dynamic_cast<WndButton*>(c) != nullptr) font = textfit::Fit(font, caption.c_str(), room_w, room_h, true);
      const std::vector<std::string> lines = Wrapped(font, caption, room_w);
      for (const std::string& line : lines)
        if (TextWidth(font, line) > room_w)
          fault("caption \"" + caption + "\": \"" + line + "\" " + std::to_string(TextWidth(font, line)) +
                " px in " + std::to_string(room_w));
      if (int(lines.size()) * LineHeight(font) > room_h && lines.size() > 1)
        fault("caption \"" + caption + "\" " + std::to_string(lines.size()) + " lines in " +
              std::to_string(room_h) + " px");
    }
  }
  // A frame's own caption, drawn at its top left, is not hidden under a
  // visible child.
  if (c->IsVisible() && !caption.empty() && dynamic_cast<WndListFrame*>(c) == nullptr &&
      dynamic_cast<WndButton*>(c) == nullptr && dynamic_cast<WndProperty*>(c) == nullptr) {
    const PixelRect text{2, 2, 2 + TextWidth(font, caption), 2 + LineHeight(font)};
    for (WindowControl* client : c->Clients()) {
      const PixelRect k = client->GetPositionRect();
      if (client->IsVisible() && k.left < text.right && text.left < k.right && k.top < text.bottom &&
          text.top < k.bottom)
        fault("caption \"" + caption + "\" under " + client->GetWndName());
    }
  }
  for (WindowControl* client : c->Clients()) Check(client, w, h, faults);
}

struct AllForms : zvtest::ProgramScreenTest {
  void SetUp() override {
    ProgramScreenTest::SetUp();
    SetMessageBoxAnswerer(zvtest::RecordBox);
  }
};

}  // namespace

TEST_F(AllForms, EveryControlLiesInItsOwnerAndNoCaptionIsCut) {
  std::vector<unsigned> ids;
  for (size_t i = 0; i < dialog_form_resource_count; ++i)
    ids.push_back(unsigned(std::atoi(dialog_form_resources[i].name)));
  ASSERT_FALSE(ids.empty());
  for (const ScreenCase& screen : kScreens) {
    SetUpScreen(screen.w, screen.h);
    ASSERT_TRUE(MapWindowBoldFont.IsDefined()) << "the build's font files";
    const bool landscape = screen.w > screen.h;
    for (unsigned id : ids) {
      if ((landscape && kPortrait.count(id)) || (!landscape && kLandscape.count(id))) continue;
      SCOPED_TRACE(testing::Message() << "form " << id << " at " << screen.w << "x" << screen.h);
      zvtest::ShownBoxes().clear();
      std::unique_ptr<WndForm> form(dlgLoadFromXML(nullptr, id));
      ASSERT_NE(form, nullptr);
      EXPECT_TRUE(zvtest::ShownBoxes().empty());
      std::vector<std::string> faults;
      const PixelRect r = form->GetPositionRect();
      if (r.left < 0 || r.top < 0 || r.right > int(screen.w) || r.bottom > int(screen.h))
        faults.push_back("the form " + std::to_string(r.right - r.left) + "x" +
                         std::to_string(r.bottom - r.top) + " at (" + std::to_string(r.left) + "," +
                         std::to_string(r.top) + ") outside the screen");
      WindowControl* client = form->GetClientArea();
      for (WindowControl* c : client->Clients()) Check(c, client->GetWidth(), client->GetHeight(), faults);
      std::string all;
      for (const std::string& f : faults) all += "\n  " + f;
      EXPECT_TRUE(faults.empty()) << all;
      form.reset();
    }
    main.reset();
    SetFormsMainWindow(nullptr);
  }
}

TEST_F(AllForms, ACaptionColumnWidensTogetherAndKeepsTheBoxesTwoFifths) {
  SetUpScreen(600, 800);
  const char* xml = R"(<PMML><WndForm Name="f" Font="2">
      <WndFrame Name="page" X="0" Y="0" Width="236" Height="200">
        <WndProperty Name="short" Caption="Top" X="0" Y="0" Width="236" Height="25" CaptionWidth="100"/>
        <WndProperty Name="long" Caption="Safety arrival altitude" X="0" Y="26" Width="236" Height="25" CaptionWidth="100"/>
        <WndProperty Name="far" Caption="An additional waypoint file of the neighbouring region" X="0" Y="52" Width="236" Height="25" CaptionWidth="100"/>
        <WndProperty Name="other" Caption="Base" X="0" Y="78" Width="236" Height="25" CaptionWidth="80"/>
        <WndProperty Name="above" Caption="Additional waypoint file" X="0" Y="104" Width="236" Height="40"/>
        <WndProperty Name="narrow" Caption="ETE" X="0" Y="145" Width="90" Height="25" CaptionWidth="40"/>
      </WndFrame>
    </WndForm></PMML>)";
  std::unique_ptr<WndForm> form(dlgLoadFromXMLText(nullptr, xml));
  ASSERT_NE(form, nullptr);
  auto prop = [&](const char* name) { return dynamic_cast<WndProperty*>(form->FindByName(name)); };
  const int left = prop("short")->GetEditRect().left;
  EXPECT_GT(left, DLGSCALE(100)) << "the column widened for its long captions";
  EXPECT_LE(left, prop("short")->GetWidth() * 3 / 5) << "the boxes keep two fifths";
  EXPECT_EQ(prop("long")->GetEditRect().left, left) << "one column, one edge";
  EXPECT_EQ(prop("far")->GetEditRect().left, left);
  EXPECT_EQ(prop("other")->GetCaptionWidth(), DLGSCALE(80)) << "another column keeps its width";
  EXPECT_EQ(prop("above")->GetCaptionWidth(), 0) << "a caption above its box stays above";
  // What the widened column holds is drawn in the property's font; what it
  // cannot hold takes a smaller one or two lines, and still fits.
  EXPECT_EQ(prop("long")->CaptionFont(), prop("long")->GetFont());
  WndProperty* far = prop("far");
  EXPECT_NE(far->CaptionFont(), far->GetFont());
  for (const std::string& line : far->CaptionLines())
    EXPECT_LE(textfit::Width(far->CaptionFont(), line.c_str()), far->CaptionRoom().cx) << line;
  // A value wider than its box ("570 mir") is drawn smaller, whole; one that
  // fits keeps the value font.
  WndProperty* narrow = prop("narrow");
  narrow->SetText("570 min");
  const PixelRect& box = narrow->GetEditRect();
  EXPECT_GT(textfit::Width(narrow->GetFont(), "570 min"), box.right - box.left - DLGSCALE(6));
  EXPECT_LE(textfit::Width(narrow->ValueFont(), "570 min"), box.right - box.left - DLGSCALE(6));
  narrow->SetText("57");
  EXPECT_EQ(narrow->ValueFont(), narrow->GetFont());
  form.reset();
}
