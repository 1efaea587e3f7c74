// Draws the bitmap set into a folder as RGB PNG files ("<name>.PNG" and, for
// the high-resolution rows, "<name>_H.PNG").
//   make_bitmaps <folder>                 the bitmap set
//   make_bitmaps --resources <file.cpp>   the embedded images and sounds
#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Icons.h"
#include "platform/screen/PngWriter.h"

namespace {

// Grey pixels written as 8-bit RGB.
bool WriteRgbPng(std::vector<uint8_t>& out, const std::vector<uint8_t>& grey, unsigned w, unsigned h) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out,
                   [](png_structp p, png_bytep data, png_size_t n) {
                     auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
                     v->insert(v->end(), data, data + n);
                   },
                   nullptr);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  std::vector<uint8_t> row(size_t(w) * 3);
  for (unsigned y = 0; y < h; ++y) {
    for (unsigned x = 0; x < w; ++x) row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = grey[size_t(y) * w + x];
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& data) {
  const std::string tmp = path + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  if (std::fclose(f) != 0 || !ok) return false;
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

std::vector<uint8_t> IconPng(const IconDefinition& icon, int scale) {
  unsigned w = 0, h = 0;
  const std::vector<uint8_t> grey = RenderIcon(icon, scale, &w, &h);
  std::vector<uint8_t> png;
  WriteRgbPng(png, grey, w, h);
  return png;
}

// ---- sounds: 8-bit mono PCM at 8000 Hz

constexpr unsigned kRate = 8000;
constexpr double kPi = 3.14159265358979323846;

struct Sound {
  const char* name;
  // Up to three tones played one after the other: Hz, ms; 0 Hz is silence.
  struct Tone {
    double start_hz, end_hz;
    unsigned ms;
  } tones[3];
};

const Sound kSounds[] = {
    {"IDR_WAV_MM0", {{880, 880, 40}}},
    {"IDR_WAV_MM1", {{988, 988, 40}}},
    {"IDR_WAV_MM2", {{1047, 1047, 40}}},
    {"IDR_WAV_MM3", {{1175, 1175, 40}}},
    {"IDR_WAV_MM4", {{1319, 1319, 40}}},
    {"IDR_WAV_MM5", {{1397, 1397, 40}}},
    {"IDR_WAV_MM6", {{1568, 1568, 40}}},
    {"IDR_WAV_DRIP", {{1800, 600, 70}}},
    {"IDR_WAV_CLICK", {{2000, 2000, 8}}},
    {"IDR_WAV_HIGHCLICK", {{3500, 3500, 8}}},
    {"IDR_WAV_TONE1", {{660, 660, 120}}},
    {"IDR_WAV_TONE2", {{784, 784, 120}}},
    {"IDR_WAV_TONE3", {{880, 880, 120}}},
    {"IDR_WAV_TONE4", {{988, 988, 120}}},
    {"IDR_WAV_TONE7", {{1319, 1319, 120}}},
    {"IDR_WAV_BTONE2", {{784, 784, 60}, {0, 0, 40}, {784, 784, 60}}},
    {"IDR_WAV_BTONE4", {{988, 988, 60}, {0, 0, 40}, {988, 988, 60}}},
    {"IDR_WAV_BTONE5", {{1047, 1047, 60}, {0, 0, 40}, {1047, 1047, 60}}},
    {"IDR_WAV_BTONE6", {{1175, 1175, 60}, {0, 0, 40}, {1175, 1175, 60}}},
    {"IDR_WAV_BTONE7", {{1319, 1319, 60}, {0, 0, 40}, {1319, 1319, 60}}},
    {"IDR_WAV_OVERTONE0", {{500, 700, 100}}},
    {"IDR_WAV_OVERTONE1", {{600, 800, 100}}},
    {"IDR_WAV_OVERTONE2", {{700, 900, 100}}},
    {"IDR_WAV_OVERTONE3", {{800, 1000, 100}}},
    {"IDR_WAV_OVERTONE4", {{900, 1100, 100}}},
    {"IDR_WAV_OVERTONE5", {{1000, 1200, 100}}},
    {"IDR_WAV_OVERTONE6", {{1100, 1300, 100}}},
    {"IDR_WAV_OVERTONE7", {{1200, 1400, 100}}},
};

void Put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
}
void Put16(std::vector<uint8_t>& v, uint16_t x) {
  v.push_back(uint8_t(x));
  v.push_back(uint8_t(x >> 8));
}

std::vector<uint8_t> MakeWav(const Sound& sound) {
  std::vector<uint8_t> pcm;
  for (const Sound::Tone& t : sound.tones) {
    const unsigned n = kRate * t.ms / 1000;
    double phase = 0;
    for (unsigned i = 0; i < n; ++i) {
      const double f = t.start_hz + (t.end_hz - t.start_hz) * i / (n ? n : 1);
      phase += 2 * kPi * f / kRate;
      // Short ramps at both ends, so no tone starts or stops with a click.
      const unsigned ramp = std::min(n / 4, kRate / 500);
      const double env = ramp == 0 ? 1.0 : std::min({1.0, double(i) / ramp, double(n - i) / ramp});
      const double s = t.start_hz > 0 ? std::sin(phase) * env * 0.7 : 0.0;
      pcm.push_back(uint8_t(std::lround(128 + 127 * s)));
    }
  }
  std::vector<uint8_t> wav{'R', 'I', 'F', 'F'};
  wav.reserve(44 + pcm.size());
  Put32(wav, uint32_t(36 + pcm.size()));
  wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(wav, 16);
  Put16(wav, 1);  // PCM
  Put16(wav, 1);  // mono
  Put32(wav, kRate);
  Put32(wav, kRate);  // bytes per second
  Put16(wav, 1);      // block align
  Put16(wav, 8);      // bits per sample
  wav.insert(wav.end(), {'d', 'a', 't', 'a'});
  Put32(wav, uint32_t(pcm.size()));
  wav.insert(wav.end(), pcm.begin(), pcm.end());
  return wav;
}

void WriteArray(std::string& out, const std::string& id, const std::vector<uint8_t>& data) {
  out += "const uint8_t " + id + "[] = {";
  for (size_t i = 0; i < data.size(); ++i) {
    if (i % 20 == 0) out += "\n   ";
    char b[8];
    std::snprintf(b, sizeof b, " %u,", data[i]);
    out += b;
  }
  out += "\n};\n";
}

int WriteResources(const char* path) {
  std::string out =
      "// Generated by tools/systemdata/make_bitmaps --resources: the pictures and\n"
      "// sounds built into the program. Do not edit; change the generator.\n"
      "#include \"platform/resources/NamedResources.h\"\n\nnamespace {\n\n";
  std::string table;
  int n = 0;
  for (const IconDefinition& icon : BuiltinIcons()) {
    const std::string id = "image" + std::to_string(n++);
    WriteArray(out, id, IconPng(icon, 1));
    table += std::string("    {\"") + icon.name + "\", " + id + ", sizeof " + id + "},\n";
  }
  n = 0;
  for (const Sound& s : kSounds) {
    const std::string id = "sound" + std::to_string(n++);
    WriteArray(out, id, MakeWav(s));
    table += std::string("    {\"") + s.name + "\", " + id + ", sizeof " + id + "},\n";
  }
  out += "\n}  // namespace\n\nconst BuiltinResource builtin_image_and_sound_resources[] = {\n" + table +
         "};\nconst size_t builtin_image_and_sound_resource_count =\n"
         "    sizeof builtin_image_and_sound_resources / sizeof builtin_image_and_sound_resources[0];\n";
  if (!WriteFile(path, std::vector<uint8_t>(out.begin(), out.end()))) {
    std::fprintf(stderr, "make_bitmaps: cannot write %s\n", path);
    return 1;
  }
  return 0;
}

int WriteBitmapSet(const std::string& folder) {
  std::string mkdir = folder;
  for (size_t i = 1; i <= mkdir.size(); ++i)
    if (i == mkdir.size() || mkdir[i] == '/') {
      const std::string part = mkdir.substr(0, i);
      ::mkdir(part.c_str(), 0755);
    }
  for (const IconDefinition& icon : BitmapSetIcons()) {
    for (int scale : {1, 2}) {
      if (scale == 2 && !icon.hires) continue;
      const std::string path = folder + "/" + icon.name + (scale == 2 ? "_H" : "") + ".PNG";
      if (!WriteFile(path, IconPng(icon, scale))) {
        std::fprintf(stderr, "make_bitmaps: cannot write %s\n", path.c_str());
        return 1;
      }
    }
  }
  return 0;
}

// Every icon as drawn (cover ORed, picture ANDed) on white and on a hatched
// background, zoomed 3 times: to check the set by eye.
int WriteSheet(const char* path, int scale, int zoom, const std::vector<std::string>& names) {
  std::vector<IconDefinition> icons;
  for (const IconDefinition& icon : BitmapSetIcons())
    if (names.empty() || std::find(names.begin(), names.end(), icon.name) != names.end()) icons.push_back(icon);
  const int cell = 36 * scale, cols = std::min<int>(6, int(icons.size()));
  const int rows = int(icons.size() + cols - 1) / cols;
  const int w = cols * cell * 2, h = rows * cell;
  std::vector<uint8_t> sheet(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) sheet[size_t(y) * w + x] = (x / cell) % 2 == 0 ? 255 : (((x + y) / 3) % 2 ? 0 : 255);
  for (size_t i = 0; i < icons.size(); ++i) {
    unsigned iw = 0, ih = 0;
    const std::vector<uint8_t> img = RenderIcon(icons[i], scale, &iw, &ih);
    const unsigned half = iw / 2;
    for (int copy = 0; copy < 2; ++copy) {
      const int ox = int(i % cols) * cell * 2 + copy * cell + 2, oy = int(i / cols) * cell + 2;
      for (unsigned y = 0; y < ih; ++y)
        for (unsigned x = 0; x < half; ++x) {
          uint8_t& d = sheet[size_t(oy + int(y)) * w + size_t(ox + int(x))];
          d = uint8_t((d | img[y * iw + x]) & img[y * iw + half + x]);
        }
    }
  }
  std::vector<uint8_t> big(size_t(w) * zoom * size_t(h) * zoom);
  for (int y = 0; y < h * zoom; ++y)
    for (int x = 0; x < w * zoom; ++x) big[size_t(y) * w * zoom + x] = sheet[size_t(y / zoom) * w + x / zoom];
  return WriteGreyPNG(path, ConstImageBuffer(big.data(), unsigned(w * zoom), unsigned(w * zoom), unsigned(h * zoom))) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--resources") == 0) return WriteResources(argv[2]);
  if (argc >= 5 && std::strcmp(argv[1], "--sheet") == 0)
    return WriteSheet(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::vector<std::string>(argv + 5, argv + argc));
  if (argc == 2) return WriteBitmapSet(argv[1]);
  std::fprintf(stderr, "usage: make_bitmaps <folder> | make_bitmaps --resources <file.cpp>\n");
  return 2;
}
