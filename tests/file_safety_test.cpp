// Output files stay apart from the standard streams, never replace a file
// that exists, never end the caller's process, and never stay behind
// half written.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fixture.h"

namespace veltra::test {
namespace {

namespace fs = std::filesystem;

// The protocol prints 48 blanks where a file name would stand. Matching the whole field up to the
// closing "<<" proves that it is blank, which a search for one missing name would not.
const std::string kNoFileNamed = " <<  Metafile: " + std::string(48, ' ') + "  <<\n";

// Names of the regular files in the current folder, sorted.
std::vector<std::string> folder() {
  // A directory iterator gives entries in no set order, so they are sorted before tests compare
  // the list with an exact vector. filename() takes off the leading "./".
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

bool readers_ready() {
  return fs::exists(VELTRA_CHECK_OUTPUT) &&
         std::system("command -v gs qpdf pngcheck >/dev/null 2>&1") == 0;
}

// The script's own output goes to check.log in the current folder, so that a failed expectation
// can quote it. The file counts as a folder entry until the test clears the folder.
bool reader_accepts(const std::string& file) {
  const std::string command = "bash " + std::string(VELTRA_CHECK_OUTPUT) + " " + file + " > check.log 2>&1";
  return std::system(command.c_str()) == 0;
}

// Writes beyond the given size fail while this is alive.
class FileSizeLimit {
 public:
  // By default SIGXFSZ ends the process at the first write past the limit. Ignoring it first makes
  // such a write fail with an error, which is what the library has to notice. Only the soft limit
  // is lowered, since an unprivileged process could not raise the hard one again.
  explicit FileSizeLimit(rlim_t bytes) {
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit is lifted before the handler comes back, so no write can meet the small limit while
  // the signal is deadly again.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  // Holds both the soft and the hard limit as found, so the destructor puts back exactly what was
  // there.
  rlimit old_{};
  void (*old_handler_)(int) = nullptr;
};

class FileSafetyTest : public VeltraTest {};

// ---- the standard streams ------------------------------------------------------------

TEST_F(FileSafetyTest, OutputAndErrorFilesNeverTakeTheStandardDescriptors) {
  // The child closes the descriptors in closed before the run starts. error_file also asks for
  // veltra.err, so two files compete for the free numbers.
  struct Case {
    const char* device;
    const char* file;
    const char* magic;
    std::vector<int> closed;
    bool error_file;
  };
  // open() hands out the lowest free number. With 1 closed, a plainly opened plot file would
  // become standard output and the printed protocol would land in it; with 0, 1 and 2 closed there
  // are three such numbers to fall into.
  const Case cases[] = {
      {"post", "veltra.psc", "%!PS", {1}, false},
      {"pdf", "veltra.pdf", "%PDF", {1}, false},
      {"cgm", "veltra.cgm", "", {1}, false},
      {"post", "veltra.psc", "%!PS", {0, 1, 2}, false},
      {"pdf", "veltra.pdf", "%PDF", {0, 1, 2}, true},
      {"png", "veltra.png", "\x89PNG", {0, 1, 2}, false},
  };
  // Asked once before the loop. The descriptor checks do not depend on the answer, only the check
  // by outside readers does.
  const bool readers = readers_ready();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " with " + std::to_string(c.closed.size()) +
                 " standard descriptors closed");
    // Text still buffered at the fork would exist in both processes and could be written twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int fd : c.closed) close(fd);
      if (c.error_file) winini();
      metafl(c.device);
      velini();
      // Every descriptor that was closed is still closed while the run's
      // files are open, and those files are not inherited by programs.
      int status = 0;
      // F_GETFD gives -1 for a closed descriptor, so any other answer means the run took that
      // number. The findings travel to the parent as bits of the exit status: 1 for a reused
      // number, 2 for an inheritable file, 3 for both.
      for (int fd : c.closed)
        if (fcntl(fd, F_GETFD) != -1) status |= 1;
      for (int fd = 3; fd < 64; ++fd) {
        const int flags = fcntl(fd, F_GETFD);
        char target[512] = {};
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        // readlink() does not end its result with a zero. The array starts zeroed and one byte
        // less than its size is offered, so target is a proper string in any case.
        if (flags == -1 || readlink(link.c_str(), target, sizeof target - 1) <= 0) continue;
        const std::string path = target;
        // Descriptors the child got from the test program itself may lack FD_CLOEXEC, so just the
        // files named by this case are judged.
        if ((path.ends_with(c.file) || path.ends_with("veltra.err")) && !(flags & FD_CLOEXEC))
          status |= 2;
      }
      // setpag is called inside the run, so its level warning is printed while the output file is
      // open. That text would show up in the plot file if the streams were mixed.
      setpag("da4p");  // a warning
      line(100, 100, 2800, 2000);
      pagera();
      velfin();
      // _exit() does not flush stdio buffers, hence the flush here. It also keeps the child from
      // running the exit handlers of the test program it was copied from.
      std::fflush(nullptr);
      _exit(status);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit status to take bits from, so this has to hold first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "a closed standard descriptor was reused";
    EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "an output file is inherited by programs";
    const std::string bytes = read_file(c.file);
    EXPECT_EQ(bytes.compare(0, std::strlen(c.magic), c.magic), 0);
    EXPECT_EQ(bytes.find("Warning"), std::string::npos);
    EXPECT_EQ(bytes.find("<<<<"), std::string::npos);
    if (c.error_file) {
      // With standard output closed, the error file is the place where the warning of setpag can
      // still be found.
      EXPECT_NE(read_file("veltra.err").find("Warning   3"), std::string::npos);
    }
    if (readers && std::string(c.device) != "cgm") {
      EXPECT_TRUE(reader_accepts(c.file)) << read_file("check.log");
    }
    // The next case expects the plain name again. If veltra.psc stayed behind, the second post
    // case would write veltra_1.psc and the checks would read the old file.
    for (const std::string& name : folder()) fs::remove(name);
  }
  // Placed after the loop, so the descriptor checks have run for the cases above even where the
  // readers are absent.
  VELTRA_NEED_VALIDATORS();
  if (!readers) VELTRA_MISSING_READER("gs, qpdf or pngcheck is not installed");
}

// ---- existing files ------------------------------------------------------------------

TEST_F(FileSafetyTest, ImageRoutinesWriteANewVersionBesideAnExistingFile) {
  struct Case {
    const char* routine;
    void (*write)(const char*);
    const char* name;
    const char* version;
  };
  const Case cases[] = {
      {"rpng", rpng, "keep.png", "keep_1.png"},
      {"rppm", rppm, "keep.ppm", "keep_1.ppm"},
      {"rtiff", rtiff, "keep.tif", "keep_1.tif"},
      {"rimage", rimage, "keep.img", "keep_1.img"},
  };
  // One open run serves the four routines; each writes the same raster picture, so the cases
  // differ just in file format.
  metafl("png");
  stdout_of([] { velini(); });
  line(0, 0, 2000, 1500);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.routine);
    // touch leaves the single character "x" in the file. Finding exactly that afterwards shows the
    // file was neither replaced nor added to.
    touch(c.name);
    EXPECT_EQ(stdout_of([&] { c.write(c.name); }), "");
    EXPECT_TRUE(read_file(c.name) == "x") << "the existing file was replaced";
    EXPECT_TRUE(fs::exists(c.version) && fs::file_size(c.version) > 100u) << c.version;
  }
  stdout_of([] { velfin(); });
}

// Under the stop policy, and past the last version, a run writes nothing
// and goes on to its end; the caller's process is never ended.
TEST_F(FileSafetyTest, ANameThatCannotBeUsedLeavesTheRunWithoutOutput) {
  struct Case {
    const char* device;
    const char* file;
    bool error_file;
  };
  const Case cases[] = {
      {"post", "veltra.psc", false}, {"pdf", "veltra.pdf", false}, {"cgm", "veltra.cgm", false},
      {"png", "veltra.png", false},  {"pdf", "veltra.err", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The name is taken before the run starts, because velini is where the policy is applied, as
    // the warning text below shows.
    touch(c.file);
    metafl(c.device);
    if (c.error_file) winini();
    g().device.file_policy = 2;
    const std::string out = stdout_of([&] {
      velini();
      line(100, 100, 900, 700);
      velfin();
    });
    const std::string message = "File " + std::string(c.file) + " does exist";
    // Position 0 means that the refusal comes before the warning and the protocol.
    EXPECT_EQ(out.find(message), 0u) << out;
    EXPECT_NE(out.find("Warning  36: File error in velini!   (" + std::string(c.file) + ")"),
              std::string::npos)
        << out;
    EXPECT_EQ(g().kernel.level, 0);
    EXPECT_TRUE(read_file(c.file) == "x") << "the existing file was replaced";
    if (c.error_file) {
      // The plot itself is written; the protocol goes to standard output.
      EXPECT_TRUE(fs::exists("veltra.pdf"));
      EXPECT_NE(out.find("Metafile     : veltra.pdf"), std::string::npos) << out;
      EXPECT_EQ(out.find("Error file"), std::string::npos) << out;
    } else {
      EXPECT_NE(out.find(kNoFileNamed), std::string::npos) << out;
      EXPECT_NE(out.find("END OF VELTRA"), std::string::npos) << out;
      // The folder still holds the one file made by touch, so no version and no empty plot file
      // was created either.
      EXPECT_EQ(folder(), std::vector<std::string>{c.file});
    }
    // The next case compares the whole folder and sets its own policy, so the fixture is restarted
    // by hand between cases.
    TearDown();
    SetUp();
  }
}

// ---- failed writes -------------------------------------------------------------------

TEST_F(FileSafetyTest, AFileWhoseWritesFailIsRemoved) {
  for (const char* device :
       {"post", "pdf", "cgm", "gksl", "hpgl", "kyoc", "java", "wmf", "png", "tiff", "ppm", "imag"}) {
    SCOPED_TRACE(device);
    std::string out;
    {
      // The inner block ends the limit before the expectations run, so reading files and reporting
      // failures are not held to 1024 bytes.
      const FileSizeLimit limit(1024);  // room for the protocol, not for a plot
      out = stdout_of([&] {
        metafl(device);
        velini();
        // The lines differ, so the plot grows well past the limit: for i = 199 the ends are x =
        // 2587 and x = 2900 - 1393 = 1507.
        for (int i = 0; i < 200; ++i) line(i * 13 % 2900, 100, 2900 - i * 7 % 2900, 2000);
        velfin();
      });
    }
    EXPECT_NE(out.find("Warning  36: File error in velfin!   (" + g().device.output_name + ")"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find(kNoFileNamed), std::string::npos) << out;
    EXPECT_EQ(folder(), std::vector<std::string>{}) << device;
    TearDown();
    SetUp();
  }
}

// A driver that ends without writing its file (the recording driver
// stands in for one that ran out of memory) leaves no file behind.
TEST_F(FileSafetyTest, AFileTheDriverGaveUpOnIsRemoved) {
  for (const char* device : {"post", "pdf", "cgm"}) {
    SCOPED_TRACE(device);
    metafl(device);
    record();
    stdout_of([] { velini(); });
    // The file is there once velini returns, so the empty folder after velfin shows a removal and
    // not a file that was never made.
    EXPECT_TRUE(fs::exists(g().device.output_name));
    line(100, 100, 900, 700);
    const std::string out = stdout_of([] { velfin(); });
    EXPECT_NE(out.find(kNoFileNamed), std::string::npos) << out;
    EXPECT_EQ(folder(), std::vector<std::string>{});
  }
}

// The limit surrounds the image routine alone. The png device creates its own file at velfin, so
// until then an empty folder proves that image.out was removed.
TEST_F(FileSafetyTest, AnImageFileWhoseWritesFailIsRemoved) {
  metafl("png");
  stdout_of([] { velini(); });
  for (int i = 0; i < 300; ++i) line(i * 13 % 2900, 100, 2900 - i * 7 % 2900, 2000);
  for (const auto& [routine, write] : std::vector<std::pair<std::string, void (*)(const char*)>>{
           {"rpng", rpng}, {"rppm", rppm}, {"rtiff", rtiff}, {"rimage", rimage}}) {
    SCOPED_TRACE(routine);
    std::string out;
    {
      const FileSizeLimit limit(1024);  // room for the protocol, not for a plot
      out = stdout_of([&] { write("image.out"); });
    }
    EXPECT_NE(out.find("Warning  36: File error in " + routine + "!   (image.out)"), std::string::npos)
        << out;
    EXPECT_EQ(folder(), std::vector<std::string>{});
  }
  stdout_of([] { velfin(); });
}

}  // namespace
}  // namespace veltra::test
