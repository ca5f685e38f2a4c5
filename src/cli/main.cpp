#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("kestrova-sort %s\n", KESTROVA_VERSION);
    return 0;
  }
  std::fprintf(stderr, "usage: kestrova-sort [OPTIONS] SOURCE... DESTINATION\n");
  return 2;
}
