// The identity hash of an airspace, which keys the per-airspace settings file:
// an MD5 of type, name, limits and shape, independent of the terrain- and
// QNH-resolved altitudes.
#include <cstdint>
#include <cstring>

#include "lib/MD5.h"
#include "lib/StringUtil.h"
#include "navdb/airspace/Airspace.h"

void AppendHashDouble(std::string& bytes, double v) {
  uint64_t u;
  memcpy(&u, &v, 8);
  char b[8];
  for (int i = 0; i < 8; i++) b[i] = static_cast<char>((u >> (8 * i)) & 0xff);
  bytes.append(b, 8);
}

static void AppendHashLimit(std::string& bytes, const AIRSPACE_ALT& alt) {
  switch (alt.Base) {
    case abFL: AppendHashDouble(bytes, alt.FL); break;
    case abAGL: AppendHashDouble(bytes, alt.AGL); break;
    case abMSL: AppendHashDouble(bytes, alt.Altitude); break;
    case abUndef: break;
  }
}

void CAirspace::AppendHashBase(std::string& bytes) const {
  const uint32_t type = static_cast<uint32_t>(_type);
  for (int i = 0; i < 4; i++) bytes.push_back(static_cast<char>((type >> (8 * i)) & 0xff));
  bytes.append(_name);
  AppendHashLimit(bytes, _base);
  AppendHashLimit(bytes, _top);
}

void AirspaceDigestText(const std::string& bytes, char* hashout, int maxbufsize) {
  if (!hashout || maxbufsize <= 0) return;
  MD5 md5;
  md5.Update(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned>(bytes.size()));
  md5.Final();
  CopyString(hashout, md5.GetDigest(), maxbufsize < 33 ? maxbufsize : 33);
}
