#include "core/Radio.h"

#include <atomic>
#include <cstring>
#include <string>

#include "lib/UTF8.h"

Radio_t RadioPara = {};

namespace {

// Lives for the whole run: a receive thread may still use it at exit.
Mutex& RadioMutex() {
  static Mutex* mutex = new Mutex("radio record", LockRank::Unranked);
  return *mutex;
}

}  // namespace

RadioLock::RadioLock() { RadioMutex().lock(); }
RadioLock::~RadioLock() { RadioMutex().unlock(); }

void InitRadioDefaults() {
  RadioLock lock;
  // Field by field: Enabled is read without the lock by the receive threads
  // and is only ever stored atomically.
  Radio_t& r = RadioPara;
  r.ActiveFrequency = 118.0;
  r.PassiveFrequency = 118.0;
  std::memset(r.PassiveName, 0, sizeof r.PassiveName);
  std::memset(r.ActiveName, 0, sizeof r.ActiveName);
  r.Volume = 6;
  r.Squelch = 3;
  r.Vox = 5;
  r.Changed = false;
  std::atomic_ref<bool>(r.Enabled).store(false);
  r.Dual = false;
  r.Enabled8_33 = false;
  r.RX = false;
  r.TX = false;
  r.RX_active = false;
  r.RX_standy = false;
  r.lowBAT = false;
  r.TXtimeout = false;
}

Radio_t RadioSnapshot() {
  RadioLock lock;
  return RadioPara;
}

void SetRadioEnabled(bool on) {
  RadioLock lock;
  std::atomic_ref<bool>(RadioPara.Enabled).store(on);
}

bool RadioEnabled() { return std::atomic_ref<bool>(RadioPara.Enabled).load(std::memory_order_relaxed); }

void RadioCopyName(char (&dest)[30], const char* src, size_t length) {
  std::string text;
  for (size_t i = 0; i < length && src != nullptr && src[i] != '\0';) {
    const unsigned char c = static_cast<unsigned char>(src[i]);
    if (c < 0x20 || c == 0x7F) {
      text += ' ';
      ++i;
      continue;
    }
    if (c < 0x80) {
      text += static_cast<char>(c);
      ++i;
      continue;
    }
    // A whole sequence within the bytes given is kept; anything else is a
    // Latin-1 letter.
    const unsigned n = SequenceLengthUTF8(static_cast<char>(c));
    bool whole = n > 1 && i + n <= length;
    for (unsigned k = 1; whole && k < n; ++k) whole = (static_cast<unsigned char>(src[i + k]) & 0xC0) == 0x80;
    if (whole) {
      text.append(src + i, n);
      i += n;
      continue;
    }
    char utf8[4];
    const char* end = Latin1ToUTF8(c, utf8);
    text.append(utf8, static_cast<size_t>(end - utf8));
    ++i;
  }
  CopyTruncateString(dest, sizeof dest, text.c_str());
}

void RadioSetName(char (&dest)[30], const char* name) { CopyTruncateString(dest, sizeof dest, name ? name : ""); }
