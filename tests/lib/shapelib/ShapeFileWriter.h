// Writes small shapefiles, attribute tables and quadtree indexes for the
// reader tests, so each test builds exactly the bytes it needs.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace shptest {

struct Pt {
  double x, y;
};

// type picks the layout that RecordContent writes. Nothing checks that the fields fit together:
// types 1 and 21 need at least one point in the first part, and m, when filled, should hold one
// value per point in part order.
struct Record {
  int type = 5;                      // record shape type; 0 null
  std::vector<std::vector<Pt>> parts;  // one part for points / multipoints
  std::vector<double> m;             // m values when not empty
};

class Bytes {
public:
  std::vector<unsigned char> b;
  // The cast to unsigned keeps the shift of a negative value well defined. 1000 comes out as 00 00
  // 03 E8.
  void be32(int32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<unsigned char>((static_cast<uint32_t>(v) >> s) & 0xff));
  }
  void le32(int32_t v) {
    for (int s = 0; s < 32; s += 8) b.push_back(static_cast<unsigned char>((static_cast<uint32_t>(v) >> s) & 0xff));
  }
  void le16(int v) {
    b.push_back(static_cast<unsigned char>(v & 0xff));
    b.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
  }
  // Takes the bits of the double as an integer and shifts them out, so the lowest byte comes first
  // on a host of any byte order.
  void led(double d) {
    uint64_t v;
    memcpy(&v, &d, 8);
    for (int s = 0; s < 64; s += 8) b.push_back(static_cast<unsigned char>((v >> s) & 0xff));
  }
  // Overwrites four bytes that must already be there; at is not checked against the size.
  void put32be(size_t at, int32_t v) {
    for (int i = 0; i < 4; i++) b[at + i] = static_cast<unsigned char>((static_cast<uint32_t>(v) >> (24 - 8 * i)) & 0xff);
  }
  std::string str() const { return std::string(b.begin(), b.end()); }
};

struct Box {
  double minx = 0, miny = 0, maxx = 0, maxy = 0;
  bool set = false;
  void add(const Pt& p) {
    // The first point sets both corners. Starting from the zeros instead would stretch a box of
    // points from 5 to 10 down to 0.
    if (!set) {
      minx = maxx = p.x;
      miny = maxy = p.y;
      set = true;
      return;
    }
    minx = std::min(minx, p.x);
    maxx = std::max(maxx, p.x);
    miny = std::min(miny, p.y);
    maxy = std::max(maxy, p.y);
  }
};

inline Box RecordBox(const Record& r) {
  Box box;
  for (auto& part : r.parts)
    for (auto& p : part) box.add(p);
  return box;
}

// Builds a record without its eight-byte record header, which WriteShapes adds because it needs
// the finished length.
inline Bytes RecordContent(const Record& r) {
  Bytes c;
  c.le32(r.type);
  if (r.type == 0) return c;
  Box box = RecordBox(r);
  // A point carries neither box nor counts: type 1 takes 4 + 16 = 20 bytes, and type 21 with an m
  // value 28.
  if (r.type == 1 || r.type == 21) {
    c.led(r.parts[0][0].x);
    c.led(r.parts[0][0].y);
    if (r.type == 21 && !r.m.empty()) c.led(r.m[0]);
    return c;
  }
  c.led(box.minx);
  c.led(box.miny);
  c.led(box.maxx);
  c.led(box.maxy);
  int n = 0;
  for (auto& part : r.parts) n += static_cast<int>(part.size());
  // Multipoints have a point count but no part table, so their parts run together as one list.
  if (r.type == 8 || r.type == 28) {
    c.le32(n);
  } else {
    c.le32(static_cast<int>(r.parts.size()));
    c.le32(n);
    // Each entry is the index of the part's first point among all points: parts of 5 and 4 points
    // give 0 and 5.
    int start = 0;
    for (auto& part : r.parts) {
      c.le32(start);
      start += static_cast<int>(part.size());
    }
  }
  for (auto& part : r.parts)
    for (auto& p : part) {
      c.led(p.x);
      c.led(p.y);
    }
  if (!r.m.empty()) {
    c.led(0);
    c.led(0);
    for (double m : r.m) c.led(m);
  }
  return c;
}

struct ShapeFiles {
  std::string shp, shx;
};

// Writes the 100 bytes that open both shp and shx. The length sits at byte 24, which WriteShapes
// relies on when it patches it.
inline void Header(Bytes& h, int fileType, const Box& box) {
  h.be32(9994);
  for (int i = 0; i < 5; i++) h.be32(0);
  h.be32(0);  // length, patched later
  h.le32(1000);
  h.le32(fileType);
  h.led(box.minx);
  h.led(box.miny);
  h.led(box.maxx);
  h.led(box.maxy);
  for (int i = 0; i < 4; i++) h.led(0);
}

inline ShapeFiles WriteShapes(int fileType, const std::vector<Record>& records) {
  Box all;
  for (auto& r : records) {
    Box b = RecordBox(r);
    // Null records have no points, and their unset box of zeros would pull the file's box to the
    // origin.
    if (b.set) {
      all.add({b.minx, b.miny});
      all.add({b.maxx, b.maxy});
    }
  }
  Bytes shp, shx;
  Header(shp, fileType, all);
  Header(shx, fileType, all);
  int number = 1;
  for (auto& r : records) {
    Bytes c = RecordContent(r);
    // The offset has to be taken before the record is appended. Offsets and lengths count 16-bit
    // words: the first record starts at 100 / 2 = 50, and after a type 1 record of 8 + 20 bytes
    // the next starts at 64.
    shx.be32(static_cast<int32_t>(shp.b.size() / 2));
    shx.be32(static_cast<int32_t>(c.b.size() / 2));
    shp.be32(number++);
    shp.be32(static_cast<int32_t>(c.b.size() / 2));
    shp.b.insert(shp.b.end(), c.b.begin(), c.b.end());
  }
  shp.put32be(24, static_cast<int32_t>(shp.b.size() / 2));
  shx.put32be(24, static_cast<int32_t>(shx.b.size() / 2));
  return {shp.str(), shx.str()};
}

struct Field {
  std::string name;
  char type;
  int width;
  int decimals;
};

// Values are written as given, padded with blanks to the field width.
inline std::string WriteDbf(const std::vector<Field>& fields, const std::vector<std::vector<std::string>>& rows) {
  Bytes d;
  // The one extra byte is the deletion mark in front of each row.
  int recordLength = 1;
  for (auto& f : fields) recordLength += f.width;
  d.b.push_back(3);
  d.b.push_back(124);
  d.b.push_back(1);
  d.b.push_back(1);
  d.le32(static_cast<int32_t>(rows.size()));
  d.le16(32 + 32 * static_cast<int>(fields.size()) + 1);
  d.le16(recordLength);
  while (d.b.size() < 32) d.b.push_back(0);
  for (auto& f : fields) {
    // Cutting at 10 characters leaves the eleventh byte zero, so the name is always terminated.
    std::string name = f.name.substr(0, 10);
    for (int i = 0; i < 11; i++) d.b.push_back(i < static_cast<int>(name.size()) ? name[i] : 0);
    d.b.push_back(static_cast<unsigned char>(f.type));
    for (int i = 0; i < 4; i++) d.b.push_back(0);
    d.b.push_back(static_cast<unsigned char>(f.width));
    d.b.push_back(static_cast<unsigned char>(f.decimals));
    for (int i = 0; i < 14; i++) d.b.push_back(0);
  }
  d.b.push_back(0x0D);
  for (auto& row : rows) {
    d.b.push_back(' ');
    for (size_t i = 0; i < fields.size(); i++) {
      std::string v = i < row.size() ? row[i] : "";
      // This also cuts a value that is too long, so each row keeps exactly recordLength bytes.
      v.resize(fields[i].width, ' ');
      d.b.insert(d.b.end(), v.begin(), v.end());
    }
  }
  d.b.push_back(0x1A);
  return d.str();
}

struct QixNode {
  Box rect;
  std::vector<int> ids;
  std::vector<QixNode> sub;
};

// The children are written to a buffer first because their total size goes ahead of them. A leaf
// with two ids takes 4 + 32 + 4 + 8 + 4 = 52 bytes, so a parent with just that leaf starts with
// 52. Boxes are written as given, not worked out from ids or children.
inline void WriteNode(Bytes& out, const QixNode& n) {
  Bytes subs;
  for (auto& s : n.sub) WriteNode(subs, s);
  out.le32(static_cast<int32_t>(subs.b.size()));
  out.led(n.rect.minx);
  out.led(n.rect.miny);
  out.led(n.rect.maxx);
  out.led(n.rect.maxy);
  out.le32(static_cast<int32_t>(n.ids.size()));
  for (int id : n.ids) out.le32(id);
  out.le32(static_cast<int32_t>(n.sub.size()));
  out.b.insert(out.b.end(), subs.b.begin(), subs.b.end());
}

// A new-form, least-significant-byte-first index.
inline std::string WriteQix(int nShapes, int nDepth, const QixNode& root) {
  Bytes q;
  q.b = {'S', 'Q', 'T', 1, 1, 0, 0, 0};
  q.le32(nShapes);
  q.le32(nDepth);
  WriteNode(q, root);
  return q.str();
}

}  // namespace shptest
