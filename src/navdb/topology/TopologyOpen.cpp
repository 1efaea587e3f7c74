// Reading the map set's "topology.tpl" into the layers of TopoStore.
#include "navdb/topology/TopologyOpen.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/DataPath.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "core/MsgToken.h"
#include "core/ProgressDialog.h"
#include "core/RuntimeLog.h"
#include "core/Settings.h"
#include "lib/TextFile.h"
#include "lib/TextParse.h"
#include "lib/ZipFile.h"
#include "navdb/topology/Topology.h"

namespace {

// The longest layer name a line may give; a longer one is refused, not cut.
constexpr size_t kMaxShapeName = 49;
// Fields of a layer line: name, range, icon, label field, red, green, blue.
constexpr int kLayerFields = 7;

// range is the scale range in km a layer gets by default. setting points at the global itself, so
// its value is read when a map set is opened.
struct Category {
  int category;
  double range;
  const double* setting;  // the pilot's range, or null
};

const Category kCategories[] = {
    {5, 100, &ZVTopoZoomCat05},  {10, 100, &ZVTopoZoomCat10}, {20, 7, &ZVTopoZoomCat20},
    {30, 25, &ZVTopoZoomCat30},  {40, 6, &ZVTopoZoomCat40},   {50, 3, &ZVTopoZoomCat50},
    {60, 8, &ZVTopoZoomCat60},   {70, 15, &ZVTopoZoomCat70},  {80, 10, &ZVTopoZoomCat80},
    {90, 6, &ZVTopoZoomCat90},   {100, 3, &ZVTopoZoomCat100}, {110, 15, &ZVTopoZoomCat110},
};

const Category* FindCategory(int category) {
  for (const Category& c : kCategories)
    if (c.category == category) return &c;
  return nullptr;
}

// Commas plus one, so an empty line counts as 1 and "a,,b" as 3. Quotes have no meaning here: a
// comma inside them counts too.
int CountFields(const char* line) {
  int n = 1;
  for (const char* p = line; *p != '\0'; ++p) n += *p == ',';
  return n;
}

std::string Field(const char* line, int n) {
  char buffer[512] = "";
  PExtractParameter(line, buffer, sizeof(buffer), n);
  return buffer;
}

long Integer(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

// One colour channel, taken modulo 256 (as a byte would keep it).
int Channel(const std::string& text) {
  // The remainder keeps the sign of the number, so a negative one is lifted by 256: 300 gives 44,
  // and -1 gives 255.
  const long v = Integer(text) % 256;
  return int(v < 0 ? v + 256 : v);
}

// A layer name that stays inside the map set and fits, or false.
bool AcceptShapeName(const std::string& name, const char* folder) {
  if (name.size() > kMaxShapeName || name.find("..") != std::string::npos || !IsSafeDataFileName(name.c_str()))
    return false;
  // The ".cpg" path is as long as the ".shp" one, so this bound covers both.
  return std::strlen(folder) + name.size() + 4 < MAX_PATH;  // ".shp" and the terminator
}

void DeleteLayers() {
  // Goes by reference so that each slot is null after its delete; a second call then finds nothing
  // to free. The caller holds the terrain lock.
  for (Topology*& layer : TopoStore) {
    delete layer;
    layer = nullptr;
  }
}

// The folder of the map set, ending with '/'; false when the setting names
// no folder inside _Maps.
bool MapSetFolder(char (&folder)[MAX_PATH]) {
  if (szMapFile[0] == '\0') return LocalPath(folder, "_Maps", "");
  if (!SafeLocalPath(folder, "_Maps", szMapFile)) return false;
  const size_t n = std::strlen(folder);
  // The slash goes to index n and the terminator to n + 1, which must still be inside the array.
  if (n + 1 >= MAX_PATH) {
    folder[0] = '\0';
    return false;
  }
  folder[n] = '/';
  folder[n + 1] = '\0';
  return true;
}

}  // namespace

// Empties TopoStore first, so a missing folder or file leaves no layers and ZVTopo at 0. Each
// usable line then becomes a layer, in file order and without gaps. A faulty line is logged and
// passed over, while a mix of both forms throws all layers away.
void OpenTopology() {
  CreateProgressDialog(MsgToken(902));
  ZVTopo = 0;
  ScopeLock lock(CritSec_TerrainDataGraphics);
  // A store not closed before is closed now rather than forgotten.
  DeleteLayers();

  char folder[MAX_PATH];
  if (!MapSetFolder(folder)) {
    StartupStore(". No topology file <%s>%s", szMapFile, "");
    return;
  }
  const std::string config = std::string(folder) + "topology.tpl";
  ZZIP_FILE* file = openzip(config.c_str(), "rt");
  if (file == nullptr) {
    StartupStore(". No topology file <%s>%s", config.c_str(), "");
    return;
  }

  ZVWaterThreshold = 0;
  charset cs = charset::unknown;
  char line[500];
  int lineNumber = 0;
  int layers = 0;
  int form = 0;  // 0 none yet, 1 old (ranges in km), 2 new (categories)
  while (ReadString(file, sizeof(line), line, cs)) {
    lineNumber++;
    if (line[0] == '\0' || line[0] == '*') continue;
    if (CountFields(line) < kLayerFields) {
      StartupStore("------ Topology: line %d has fewer than %d fields, skipped%s", lineNumber, kLayerFields, "");
      continue;
    }
    // Keeps the index into TopoStore in range; reading goes on so that further layer lines are
    // logged.
    if (layers >= MAXTOPOLOGY) {
      StartupStore("------ Topology: more than %d layers, line %d skipped%s", MAXTOPOLOGY, lineNumber, "");
      continue;
    }
    const std::string name = Field(line, 0);
    if (!AcceptShapeName(name, folder)) {
      StartupStore("------ Topology: layer name refused <%s> line %d%s", name.c_str(), lineNumber, "");
      continue;
    }
    const std::string shapePath = folder + name + ".shp";
    const std::string cpgPath = folder + name + ".cpg";

    const double value = StrToDouble(Field(line, 1).c_str());
    // New-form lines carry 5000 plus the category in place of a range: 5070 is category 70, with
    // 15 km from the table. A category missing there, such as 5055, gets 100 km and no pilot's
    // range.
    const bool newForm = value > 5000 && value < 6000;
    // The first line with an accepted name fixes the form for the whole file; refused lines do not
    // count.
    if (form != 0 && form != (newForm ? 2 : 1)) {
      StartupStore("------ INVALID MIXED OLD/NEW TOPOLOGY FILES- TOPOLOGY IGNORED%s", "");
      DeleteLayers();
      ZVTopo = 0;
      ZipClose(file);
      return;
    }
    form = newForm ? 2 : 1;
    int category = 0;
    double range = value;
    const Category* known = nullptr;
    if (newForm) {
      category = int(value - 5000);
      known = FindCategory(category);
      range = known != nullptr ? known->range : 100;
      if (category == 5) ZVWaterThreshold = -1000;
      ZVTopo++;
    }

    const long icon = Integer(Field(line, 2));
    const std::string fieldText = Field(line, 3);
    // The file counts label fields from 1 and TopologyLabel from 0, so "3" becomes field 2. An
    // empty text, a sign or a word gives 0, which means no labels.
    const long labelField =
        !fieldText.empty() && std::isalnum(static_cast<unsigned char>(fieldText[0])) ? Integer(fieldText) : 0;
    int red = Channel(Field(line, 4)), green = Channel(Field(line, 5)), blue = Channel(Field(line, 6));
    if (red == 64 && green == 96 && blue == 240) {
      red = 85;
      green = 160;
      blue = 255;
    }

    Topology* layer;
    if (labelField > 0) {
      TopologyLabel* labelled = new TopologyLabel(shapePath.c_str(), int(labelField - 1));
      // Only the existence of the .cpg file matters; its content is not read.
      ZZIP_FILE* cpg = openzip(cpgPath.c_str(), "rb");
      if (cpg != nullptr) {
        labelled->bUTF8 = true;
        ZipClose(cpg);
      }
      layer = labelled;
    } else {
      layer = new Topology(shapePath.c_str());
    }
    TopoStore[layers++] = layer;

    layer->scaleThreshold = range;
    layer->scaleDefaultThreshold = range;
    layer->scaleCategory = category;
    if (icon != 0)
      layer->loadBitmap(int(icon));
    else
      layer->loadPenBrush(ZVColor(uint8_t(red), uint8_t(green), uint8_t(blue)));
    // A setting above 100 leaves the default in force. With category 70 and a setting of 12,
    // scaleThreshold becomes 12 while scaleDefaultThreshold stays 15.
    if (known != nullptr && known->setting != nullptr && *known->setting <= 100) layer->scaleThreshold = *known->setting;
  }
  ZipClose(file);

  if (ZVTopo > 0)
    StartupStore(". ZVMAPS Advanced Topology file found%s", "");
  else
    ZVTopo = 0;
}

void CloseTopology() {
  ScopeLock lock(CritSec_TerrainDataGraphics);
  DeleteLayers();
}
