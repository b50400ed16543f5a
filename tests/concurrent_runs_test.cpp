// Several processes that write plots under the same names in one folder
// at the same time, as a batch of jobs does: every run gets a file of its
// own, and the protocol of every run names the file that holds its plot.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "fixture.h"

namespace veltra::test {
namespace {

namespace fs = std::filesystem;

constexpr int kProcesses = 4;
constexpr int kRunsEach = 40;

unsigned long long fnv1a(const std::string& bytes) {
  unsigned long long h = 1469598103934665603ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

// One process of the batch: its runs alternate between PostScript and
// PDF, each plot unlike every other one. After each run it notes the
// protocol's file and a hash of what that file held.
[[noreturn]] void batch_job(int job) {
  const std::string log = "job" + std::to_string(job) + ".log";
  if (!std::freopen(log.c_str(), "w", stdout)) _exit(2);
  reset_all_state();
  for (int run = 0; run < kRunsEach; ++run) {
    const bool pdf = (run + job) % 2 == 1;
    metafl(pdf ? "pdf" : "post");
    setfil(pdf ? "batch.pdf" : "batch.psc");
    velini();
    for (int i = 0; i < 300; ++i) line(100 + job * 7 + i, 100 + run * 3, 2800 - i * 5, 2000 - i);
    velfin();
    std::printf("held %llu\n", fnv1a(read_file(g().device.output_name)));
    std::fflush(stdout);
  }
  _exit(0);
}

TEST(ConcurrentRunsTest, ProcessesWritingTheSameNamesGetAFileEach) {
  const fs::path old_dir = fs::current_path();
  const fs::path dir = fs::temp_directory_path() / ("veltra-batch-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::current_path(dir);
  ::setenv("SOURCE_DATE_EPOCH", "1800000000", 1);

  std::fflush(nullptr);
  pid_t children[kProcesses];
  for (int job = 0; job < kProcesses; ++job) {
    children[job] = fork();
    ASSERT_GE(children[job], 0);
    if (children[job] == 0) batch_job(job);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }

  // Every protocol names a file of its own that still holds what its run wrote.
  std::map<std::string, unsigned long long> named;
  for (int job = 0; job < kProcesses; ++job) {
    std::istringstream log(read_file("job" + std::to_string(job) + ".log"));
    std::string name;
    int runs = 0;
    for (std::string text; std::getline(log, text);) {
      const size_t at = text.find("Metafile: ");
      if (at != std::string::npos) {
        std::istringstream(text.substr(at + 10)) >> name;
        EXPECT_FALSE(name.empty() || name == "<<") << "job " << job << " wrote no file";
        EXPECT_EQ(named.count(name), 0u) << name << " is named by two runs";
      } else if (text.rfind("held ", 0) == 0) {
        ++runs;
        named[name] = std::stoull(text.substr(5));
      }
    }
    EXPECT_EQ(runs, kRunsEach) << "job " << job;
  }
  std::set<std::string> plots;
  for (const auto& entry : fs::directory_iterator("."))
    if (entry.path().extension() != ".log") plots.insert(entry.path().filename());
  EXPECT_EQ(plots.size(), size_t(kProcesses * kRunsEach));
  for (const auto& [name, hash] : named) {
    EXPECT_TRUE(plots.count(name)) << name;
    EXPECT_EQ(fnv1a(read_file(name)), hash) << name << " holds another plot";
  }

  // A real reader accepts every file.
  if (fs::exists(VELTRA_CHECK_OUTPUT) &&
      std::system("command -v gs qpdf pdfinfo pdftoppm >/dev/null 2>&1") == 0) {
    const std::string command = "ls batch* | xargs -P 8 -n 10 bash " +
                                std::string(VELTRA_CHECK_OUTPUT) + " > check.log 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << read_file("check.log");
  }
  fs::current_path(old_dir);
  const bool readers = fs::exists(VELTRA_CHECK_OUTPUT) &&
                       std::system("command -v gs qpdf pdfinfo pdftoppm >/dev/null 2>&1") == 0;
  if (!HasFailure()) fs::remove_all(dir);
  VELTRA_NEED_VALIDATORS();
  if (!readers) VELTRA_MISSING_READER("gs, qpdf, pdfinfo or pdftoppm is not installed");
}

}  // namespace
}  // namespace veltra::test
