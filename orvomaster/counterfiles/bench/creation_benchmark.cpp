// Measures the creation of new RB6 counter files against plain writing of the same bytes:
// creates N files of 6000 blocks with RB6_CreateDateiMitPfad, then writes N files of
// 7,272,000 bytes with one flush each, and prints both times and creation over writing.
//
//   creation_benchmark [--files N]

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "orvomaster/counterfiles/rb6_file.h"
#include "platform/fs/testing/temp_folder.h"

namespace {

double Sekunden(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

}  // namespace

int main(int argc, char** argv) {
  int dateien = 100;
  if (argc == 3 && std::strcmp(argv[1], "--files") == 0) dateien = std::atoi(argv[2]);
  platform::fs::TempFolder ordner;
  constexpr size_t kGroesse = 7'272'000;

  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < dateien; ++i) {
    if (orvo::RB6_CreateDateiMitPfad(ordner / ("neu" + std::to_string(i) + ".orvo"), 6000) != 0) {
      std::fprintf(stderr, "creation failed\n");
      return 1;
    }
  }
  const auto angelegt = std::chrono::steady_clock::now();

  const std::string nullen(kGroesse, '\0');
  for (int i = 0; i < dateien; ++i) {
    const std::string pfad = ordner / ("voll" + std::to_string(i) + ".bin");
    const int fd = ::open(pfad.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    size_t done = 0;
    while (fd >= 0 && done < nullen.size()) {
      const ssize_t n = ::write(fd, nullen.data() + done, nullen.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    if (fd < 0 || done != nullen.size() || ::fsync(fd) != 0) {
      std::fprintf(stderr, "writing failed\n");
      return 1;
    }
    ::close(fd);
  }
  const auto geschrieben = std::chrono::steady_clock::now();

  const double anlegen = Sekunden(angelegt - start);
  const double schreiben = Sekunden(geschrieben - angelegt);
  std::printf("files %d  creation %.3f s  writing %.3f s  creation/writing %.4f\n", dateien,
              anlegen, schreiben, anlegen / schreiben);
  return 0;
}
