/*
 * Answers free-space queries through a swappable probe, loaded once per call so the pointer tested
 * is the pointer called.
 */
#include "logger/LoggerSpace.h"

#include <atomic>

#include "platform/os/SystemInfo.h"

namespace {
std::atomic<unsigned (*)(const char*)> freeSpaceProbe{nullptr};
}

unsigned LoggerFreeSpace(const char* path) {
  auto probe = freeSpaceProbe.load();
  return probe ? probe(path) : FindFreeSpace(path);
}

void SetLoggerFreeSpaceProbe(unsigned (*probe)(const char*)) { freeSpaceProbe = probe; }
