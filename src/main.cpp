#include <cstdio>
#include <cstring>

// Program entry. Start-up is not built yet: only "-help" answers.
int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-help") == 0) {
      std::printf("zevaro %s\n", ZV_VERSION);
      std::printf("usage: zevaro [-profile=FILE] [-x=W -y=H] [-lcdsize=INCH] [-dpi=N] [-refdpi=N] [-quant=N] [-sysop]\n");
      return 111;
    }
  }
  std::fprintf(stderr, "zevaro: start-up is not built yet; try -help\n");
  return 111;
}
