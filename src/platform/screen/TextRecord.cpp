/*
 * Keeps, for each registered pixel buffer, the texts and pictures whose ink still shows on it.
 * Draws append entries, fills and plain copies erase ink, copies between registered buffers carry
 * entries across, and a flip snapshots the lists beside the frame. Positions are relative to the
 * start of the registered buffer, so a canvas covering part of it is first located through Find.
 * One mutex guards the buffers, the snapshot and the symbol names, while the stack of painting
 * windows belongs to each thread. A buffer must be registered before drawing on it leaves a
 * record.
 */
#include "platform/screen/TextRecord.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/screen/Canvas.h"

namespace zv {

namespace {

// One registered buffer, keyed in Roots() by the address of its first pixel. Both lists run from
// oldest to newest, which the trimming and the outline merge rely on.
struct Root {
  unsigned pitch = 0, width = 0, height = 0;
  std::vector<DrawnText> texts;
  std::vector<DrawnPicture> pictures;
  // Whether the newest text may still take the outline draws of the same
  // text: nothing else happened on this canvas since it was drawn.
  bool open_text = false;
  uint64_t whole_copies = 0;
};

// The limit for each of the two lists of a root. A draw that finds its list full drops the oldest
// quarter, 1024 entries, so the shifting is not repeated at each further draw.
constexpr size_t kMostTexts = 4096;

std::atomic<bool> recording{false};
std::mutex mutex;  // a leaf: nothing is taken inside it
// The map is ordered by address because Find has to locate the buffer that contains a pointer, not
// just one that starts at it.
std::map<const uint8_t*, Root>& Roots() {
  // Never destroyed: canvases of static lifetime leave it at the very end.
  static auto* roots = new std::map<const uint8_t*, Root>;
  return *roots;
}
FlippedScreen& Flipped() {
  static auto* flipped = new FlippedScreen;
  return *flipped;
}
std::unordered_map<void*, std::string>& Symbols() {
  static auto* symbols = new std::unordered_map<void*, std::string>;
  return *symbols;
}

// rect is relative to the canvas that starts at data. It is turned into root coordinates only when
// a text is recorded.
struct Painter {
  std::string window;
  const uint8_t* data = nullptr;
  PixelRect rect{};
};
// A stack, since window scopes nest: the innermost window is at the back. Being per thread, it
// needs no mutex.
thread_local std::vector<Painter> painters;

// The root holding p, and p's position in it. Mutex held.
Root* Find(const uint8_t* p, int* x, int* y) {
  auto& roots = Roots();
  // upper_bound gives the first root starting after p, so the one before it is the only candidate.
  // With a pitch of 320, an offset of 650 is row 2, column 10; one byte is one pixel.
  auto it = roots.upper_bound(p);
  if (it == roots.begin()) return nullptr;
  --it;
  Root& r = it->second;
  const size_t offset = size_t(p - it->first);
  // The pitch test prevents a division by zero below, and the size test rejects pointers past the
  // candidate's last row.
  if (r.pitch == 0 || offset >= size_t(r.pitch) * r.height) return nullptr;
  *y = int(offset / r.pitch);
  *x = int(offset % r.pitch);
  return &r;
}

bool Meets(const PixelRect& a, const PixelRect& b) {
  // The comparisons are strict, so rectangles that only share an edge do not meet.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

PixelRect Moved(PixelRect r, int dx, int dy) {
  r.left += dx;
  r.right += dx;
  r.top += dy;
  r.bottom += dy;
  return r;
}

// Whether what shows of the text (or picture) lies in the area (drawn over,
// it is gone).
template <class T>
bool Covered(const T& t, const PixelRect& area) { return Inside(Intersect(t.ink, t.clip), area); }

// Takes away the text's (or picture's) ink that the area paints over; false
// when none is left. A text half under a window keeps only the half that
// shows.
template <class T>
bool Erase(T& t, const PixelRect& area) {
  // Decided on the part inside the clip, so ink that was already cut off cannot keep an entry
  // alive.
  if (Covered(t, area)) return false;
  const PixelRect hit = Intersect(t.ink, area);
  if (hit.GetWidth() <= 0 || hit.GetHeight() <= 0) return true;
  const int w = t.ink.GetWidth();
  for (int y = hit.top; y < hit.bottom; ++y)
    for (int x = hit.left; x < hit.right; ++x) {
      uint8_t& m = t.mask[size_t(y - t.ink.top) * size_t(w) + size_t(x - t.ink.left)];
      // Set only when an inked pixel goes. A fill that crosses nothing but blank mask pixels
      // leaves the entry whole.
      t.erased = t.erased || m != 0;
      m = 0;
    }
  // The bounds start inside out, so if no inked pixel is found r stays below l and the entry is
  // reported as gone.
  int l = t.ink.right, r = t.ink.left - 1, top = t.ink.bottom, bottom = t.ink.top - 1;
  for (int y = t.ink.top; y < t.ink.bottom; ++y)
    for (int x = t.ink.left; x < t.ink.right; ++x) {
      if (t.mask[size_t(y - t.ink.top) * size_t(w) + size_t(x - t.ink.left)] == 0) continue;
      l = std::min(l, x);
      r = std::max(r, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  if (r < l) return false;
  // The rectangle shrinks to the remaining ink, and the mask is repacked because its row length is
  // the ink width. If ink spanned columns 10 to 19 and 10 to 14 were erased, the new rectangle is
  // 15 to 20, right edge exclusive.
  const PixelRect ink{l, top, r + 1, bottom + 1};
  std::vector<uint8_t> mask(size_t(ink.GetWidth()) * size_t(ink.GetHeight()));
  for (int y = ink.top; y < ink.bottom; ++y)
    for (int x = ink.left; x < ink.right; ++x)
      mask[size_t(y - ink.top) * size_t(ink.GetWidth()) + size_t(x - ink.left)] =
          t.mask[size_t(y - t.ink.top) * size_t(w) + size_t(x - t.ink.left)];
  t.ink = ink;
  t.mask = std::move(mask);
  return true;
}

// Frames of the drawing machinery itself, which say nothing of who drew.
bool Machinery(const std::string& name) {
  // The standard library's frames too (an optional's end, unfolded in a
  // debug build).
  for (const char* prefix : {"std::", "Canvas::", "SubCanvas", "ZVSurface::", "zv::", "TextCache", "DrawTextMode",
                             "(anonymous namespace)::DrawTextMode", "(anonymous namespace)::DrawOutline"})
    if (name.compare(0, std::strlen(prefix), prefix) == 0) return true;
  // The copy templates, named with their return type.
  return name.find("::CopyRows<") != std::string::npos || name.find("::StretchImpl<") != std::string::npos ||
         name.find("StretchedPicture") != std::string::npos;
}

// The function name of a return address, without its arguments. Mutex held.
const std::string& Symbol(void* address) {
  // Lookups are remembered by address, including failed ones as an empty name. The reference
  // returned stays valid when later names are added, as unordered_map does not move its elements.
  auto& symbols = Symbols();
  auto it = symbols.find(address);
  if (it != symbols.end()) return it->second;
  std::string name;
  Dl_info info{};
  if (dladdr(address, &info) != 0 && info.dli_sname != nullptr) {
    int status = 0;
    // The demangled string is allocated with malloc and so released with free, which accepts the
    // null of a failed call. The raw symbol name serves in that case.
    char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
    name = status == 0 && demangled != nullptr ? demangled : info.dli_sname;
    std::free(demangled);
    // Cut the argument list: the first '(' outside a template's brackets.
    int depth = 0;
    // Tracks template brackets so that a parenthesis inside them does not end the name.
    // "Foo::Draw(int)" becomes "Foo::Draw", while the parentheses of an anonymous namespace are
    // passed over.
    for (size_t i = 0; i < name.size(); ++i) {
      if (name[i] == '<') ++depth;
      else if (name[i] == '>') --depth;
      else if (name[i] == '(' && depth == 0 && name.compare(i, 21, "(anonymous namespace)") != 0) {
        name.resize(i);
        break;
      }
    }
  }
  return symbols.emplace(address, std::move(name)).first->second;
}

std::string Caller(void* const* frames, int n) {
  std::string out;
  int named = 0;
  // Frame 0 is the recording function itself. Unnamed and machinery frames do not count towards
  // the three names, which come out as "A < B < C", innermost first.
  for (int i = 1; i < n && named < 3; ++i) {
    const std::string& name = Symbol(frames[i]);
    if (name.empty() || Machinery(name)) continue;
    if (!out.empty()) out += " < ";
    out += name;
    ++named;
  }
  return out;
}

}  // namespace

void StartTextRecording() {
  std::lock_guard<std::mutex> lock(mutex);
  // The roots stay registered with their sizes and copy counts; only what was drawn earlier is
  // forgotten.
  for (auto& [data, root] : Roots()) {
    root.texts.clear();
    root.pictures.clear();
    root.open_text = false;
  }
  recording = true;
}

// The lists and the last flip are kept, so they can still be read after recording has ended.
void StopTextRecording() { recording = false; }

// Relaxed order is enough for a mere switch: the records themselves are guarded by the mutex.
bool TextRecording() { return recording.load(std::memory_order_relaxed); }

FlippedScreen LastFlippedScreen() {
  std::lock_guard<std::mutex> lock(mutex);
  return Flipped();
}

uint64_t WholeCopies(const void* data) {
  std::lock_guard<std::mutex> lock(mutex);
  // Matches only the exact start of a registered buffer. An address further inside it gives 0,
  // unlike with Find.
  auto it = Roots().find(static_cast<const uint8_t*>(data));
  return it == Roots().end() ? 0 : it->second.whole_copies;
}

TextPainterScope::TextPainterScope(const std::string& window, const PixelRect& rect, const Canvas& canvas)
    : active_(TextRecording()) {
  // The destructor goes by active_, not by the current state, so pushes and pops stay paired when
  // recording starts or stops inside the scope.
  if (active_) painters.push_back({window, canvas.buffer.data, rect});
}

TextPainterScope::~TextPainterScope() {
  if (active_) painters.pop_back();
}

PictureScope::PictureScope(const Canvas& canvas, const PixelRect& area) {
  if (!TextRecording() || canvas.buffer.data == nullptr) return;
  area_ = Intersect(area, {0, 0, int(canvas.buffer.width), int(canvas.buffer.height)});
  if (area_.GetWidth() <= 0 || area_.GetHeight() <= 0) return;
  // Set only once there is something to compare; null tells the destructor to do nothing. The
  // canvas is read again at the end, so it must outlive the scope.
  canvas_ = &canvas;
  const size_t w = size_t(area_.GetWidth());
  before_.resize(w * size_t(area_.GetHeight()));
  for (int y = area_.top; y < area_.bottom; ++y)
    std::memcpy(before_.data() + size_t(y - area_.top) * w, canvas.buffer.At(unsigned(area_.left), unsigned(y)), w);
}

PictureScope::~PictureScope() {
  if (canvas_ == nullptr || !TextRecording()) return;
  const Canvas& canvas = *canvas_;
  const int w = area_.GetWidth();
  int l = area_.right, r = area_.left - 1, top = area_.bottom, bottom = area_.top - 1;
  auto changed = [&](int x, int y) {
    // Compares values, so a pixel repainted in the grey it already had does not belong to the
    // picture.
    return canvas.buffer.At(unsigned(x), unsigned(y))[0] != before_[size_t(y - area_.top) * size_t(w) + size_t(x - area_.left)];
  };
  for (int y = area_.top; y < area_.bottom; ++y)
    for (int x = area_.left; x < area_.right; ++x) {
      if (!changed(x, y)) continue;
      l = std::min(l, x);
      r = std::max(r, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  if (r < l) return;  // it changed nothing
  DrawnPicture p;
  p.mask.resize(size_t(r + 1 - l) * size_t(bottom + 1 - top));
  for (int y = top; y <= bottom; ++y)
    for (int x = l; x <= r; ++x) p.mask[size_t(y - top) * size_t(r + 1 - l) + size_t(x - l)] = changed(x, y);
  void* frames[32];
  // The stack is captured before the mutex is taken, but names are resolved under it, because the
  // symbol table is shared.
  const int depth = backtrace(frames, 32);
  std::lock_guard<std::mutex> lock(mutex);
  int ox = 0, oy = 0;
  Root* root = Find(canvas.buffer.data, &ox, &oy);
  if (root == nullptr) return;
  root->open_text = false;
  // Bounds found in canvas coordinates move to root coordinates here, and the inclusive r and
  // bottom become exclusive edges.
  p.ink = {ox + l, oy + top, ox + r + 1, oy + bottom + 1};
  p.clip = {ox, oy, ox + int(canvas.buffer.width), oy + int(canvas.buffer.height)};
  p.caller = Caller(frames, depth);
  auto& pictures = root->pictures;
  // The same picture drawn again on the same place is the same picture.
  pictures.erase(std::remove_if(pictures.begin(), pictures.end(),
                                [&](const DrawnPicture& o) { return o.ink == p.ink && o.mask == p.mask; }),
                 pictures.end());
  if (pictures.size() >= kMostTexts)
    pictures.erase(pictures.begin(), pictures.begin() + ptrdiff_t(pictures.size() / 4));
  pictures.push_back(std::move(p));
}

namespace text_record {

void Register(const uint8_t* data, unsigned pitch, unsigned width, unsigned height) {
  if (data == nullptr) return;
  std::lock_guard<std::mutex> lock(mutex);
  Root& r = Roots()[data];
  // Starting from a blank root matters when an address is used again: the new buffer must not
  // inherit texts or a copy count.
  r = Root{};
  r.pitch = pitch;
  r.width = width;
  r.height = height;
}

void Unregister(const uint8_t* data) {
  std::lock_guard<std::mutex> lock(mutex);
  // A root left in the map would claim pointers into whatever memory later takes that address
  // range.
  Roots().erase(data);
}

void Text(const Canvas& canvas, int x, int y, const ConstImageBuffer& rendering, const char* text, bool opaque) {
  if (!TextRecording() || rendering.data == nullptr) return;
  void* frames[32];
  const int depth = backtrace(frames, 32);
  std::lock_guard<std::mutex> lock(mutex);
  int ox = 0, oy = 0;
  Root* root = Find(canvas.buffer.data, &ox, &oy);
  if (root == nullptr) return;

  DrawnText t;
  t.text = text;
  t.box = {ox + x, oy + y, ox + x + int(rendering.width), oy + y + int(rendering.height)};
  t.clip = {ox, oy, ox + int(canvas.buffer.width), oy + int(canvas.buffer.height)};
  int l = int(rendering.width), r = -1, top = int(rendering.height), bottom = -1;
  for (unsigned row = 0; row < rendering.height; ++row) {
    const uint8_t* s = rendering.At(0, row);
    for (unsigned i = 0; i < rendering.width; ++i) {
      // Coverage below 128 of 255 is ignored, so faint edges of the glyphs widen neither the ink
      // bounds nor the mask.
      if (s[i] < 128) continue;
      l = std::min(l, int(i));
      r = std::max(r, int(i));
      top = std::min(top, int(row));
      bottom = std::max(bottom, int(row));
    }
  }
  if (r < 0) return;  // blanks only: nothing to read
  t.ink = {t.box.left + l, t.box.top + top, t.box.left + r + 1, t.box.top + bottom + 1};
  const PixelRect shown = Intersect(t.ink, t.clip);
  if (shown.GetWidth() <= 0 || shown.GetHeight() <= 0) return;  // nothing of it shows
  t.mask.resize(size_t(r + 1 - l) * size_t(bottom + 1 - top));
  for (int row = top; row <= bottom; ++row) {
    const uint8_t* s = rendering.At(unsigned(l), unsigned(row));
    for (int i = 0; i <= r - l; ++i) t.mask[size_t(row - top) * size_t(r + 1 - l) + size_t(i)] = s[i] >= 128;
  }
  t.color = canvas.text_color.luminosity;
  t.background = opaque ? canvas.background_color.luminosity : -1;

  // The outline of a text is the same text drawn around it first.
  if (root->open_text && !root->texts.empty()) {
    // A repeat of the newest text, at most 12 pixels away in each direction and with nothing in
    // between, replaces that entry instead of adding one.
    DrawnText& last = root->texts.back();
    if (last.text == t.text && last.box.GetWidth() == t.box.GetWidth() &&
        last.box.GetHeight() == t.box.GetHeight() && std::abs(last.box.left - t.box.left) <= 12 &&
        std::abs(last.box.top - t.box.top) <= 12) {
      // With four draws in grey 255 and then one in 0, the first four keep outline -1. The last
      // differs in colour and takes 255 as its outline, and further draws in 0 keep it.
      if (last.color != t.color) t.outline = last.outline >= 0 ? last.outline : last.color;
      else t.outline = last.outline;
      if (t.background < 0) t.background = last.background;
      // Clip, window and caller come from the first draw of the group, so the entry is attributed
      // once.
      t.clip = last.clip;
      t.window = std::move(last.window);
      t.window_rect = last.window_rect;
      t.caller = std::move(last.caller);
      last = std::move(t);
      return;
    }
  }

  if (!painters.empty()) {
    const Painter& p = painters.back();
    int px = 0, py = 0;
    // The window is named only if it paints on the same root. While it draws to a separate
    // off-screen buffer, the text is left without a window.
    if (Find(p.data, &px, &py) == root) {
      t.window = p.window;
      t.window_rect = Moved(p.rect, px, py);
    }
  }
  t.caller = Caller(frames, depth);
  auto& texts = root->texts;
  // The same text drawn again on the same place is the same text.
  texts.erase(std::remove_if(texts.begin(), texts.end(),
                             [&](const DrawnText& o) { return o.ink == t.ink && o.text == t.text; }),
              texts.end());
  // A canvas drawn on but never cleared keeps only its newest texts.
  if (texts.size() >= kMostTexts) texts.erase(texts.begin(), texts.begin() + ptrdiff_t(texts.size() / 4));
  texts.push_back(std::move(t));
  root->open_text = true;
}

void Fill(const Canvas& canvas, int left, int top, int right, int bottom) {
  std::lock_guard<std::mutex> lock(mutex);
  int ox = 0, oy = 0;
  Root* root = Find(canvas.buffer.data, &ox, &oy);
  if (root == nullptr) return;
  root->open_text = false;
  // The area is cut to the canvas, so a fill reaching past a sub-canvas does not erase texts of
  // its neighbours on the same root.
  const PixelRect area = Intersect(Moved({left, top, right, bottom}, ox, oy),
                                   {ox, oy, ox + int(canvas.buffer.width), oy + int(canvas.buffer.height)});
  auto& texts = root->texts;
  // Erase also trims the texts that stay, so this pass both drops what is gone and updates the
  // rest.
  texts.erase(std::remove_if(texts.begin(), texts.end(), [&](DrawnText& t) { return !Erase(t, area); }),
              texts.end());
  auto& pictures = root->pictures;
  pictures.erase(
      std::remove_if(pictures.begin(), pictures.end(), [&](DrawnPicture& p) { return !Erase(p, area); }),
      pictures.end());
}

void Copy(const Canvas& canvas, int dx, int dy, int w, int h, const ConstImageBuffer& src, int sx, int sy,
          bool replace) {
  std::lock_guard<std::mutex> lock(mutex);
  int ox = 0, oy = 0;
  Root* dest = Find(canvas.buffer.data, &ox, &oy);
  if (dest == nullptr) return;
  dest->open_text = false;
  const PixelRect to{ox + dx, oy + dy, ox + dx + w, oy + dy + h};
  // Only a copy matching the whole root exactly counts as a frame. It counts whether or not the
  // source is known, and for blends too.
  if (to.left == 0 && to.top == 0 && to.right == int(dest->width) && to.bottom == int(dest->height))
    ++dest->whole_copies;
  int sox = 0, soy = 0;
  // A source that is no registered buffer carries nothing over, but a plain copy from it still
  // erases what lies beneath.
  Root* source = Find(src.data, &sox, &soy);
  // Entries are copied out before the destination is erased, because source and destination may be
  // the same root.
  std::vector<DrawnText> carried;
  std::vector<DrawnPicture> carriedPictures;
  if (source != nullptr) {
    const PixelRect from{sox + sx, soy + sy, sox + sx + w, soy + sy + h};
    // The shift from source to destination: copying from left 10 to left 50 moves each carried
    // entry by 40.
    const int mx = to.left - from.left, my = to.top - from.top;
    for (const DrawnPicture& p : source->pictures) {
      if (!Meets(p.ink, from)) continue;
      DrawnPicture c = p;
      c.ink = Moved(c.ink, mx, my);
      c.clip = Intersect(Moved(c.clip, mx, my), to);
      if (Intersect(c.ink, c.clip).GetWidth() <= 0 || Intersect(c.ink, c.clip).GetHeight() <= 0) continue;
      carriedPictures.push_back(std::move(c));
    }
    for (const DrawnText& t : source->texts) {
      if (!Meets(t.ink, from)) continue;
      DrawnText c = t;
      c.box = Moved(c.box, mx, my);
      c.ink = Moved(c.ink, mx, my);
      // Only the clip is cut to the copied rectangle. The ink keeps its full bounds, so a text cut
      // by the copy can be told from a whole one.
      c.clip = Intersect(Moved(c.clip, mx, my), to);
      if (Intersect(c.ink, c.clip).GetWidth() <= 0 || Intersect(c.ink, c.clip).GetHeight() <= 0) continue;
      c.window_rect = Moved(c.window_rect, mx, my);
      carried.push_back(std::move(c));
    }
  }
  auto& texts = dest->texts;
  if (replace)
    texts.erase(std::remove_if(texts.begin(), texts.end(), [&](DrawnText& t) { return !Erase(t, to); }),
                texts.end());
  // A text carried back onto the canvas it came from (a blend through a
  // scratch canvas) is still one text.
  for (DrawnText& c : carried) {
    const bool known = std::any_of(texts.begin(), texts.end(),
                                   [&](const DrawnText& o) { return o.ink == c.ink && o.text == c.text; });
    if (!known) texts.push_back(std::move(c));
  }
  // Trimmed after adding, since one copy may bring in many texts; the oldest go until exactly the
  // limit is left.
  if (texts.size() > kMostTexts) texts.erase(texts.begin(), texts.begin() + ptrdiff_t(texts.size() - kMostTexts));
  auto& pictures = dest->pictures;
  if (replace)
    pictures.erase(
        std::remove_if(pictures.begin(), pictures.end(), [&](DrawnPicture& p) { return !Erase(p, to); }),
        pictures.end());
  for (DrawnPicture& c : carriedPictures) {
    const bool known = std::any_of(pictures.begin(), pictures.end(),
                                   [&](const DrawnPicture& o) { return o.ink == c.ink && o.mask == c.mask; });
    if (!known) pictures.push_back(std::move(c));
  }
  if (pictures.size() > kMostTexts)
    pictures.erase(pictures.begin(), pictures.begin() + ptrdiff_t(pictures.size() - kMostTexts));
}

bool SmallPicture(const Canvas& canvas, int w, int h, const ConstImageBuffer& src) {
  std::lock_guard<std::mutex> lock(mutex);
  int x = 0, y = 0;
  if (Find(src.data, &x, &y) != nullptr) return false;  // a canvas: its texts and pictures are carried
  const Root* dest = Find(canvas.buffer.data, &x, &y);
  // Small means at most a quarter of the root in both directions, for example 200 x 120 on 800 x
  // 480. The root's size counts, not that of a sub-canvas.
  return dest != nullptr && unsigned(w) * 4 <= dest->width && unsigned(h) * 4 <= dest->height;
}

void Flip(const WritableImageBuffer& shadow, const uint8_t* frame, unsigned frame_pitch) {
  std::lock_guard<std::mutex> lock(mutex);
  int ox = 0, oy = 0;
  Root* root = Find(shadow.data, &ox, &oy);
  FlippedScreen& f = Flipped();
  f.width = shadow.width;
  f.height = shadow.height;
  // The frame is stored without padding, row after row at the shadow's width, whatever frame_pitch
  // is.
  f.frame.resize(size_t(shadow.width) * shadow.height);
  for (unsigned y = 0; y < shadow.height; ++y)
    std::memcpy(f.frame.data() + size_t(y) * shadow.width, frame + size_t(y) * frame_pitch, shadow.width);
  // Copied, not moved: the shadow buffer keeps its pixels after a flip, so its list must go on
  // describing them. An unregistered shadow gives empty lists.
  f.texts = root != nullptr ? root->texts : std::vector<DrawnText>{};
  f.pictures = root != nullptr ? root->pictures : std::vector<DrawnPicture>{};
  ++f.number;
}

}  // namespace text_record

}  // namespace zv
