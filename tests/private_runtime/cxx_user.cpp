// A C++ program with the library's static archive: its own std::string,
// containers, exceptions and threads next to the library's private copy of
// the C++ runtime, and a plot run in between.
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "veltra.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::map<std::string, std::vector<float>> series{{"x", {0, 1, 2, 3}}, {"y", {0, 1, 4, 9}}};
  int caught = 0;
  try {
    throw std::runtime_error("the program's own exception");
  } catch (const std::exception& e) {
    caught = std::string(e.what()).size() > 0;
  }
  std::remove(argv[1]);
  metafl("pdf");
  setfil(argv[1]);
  velini();
  graf(0, 3, 0, 1, 0, 9, 0, 3);
  curve(series["x"].data(), series["y"].data(), 4);
  velfin();
  int from_thread = 0;
  std::thread([&] { from_thread = 1; }).join();
  return caught && from_thread ? 0 : 1;
}
