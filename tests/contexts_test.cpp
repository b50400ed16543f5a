// Plot contexts: threads that plot at once in contexts of their own write
// the files of runs made alone; warnings reach the caller's handler; the
// file a run wrote and the version are asked for; misuse gives warnings.
#include <clocale>
#include <condition_variable>
#include <mutex>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "fixture.h"

namespace veltra::test {
namespace {

namespace fs = std::filesystem;

// A small plot of kind `kind` on its device: curves, contours, a map.
struct PlotKind {
  const char* device;
  const char* extension;
  const char* what;  // "curve", "contour" or "map"
};

// The thread test picks its entry as (t + r) % 8. With eight threads and eight entries, each
// thread has a different entry at any one run number, so unlike devices and drawings tend to run
// side by side.
const PlotKind kKinds[] = {
    {"post", "ps", "curve"},    {"pdf", "pdf", "curve"}, {"png", "png", "curve"},
    {"svg", "svg", "curve"},    {"cgm", "cgm", "curve"}, {"pdf", "pdf", "contour"},
    {"post", "ps", "map"},      {"png", "png", "contour"},
};

void plot_curve(int variant) {
  float x[64], y[64];
  for (int i = 0; i < 64; ++i) {
    // The last point is 63 / 63 * 6 = 6, exactly the axis end. Together with the amplitude of 0.8
    // this keeps the curve inside the scaling, as the thread test expects no warnings.
    x[i] = float(i) / 63.0f * 6.0f;
    y[i] = std::sin(x[i] * float(1 + variant % 5)) * 0.8f;
  }
  name("t", "x");
  name("sin t", "y");
  graf(0.0f, 6.0f, 0.0f, 1.0f, -1.0f, 1.0f, -1.0f, 0.5f);
  curve(x, y, 64);
}

void plot_contour(int variant) {
  constexpr int n = 24;
  float x[n], y[n], z[n * n], levels[6];
  for (int i = 0; i < n; ++i) x[i] = y[i] = float(i) / float(n - 1) * 2.0f - 1.0f;
  // The index along x varies slowest: z[i * n + j] belongs to x[i] and y[j]. The factor of y
  // squared is 1, 2 or 3, so variants 0 and 3 draw the same surface.
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) z[i * n + j] = x[i] * x[i] - y[j] * y[j] * float(1 + variant % 3);
  // Gives the levels -1, -0.6, -0.2, 0.2, 0.6 and 1.
  for (int k = 0; k < 6; ++k) levels[k] = -1.0f + 0.4f * float(k);
  graf(-1.0f, 1.0f, -1.0f, 0.5f, -1.0f, 1.0f, -1.0f, 0.5f);
  for (float level : levels) contur(x, n, y, n, z, level);
}

void plot_map(int variant) {
  projct("hamm");
  axslen(2200, 1100);  // twice as wide as high: the whole world fits
  grafmp(-180.0f, 180.0f, -180.0f, 90.0f, -90.0f, 90.0f, -90.0f, 30.0f);
  gridmp(1 + variant % 2, 1);
}

// Makes one complete run in the calling thread's current context. Device and file name are set
// before velini because metafl is refused once a run is open. The file can be read after velfin.
// Any `what` other than "curve" and "contour" draws the map.
void plot_run(const PlotKind& kind, int variant, const std::string& file) {
  metafl(kind.device);
  setfil(file.c_str());
  velini();
  const std::string what = kind.what;
  if (what == "curve") plot_curve(variant);
  else if (what == "contour") plot_contour(variant);
  else plot_map(variant);
  velfin();
}

// Names of one length, so that the files that hold their own name (CGM)
// compare equal once the name is taken out.
std::string file_name(const char* prefix, int thread, int run, const PlotKind& kind) {
  char name[64];
  // The prefixes "alone" and "multi" both have five letters, and %02d keeps numbers below 100 at
  // two digits. So alone_05_02.pdf and multi_03_10.pdf both have 15 characters; a prefix of
  // another length would break the comparison of files that hold their name.
  std::snprintf(name, sizeof name, "%s_%02d_%02d.%s", prefix, thread, run, kind.extension);
  return name;
}

// Overwrites each occurrence of the name with as many '#', so the length of the file and the
// position of everything else in it stay as they were. The name must not be empty: an empty string
// is found at the same place again and the loop would not end.
std::string without_name(std::string bytes, const std::string& name) {
  for (size_t at = bytes.find(name); at != std::string::npos; at = bytes.find(name, at))
    bytes.replace(at, name.size(), std::string(name.size(), '#'));
  return bytes;
}

class ContextTest : public VeltraTest {};

TEST_F(ContextTest, ThreadsInContextsOfTheirOwnWriteTheFilesOfRunsMadeAlone) {
  constexpr int kThreads = 8, kRuns = 50, kVariants = 4;
  const int kinds = int(std::size(kKinds));
  // The references: every kind and variant made alone, one after another.
  std::map<std::pair<int, int>, std::string> alone;
  stdout_of([&] {
    for (int k = 0; k < kinds; ++k)
      for (int v = 0; v < kVariants; ++v) {
        // A new context for each reference, so no setting of an earlier plot can reach it. It is
        // given up before it is freed, since freeing the current context gives a warning.
        veltra_context* c = veltra_context_new();
        veltra_context_use(c);
        const std::string file = file_name("alone", k, v, kKinds[k]);
        plot_run(kKinds[k], v, file);
        alone[std::make_pair(k, v)] = without_name(read_file(file), file);
        veltra_context_use(nullptr);
        veltra_context_free(c);
      }
  });
  std::vector<std::thread> threads;
  // Starting at -1 makes a thread that never stored its count fail the check for 0. Each thread
  // writes its own element and the vector is read after the joins, so no lock is needed.
  std::vector<int> warnings(kThreads, -1);
  std::fflush(stdout);
  // The capture redirects the standard output of the whole process, so it begins before the first
  // thread starts and ends after the last one is joined.
  testing::internal::CaptureStdout();  // the protocols of every thread
  // The thread number is captured by value because the loop goes on changing it while the threads
  // run.
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      veltra_context* c = veltra_context_new();
      veltra_context_use(c);
      int count = 0;
      // All 50 runs of a thread share one context, while each reference had a new one. The files
      // can match only if the projection and axis length that plot_map sets do not carry over into
      // the next run.
      for (int r = 0; r < kRuns; ++r) {
        const PlotKind& kind = kKinds[(t + r) % kinds];
        // Thread 3 in run 6 takes entry 9 % 8 = 1, a PDF curve, with variant 6 % 4 = 2. It writes
        // multi_03_06.pdf, which is later compared with the reference (1, 2).
        plot_run(kind, r % kVariants, file_name("multi", t, r, kind));
        count += veltra_warning_count();
      }
      warnings[t] = count;
      veltra_context_use(nullptr);
      veltra_context_free(c);
    });
  for (std::thread& t : threads) t.join();
  std::fflush(stdout);
  const std::string protocols = testing::internal::GetCapturedStdout();
  EXPECT_EQ(protocols.find("<<<< Warning"), std::string::npos) << protocols;
  // Each run's protocol box is whole: its lines follow one another.
  const std::string box_head = std::string(66, '<') + "\n <<                END OF VELTRA";
  int whole = 0;
  // The search text spans a line break, so a box is counted only when its first two lines are
  // adjacent. Output of another thread between them would make the count fall short of 8 * 50 =
  // 400.
  for (size_t at = protocols.find(box_head); at != std::string::npos;
       at = protocols.find(box_head, at + 1))
    ++whole;
  EXPECT_EQ(whole, kThreads * kRuns);
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(warnings[t], 0) << "thread " << t;
    for (int r = 0; r < kRuns; ++r) {
      const int k = (t + r) % kinds;
      const std::string file = file_name("multi", t, r, kKinds[k]);
      const std::string& reference = alone[std::make_pair(k, r % kVariants)];
      // The map's [] creates an empty string for a missing key, and an empty reference would match
      // an empty plot file.
      ASSERT_FALSE(reference.empty());
      // Compared inside EXPECT_TRUE so that a failure prints the file name and not the bytes of
      // two plots.
      EXPECT_TRUE(without_name(read_file(file), file) == reference)
          << file << " differs from the same run made alone";
    }
  }
}

struct Received {
  int number;
  std::string routine, text;
  bool operator==(const Received&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Received& r) {
  return os << r.number << " " << r.routine << " \"" << r.text << "\"";
}

// `data` must point to a vector of Received that outlives the handler's registration. The texts
// are copied into strings, so the entries do not depend on the library's pointers after the call.
void collect(int number, const char* routine, const char* text, void* data) {
  static_cast<std::vector<Received>*>(data)->push_back({number, routine, text});
}

TEST_F(ContextTest, AHandlerReceivesEveryWarningInOrderAndNothingOfThemIsPrinted) {
  std::vector<Received> got;
  const std::string printed = stdout_of([&] {
    veltra_set_warning_handler(collect, &got);
    metafl("post");
    setfil("handled.ps");
    velini();
    metafl("pdf");  // not at level 1
    graf(0.0f, 10.0f, 0.0f, 2.0f, 0.0f, 10.0f, 0.0f, 2.0f);
    const float x[] = {1.0f, 12.0f}, y[] = {1.0f, 2.0f};
    curve(x, y, 2);  // the second point lies outside the axis scaling
    polcrv("nonsense");
    // The handler has been called three times by now, but the report of the point outside the
    // scaling, which arrives with number 0, is not counted as a warning.
    EXPECT_EQ(veltra_warning_count(), 2);
    velfin();
    // The handler holds a pointer to a local vector, so it is taken off before that vector goes
    // away.
    veltra_set_warning_handler(nullptr, nullptr);
  });
  const std::vector<Received> expected = {
      {3, "metafl", "Incorrect level   (   1)"},
      {0, "curve", "(12.000000 / 2.000000) out of axis scaling"},
      {2, "polcrv", "Incorrect parameter   (nonsense)"},
  };
  EXPECT_EQ(got, expected);
  EXPECT_EQ(printed.find("<<<< Warning"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("out of axis"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Warnings: 2 "), std::string::npos) << printed;
  EXPECT_STREQ(veltra_output_file(), "handled.ps");
}

TEST_F(ContextTest, WithoutAHandlerTheSameWarningsArePrinted) {
  const std::string printed = stdout_of([] {
    metafl("post");
    velini();
    metafl("pdf");
    velfin();
  });
  // Cuts out the first line with its line break. With no line break at all, npos + 1 wraps to 0
  // and the empty result fails the comparison.
  EXPECT_EQ(printed.substr(0, printed.find('\n') + 1),
            " <<<< Warning   3: Incorrect level in metafl!   (   1)\n");
}

// The handler may call the library, and may warn itself; the run goes on.
struct Reentry {
  int depth = 0, calls = 0, level_seen = -1;
};

void reenter(int, const char*, const char*, void* data) {
  auto* r = static_cast<Reentry*>(data);
  ++r->calls;
  r->level_seen = getlev();
  // The depth stops endless recursion. The outer call finds 0 and calls metafl, whose warning
  // enters the handler again; that inner call finds 1 and returns. This makes the two calls the
  // test expects. The depth is raised in either case, so lowering it needs no condition.
  if (r->depth++ == 0) metafl("pdf");  // warns again: not at level 1
  --r->depth;
}

TEST_F(ContextTest, AHandlerThatCallsTheLibraryLeavesTheRunGoingOn) {
  Reentry r;
  stdout_of([&] {
    veltra_set_warning_handler(reenter, &r);
    metafl("post");
    setfil("reentered.ps");
    velini();
    metafl("pdf");
    messag("after the warnings", 100, 100);
    velfin();
    veltra_set_warning_handler(nullptr, nullptr);
  });
  EXPECT_EQ(r.calls, 2);
  EXPECT_EQ(r.level_seen, 1);
  EXPECT_NE(read_file("reentered.ps").find("showpage"), std::string::npos);
}

TEST_F(ContextTest, TheFileOfTheLastRunIsNamedAfterVersioning) {
  stdout_of([] {
    metafl("post");
    setfil("same.ps");
    velini();
    velfin();
    EXPECT_STREQ(veltra_output_file(), "same.ps");
    // No setfil here: the name same.ps lasts beyond the first run. As that file now exists, this
    // run gets same_1.ps.
    velini();
    EXPECT_STREQ(veltra_output_file(), "") << "a run still open has written nothing yet";
    velfin();
    EXPECT_STREQ(veltra_output_file(), "same_1.ps");
    setfil("no/such/folder/x.ps");
    velini();
    velfin();
    EXPECT_STREQ(veltra_output_file(), "");
  });
  EXPECT_TRUE(fs::exists("same_1.ps"));
  // The first check compares the library's answer with the header's macro, the second ties the
  // macro to a literal. A new version number has to be entered here too.
  EXPECT_STREQ(veltra_version(), VELTRA_VERSION);
  EXPECT_STREQ(VELTRA_VERSION, "7.5");
}

TEST_F(ContextTest, ContextsKeepTheirSettingsApart) {
  const std::string printed = stdout_of([] {
    metafl("post");
    veltra_context* a = veltra_context_new();
    EXPECT_EQ(veltra_context_use(a), nullptr) << "the default context is named by NULL";
    metafl("pdf");
    setfil("a.out");
    veltra_context* b = veltra_context_new();
    EXPECT_EQ(veltra_context_use(b), a);
    setfil("b.out");  // the device of a new context is the default one
    velini();
    velfin();
    // Context a still has the PDF device and the name a.out, set before b was created and ran. The
    // default context likewise still has its PostScript device below.
    veltra_context_use(a);
    velini();
    velfin();
    veltra_context_use(nullptr);
    velini();
    velfin();
    veltra_context_free(a);
    veltra_context_free(b);
  });
  EXPECT_EQ(read_file("b.out").substr(0, 10), "      29.7") << "the default device, GKSL";
  EXPECT_EQ(read_file("a.out").substr(0, 5), "%PDF-");
  EXPECT_EQ(read_file("veltra.psc").substr(0, 4), "%!PS") << printed;
}

TEST_F(ContextTest, MisuseOfContextsGivesWarningsAndNeverACrash) {
  veltra_context* other = nullptr;
  // This thread ends with `other` still current and does not give it up. The join makes sure that
  // it has ended before the main thread takes the context.
  std::thread([&] {
    other = veltra_context_new();
    veltra_context_use(other);
  }).join();
  // The thread that used it has ended: its context is free to take.
  veltra_context* held = veltra_context_new();
  veltra_context* freed = veltra_context_new();  // made last: no later context takes its address
  veltra_context_free(freed);
  bool holding = false, release = false;
  std::mutex m;
  std::condition_variable cv;
  std::thread holder([&] {
    veltra_context_use(held);
    std::unique_lock<std::mutex> lock(m);
    holding = true;
    cv.notify_all();
    cv.wait(lock, [&] { return release; });
  });
  {
    std::unique_lock<std::mutex> lock(m);
    // Without this wait the main thread could reach `held` before the holder has made it current,
    // and the expected refusals would not come.
    cv.wait(lock, [&] { return holding; });
  }
  const std::string printed = stdout_of([&] {
    veltra_context_use(freed);
    veltra_context_free(freed);
    veltra_context_use(held);
    veltra_context_free(held);
    // The NULL returned shows that the refused calls above left the default context current.
    EXPECT_EQ(veltra_context_use(other), nullptr);
    metafl("post");
    setfil("open.ps");
    velini();
    veltra_context_free(other);  // the current one, with a run open
    EXPECT_EQ(getlev(), 0);
  });
  {
    std::lock_guard<std::mutex> lock(m);
    release = true;
  }
  cv.notify_all();
  // The holder must have ended before `held` is freed, or the call would be refused as it was
  // above.
  holder.join();
  veltra_context_free(held);
  // The warnings in order, the protocol of the ended run before the last.
  const char* expected[] = {
      " <<<< Warning 101: Not a context of the library, or freed before in veltra_context_use!\n",
      " <<<< Warning 101: Not a context of the library, or freed before in veltra_context_free!\n",
      " <<<< Warning 101: The context is in use by another thread in veltra_context_use!\n",
      " <<<< Warning 101: The context is in use by another thread in veltra_context_free!\n",
      "END OF VELTRA",
      " <<<< Warning 101: The current context was freed; the default context is used in "
      "veltra_context_free!\n"};
  // Each search starts behind the previous match, so the texts must appear in this order and not
  // merely somewhere in the output.
  size_t at = 0;
  for (const char* line : expected) {
    const size_t found = printed.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << " not after offset " << at << " in\n" << printed;
    at = found + 1;
  }
  EXPECT_NE(read_file("open.ps").find("showpage"), std::string::npos)
      << "freeing a context ends its run as velfin does";
}

// Returns the resident size of this process in KiB, or -1 where the status file or its entry is
// missing. The number starts after the six characters of "VmRSS:"; atol skips the blanks and stops
// at the unit.
long resident_kib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

TEST_F(ContextTest, TenThousandContextsCreatedAndFreedKeepMemoryFlat) {
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer keeps freed memory in quarantine, so the resident size
  // grows whatever the library frees; its leak check sees the frees instead.
  GTEST_SKIP() << "resident memory is not measured under AddressSanitizer";
#endif
  auto churn = [](int n) {
    for (int i = 0; i < n; ++i) {
      veltra_context* c = veltra_context_new();
      veltra_context_use(c);
      metafl("pdf");
      setfil("churn.pdf");
      veltra_context_use(nullptr);
      veltra_context_free(c);
    }
  };
  // A first round lets the allocator and anything set up on first use grow before the baseline is
  // taken.
  churn(200);
  const long before = resident_kib();
  churn(10000);
  const long after = resident_kib();
  ASSERT_GT(before, 0);
  // 2048 KiB over 10000 contexts is about 210 bytes each, so a steady leak larger than that fails
  // the test.
  EXPECT_LT(after - before, 2048) << before << " KiB before, " << after << " KiB after";
}

// One context shared by two threads: while one thread's run is open, the
// other's routines are refused with a warning and change nothing.
TEST_F(ContextTest, ASecondRunInASharedContextIsRefused) {
  std::string reference;
  stdout_of([&] {
    plot_run(kKinds[1], 0, "reference.pdf");
    reference = read_file("reference.pdf");
  });
  bool opened = false, tried = false;
  std::mutex m;
  std::condition_variable cv;
  const std::string printed = stdout_of([&] {
    // Neither thread calls veltra_context_use, so both work in the default context. The flags fix
    // the order: the first opens its run and waits, the second tries a whole run, then the first
    // draws and ends.
    std::thread first([&] {
      metafl("pdf");
      setfil("first.pdf");
      velini();
      {
        std::unique_lock<std::mutex> lock(m);
        opened = true;
        cv.notify_all();
        cv.wait(lock, [&] { return tried; });
      }
      plot_curve(0);
      velfin();
    });
    std::thread second([&] {
      {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return opened; });
      }
      metafl("svg");
      setfil("second.svg");
      velini();
      plot_curve(1);
      velfin();
      {
        std::lock_guard<std::mutex> lock(m);
        tried = true;
      }
      cv.notify_all();
    });
    first.join();
    second.join();
  });
  // The files are compared whole although their names differ, which relies on the PDF not holding
  // its own name. A device or file name taken over from the second thread would show here.
  EXPECT_TRUE(read_file("first.pdf") == reference) << "the first run is as if alone";
  EXPECT_FALSE(fs::exists("second.svg"));
  EXPECT_NE(printed.find(" <<<< Warning 101: A plot run of another thread is open in this context "
                         "in velini!\n"),
            std::string::npos)
      << printed;
  EXPECT_NE(printed.find("in metafl!"), std::string::npos) << printed;
  EXPECT_NE(printed.find("in velfin!"), std::string::npos) << printed;
}

TEST_F(ContextTest, WindowsAndDialogsOfAnotherThreadAreNotShown) {
  // This thread uses the window system first and so owns it.
  stdout_of([] { dwgmsg("owner"); });
  std::string printed;
  std::thread([&] {
    printed = stdout_of([] {
      dwgmsg("from a worker");
      metafl("cons");
      velini();
      velfin();
    });
  }).join();
  const std::string refused =
      " <<<< Warning 101: Windows and dialogs belong to the thread that used them first; not shown in ";
  // rfind with position 0 tests whether the output begins with this text, so nothing may be
  // printed before the refusal.
  EXPECT_EQ(printed.rfind(refused + "DWGMSG!\n", 0), 0u) << printed;
  EXPECT_NE(printed.find(refused + "velini!\n"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("from a worker"), std::string::npos) << "nothing of the box is shown";
}

// A page whose numbers are printed with decimals: axis labels, PDF colour
// components, SVG attributes, the out-of-axis report and the protocol.
std::string numbers_page(const char* device, const char* file) {
  std::string bytes;
  const std::string printed = [&] {
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    metafl(device);
    setfil(file);
    velini();
    labdig(3, "xy");
    color("orange");
    graf(0.0f, 1.5f, 0.0f, 0.25f, -2.5f, 2.5f, -2.5f, 1.25f);
    // The second point, x = 1.75, lies beyond the axis end 1.5 and brings the report with its
    // decimals into the page.
    const float x[] = {0.5f, 1.75f}, y[] = {0.5f, 1.0f};
    curve(x, y, 2);
    velfin();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
  }();
  const std::string page = printed + read_file(file);
  // The file is removed so that the next call with this name writes the same name again. A version
  // number added to it would change the protocol, which is part of the compared text.
  std::filesystem::remove(file);
  return page;
}

TEST_F(ContextTest, TheCallersLocaleChangesNoByte) {
  const char* kinds[][2] = {{"pdf", "pdf"}, {"post", "ps"}, {"svg", "svg"}, {"gksl", "gks"}};
  std::vector<std::string> in_c;
  for (auto& k : kinds) in_c.push_back(numbers_page(k[0], (std::string("n.") + k[1]).c_str()));
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
    VELTRA_MISSING_READER("the locale de_DE.UTF-8 is missing (scripts/install-deps.sh makes it)");
  }
  // Proves that the C library now prints a comma. Otherwise equal pages would say nothing about
  // the locale.
  char decimal[16];
  std::snprintf(decimal, sizeof decimal, "%.1f", 1.5);
  EXPECT_STREQ(decimal, "1,5") << "the locale's decimal comma is in force";
  for (size_t i = 0; i < std::size(kinds); ++i) {
    const std::string there = numbers_page(kinds[i][0], (std::string("n.") + kinds[i][1]).c_str());
    EXPECT_TRUE(there == in_c[i]) << kinds[i][0] << " changes under LC_NUMERIC=de_DE";
  }
  // The locale belongs to the whole process, so it is set back for the tests that follow.
  std::setlocale(LC_ALL, "C");
  EXPECT_NE(in_c[0].find("(1.750000 / 1.000000) out of axis scaling"), std::string::npos);
}

}  // namespace
}  // namespace veltra::test

namespace veltra::test {
namespace {

// A handler that ends the run from inside velfin, where a PNG file that
// cannot be made warns: the nested velfin is refused, the outer one ends.
void end_run_again(int number, const char*, const char*, void* data) {
  auto* numbers = static_cast<std::vector<int>*>(data);
  numbers->push_back(number);
  // The first warning makes the size 1 and starts the nested velfin; its refusal makes the size 2,
  // which ends the recursion.
  if (numbers->size() == 1) velfin();  // once: the refusal warns again
}

TEST_F(ContextTest, AVelfinNestedInVelfinIsRefused) {
  std::vector<int> numbers;
  const std::string printed = stdout_of([&] {
    metafl("png");
    setfil("no/such/folder/x.png");
    velini();
    veltra_set_warning_handler(end_run_again, &numbers);
    velfin();
    veltra_set_warning_handler(nullptr, nullptr);
  });
  EXPECT_EQ(getlev(), 0);
  ASSERT_GE(numbers.size(), 2u) << printed;
  EXPECT_EQ(numbers.back(), 101) << "the nested velfin's refusal";
  // The first and last positions are equal when the text does not occur twice.
  EXPECT_EQ(printed.find("END OF VELTRA"), printed.rfind("END OF VELTRA")) << "one protocol";
}

}  // namespace
}  // namespace veltra::test
