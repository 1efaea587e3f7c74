// Reads a 5 MB text file line by line through ReadULine and reports MB/s;
// argument 1 reads it from inside a zip archive.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "lib/TextFile.h"
#include "lib/ZipFile.h"
#include "support/ZipArchive.h"

namespace {

// A file of OpenAir-like lines, made once per run in the temporary folder.
const std::string& TextFile() {
  static const std::string path = [] {
    char tmpl[] = "/tmp/zvbench-XXXXXX";
    const int fd = mkstemp(tmpl);
    std::string line;
    std::string content;
    for (int i = 0; content.size() < 5 * 1024 * 1024; ++i) {
      line = "DP 47:" + std::to_string(10 + i % 50) + ":" + std::to_string(i % 60) + " N 008:" +
             std::to_string(i % 60) + ":00 E * airspace point number " + std::to_string(i) + "\r\n";
      content += line;
    }
    if (fd >= 0) {
      (void)!write(fd, content.data(), content.size());
      close(fd);
    }
    // The same as tmpl/member.txt in the archive tmpl.zip.
    const std::string archive = zvtest::ZipArchive({{"member.txt", content}});
    if (FILE* zip = std::fopen((std::string(tmpl) + ".zip").c_str(), "wb")) {
      std::fwrite(archive.data(), 1, archive.size(), zip);
      std::fclose(zip);
    }
    return std::string(tmpl);
  }();
  // Registered once the path is made, so it runs while the path still is.
  static const bool removed = std::atexit([] {
    std::remove(TextFile().c_str());
    std::remove((TextFile() + ".zip").c_str());
  }) == 0;
  (void)removed;
  return path;
}

void BM_ReadULine(benchmark::State& state) {
  const std::string path = state.range(0) ? TextFile() + "/member.txt" : TextFile();
  int64_t bytes = 0;
  for (auto _ : state) {
    ZZIP_FILE* fp = openzip(path.c_str(), "rt");
    if (fp == nullptr) {
      state.SkipWithError("cannot open the test file");
      return;
    }
    char line[300];
    long lines = 0;
    while (ReadULine(fp, line, sizeof(line))) ++lines;
    bytes += ZipTell(fp);
    ZipClose(fp);
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadULine)->Arg(0)->Arg(1)->ArgName("zipped")->Unit(benchmark::kMillisecond);

}  // namespace
