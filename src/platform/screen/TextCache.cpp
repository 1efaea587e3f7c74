/*
 * Caches text sizes and rendered masks in two separate fixed-size tables behind one lock. A
 * request looks up the font's address with the text, and on a miss measures or renders while still
 * holding the lock, then stores the result in place of the least recently used entry if the table
 * is full. Renderings are handed out as pointers into the cache, so a caller has to hold the lock
 * from before Get until it has finished reading the pixels.
 */
#include "platform/screen/TextCache.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "core/Locks.h"
#include "platform/screen/Font.h"

namespace {

// Never destroyed, like the caches: global fonts flush them at exit.
Mutex& CacheMutex() {
  static Mutex* mutex = new Mutex("text cache", LockRank::TextCache);
  return *mutex;
}

struct RenderedText {
  std::unique_ptr<uint8_t[]> data;
  std::unique_ptr<uint32_t[]> ink;
  unsigned width = 0;
  unsigned height = 0;
};

// Each row's first and one past its last inked column (both 0 when blank).
std::unique_ptr<uint32_t[]> InkOf(const uint8_t* data, unsigned width, unsigned height) {
  // Two entries per row. A row 0 0 9 9 0 gives first = 2 and last = 4, so its ink is [2, 4).
  std::unique_ptr<uint32_t[]> ink(new uint32_t[size_t(height) * 2]);
  for (unsigned y = 0; y < height; ++y) {
    const uint8_t* row = data + size_t(y) * width;
    unsigned first = 0, last = width;
    while (first < width && row[first] == 0) ++first;
    while (last > first && row[last - 1] == 0) --last;
    if (first == last) first = last = 0;
    ink[2 * y] = first;
    ink[2 * y + 1] = last;
  }
  return ink;
}

// A fixed set of items in three linked structures by index: a bucket chain
// (hash index), the chronological list (most recent first) and the free list.
template <class Data, unsigned Capacity>
class Cache {
public:
  Cache() { Flush(); }

  // A hit also moves the entry to the front of the chronological list, so even a read changes the
  // cache and needs the lock. The returned pointer stays good until the entry is evicted or
  // flushed.
  Data* Lookup(const Font* font, const char* text) {
    const int i = Find(font, text, TextCache::Hash(font, text) % Capacity);
    if (i < 0) return nullptr;
    Unlink(i);
    PushFront(i);
    return &items[i].data;
  }

  // Stores a new entry (the caller looked it up first) and returns its data.
  Data* Insert(const Font* font, const char* text, Data&& data) {
    int i = free_head;
    if (i >= 0) {
      free_head = items[i].next;
    } else {
      i = tail;  // evict the least recently used
      Unlink(i);
      // This has to run before item.bucket is overwritten below, because it finds the old chain
      // through that field. Its decrement of size balances the increment at the end.
      RemoveFromBucket(i);
    }
    Item& item = items[i];
    const size_t n = std::strlen(text) + 1;
    item.text.reset(new char[n]);
    std::memcpy(item.text.get(), text, n);
    item.font = font;
    item.data = std::move(data);
    item.bucket = TextCache::Hash(font, text) % Capacity;
    item.bucket_next = buckets[item.bucket];
    buckets[item.bucket] = i;
    PushFront(i);
    ++size;
    return &item.data;
  }

  void Flush() {
    for (int& b : buckets) b = -1;
    head = tail = -1;
    free_head = -1;
    // Running downwards leaves item 0 at the head of the free list. Resetting the data frees the
    // buffers, so pointers from earlier lookups die here.
    for (int i = int(Capacity) - 1; i >= 0; --i) {
      items[i].text.reset();
      items[i].data = Data{};
      items[i].next = free_head;
      free_head = i;
    }
    size = 0;
  }

private:
  struct Item {
    const Font* font = nullptr;
    std::unique_ptr<char[]> text;
    Data data{};
    unsigned bucket = 0;
    int bucket_next = -1;
    int prev = -1, next = -1;
  };

  int Find(const Font* font, const char* text, unsigned bucket) const {
    for (int i = buckets[bucket]; i >= 0; i = items[i].bucket_next)
      if (items[i].font == font && std::strcmp(items[i].text.get(), text) == 0) return i;
    return -1;
  }
  void Unlink(int i) {
    Item& item = items[i];
    if (item.prev >= 0) items[item.prev].next = item.next; else head = item.next;
    if (item.next >= 0) items[item.next].prev = item.prev; else tail = item.prev;
    item.prev = item.next = -1;
  }
  void PushFront(int i) {
    items[i].prev = -1;
    items[i].next = head;
    if (head >= 0) items[head].prev = i;
    head = i;
    if (tail < 0) tail = i;
  }
  void RemoveFromBucket(int i) {
    // Walks the links rather than the items, so removing the first item of a chain rewrites the
    // bucket itself without a special case.
    int* link = &buckets[items[i].bucket];
    while (*link >= 0 && *link != i) link = &items[*link].bucket_next;
    if (*link == i) *link = items[i].bucket_next;
    items[i].bucket_next = -1;
    --size;
  }

  unsigned size = 0;
  int head = -1, tail = -1, free_head = -1;
  int buckets[Capacity];
  Item items[Capacity];
};

Cache<PixelSize, TextCache::kSizeCapacity>& SizeCache() {
  static auto* cache = new Cache<PixelSize, TextCache::kSizeCapacity>();
  return *cache;
}
Cache<RenderedText, TextCache::kTextCapacity>& TextImageCache() {
  static auto* cache = new Cache<RenderedText, TextCache::kTextCapacity>();
  return *cache;
}

}  // namespace

unsigned TextCache::Hash(const Font* font, const char* text) {
  uint32_t h = 0;
  // The cast through int8_t gives the same hash whether char is signed or not. For "ab" h becomes
  // 97, then 97 * 5 + 98 = 583.
  for (const char* p = text; *p != '\0'; ++p) h = h * 5u + uint32_t(int32_t(int8_t(*p)));
  return unsigned(uint32_t(reinterpret_cast<uintptr_t>(font)) ^ h);
}

void TextCache::Lock() { CacheMutex().lock(); }
void TextCache::Unlock() { CacheMutex().unlock(); }

PixelSize TextCache::GetSize(const Font& font, const char* text) {
  if (text == nullptr) return {0, 0};
  ScopeLock lock(CacheMutex());
  if (const PixelSize* size = SizeCache().Lookup(&font, text)) return *size;
  PixelSize size = font.TextSize(text);
  return *SizeCache().Insert(&font, text, std::move(size));
}

PixelSize TextCache::LookupSize(const Font& font, const char* text) {
  if (text == nullptr || *text == '\0') return {0, 0};
  ScopeLock lock(CacheMutex());
  // Reads the table of renderings, not the one GetSize fills, so a text that was only measured
  // gives (0, 0) here.
  const RenderedText* r = TextImageCache().Lookup(&font, text);
  if (r == nullptr) return {0, 0};
  return {int(r->width), int(r->height)};
}

TextRendering TextCache::Get(const Font& font, const char* text) {
  if (text == nullptr || *text == '\0' || !font.IsDefined()) return {};
  ScopeLock lock(CacheMutex());
  const RenderedText* r = TextImageCache().Lookup(&font, text);
  if (r == nullptr) {
    const PixelSize size = font.TextSize(text);
    if (size.cx <= 0 || size.cy <= 0) return {};
    RenderedText rendered;
    rendered.width = unsigned(size.cx);
    rendered.height = unsigned(size.cy);
    rendered.data.reset(new uint8_t[Font::BufferSize(size)]);
    font.Render(text, size, rendered.data.get());
    rendered.ink = InkOf(rendered.data.get(), rendered.width, rendered.height);
    // Moving the struct hands over the heap buffers without copying the pixels. The entry owns
    // them from here on.
    r = TextImageCache().Insert(&font, text, std::move(rendered));
  }
  TextRendering rendering;
  // The view borrows the entry's buffers, and this function's own lock ends on return. Only a lock
  // the caller already holds keeps them alive, which is why the mutex must be recursive.
  static_cast<ConstImageBuffer&>(rendering) = ConstImageBuffer(r->data.get(), r->width, r->width, r->height);
  rendering.ink = r->ink.get();
  return rendering;
}

void TextCache::Flush() {
  ScopeLock lock(CacheMutex());
  SizeCache().Flush();
  TextImageCache().Flush();
}
