// Pathological sizes finish in time bounded by what reaches the page. Each
// case runs in a child process under an alarm, so that one that never ends
// fails here instead of holding up the suite.
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>

#include "fixture.h"

namespace veltra::test {
namespace {

class BoundedTimeTest : public VeltraTest {};

constexpr unsigned kSecondsAllowed = 10;  // the sanitizer build included

struct Outcome {
  bool finished = false;  // the child ended by itself
  int code = -1;          // its exit code
  double seconds = 0;
};

// Runs f in a child process that the alarm ends after kSecondsAllowed; the
// child's exit code is f's result.
template <typename F>
Outcome run_bounded(F f) {
  std::fflush(stdout);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(kSecondsAllowed);
    const int code = f();
    std::fflush(stdout);
    ::_exit(code);
  }
  Outcome o;
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return o;
  o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  o.finished = WIFEXITED(status);
  o.code = o.finished ? WEXITSTATUS(status) : -1;
  return o;
}

// Starts a run on the PDF device, runs draw, ends
// the run; 0 when the run drew something and gave the expected warning
// count, else a code that says what was wrong.
int pdf_run(void (*draw)(), int warnings) {
  metafl("pdf");
  velini();
  draw();
  const long vectors = g().kernel.vector_count;
  const int given = g().kernel.warning_count;
  velfin();
  if (vectors <= 0) return 2;
  if (given != warnings) return 10 + std::min(given, 100);
  return 0;
}

TEST_F(BoundedTimeTest, PathologicalSizesFinishInBoundedTime) {
  struct Case {
    const char* name;
    void (*draw)();
    int warnings;
  };
  const Case cases[] = {
      // Dashes of one unit on a line whose length float steps no longer
      // resolve; its visible part is drawn.
      {"dashed line of 1.9e7 units",
       [] {
         const int lengths[2] = {1, 1};
         myline(lengths, 2);
         strtpt(-9.5e6f, 1000);
         connpt(9.5e6f, 1000);
       },
       0},
      {"dashed line with an offset, far off the page",
       [] {
         dash();
         strtpt(-9.9e6f, -9.9e6f);
         connpt(9.9e6f, 9.9e6f);
       },
       0},
      // The emblem's scan fill with an angle that is not a number.
      {"emblem with a NaN angle",
       [] {
         tvlang(std::numeric_limits<float>::quiet_NaN());
         tevupl(1);
       },
       1},
      {"emblem with an infinite angle",
       [] {
         tvlang(std::numeric_limits<float>::infinity());
         tevupl(1);
       },
       1},
      // Polygons reaching far off the page, filled by hatch lines.
      {"hatched polygon 2e9 units high",
       [] {
         shdpat(16);
         const int x[3] = {100, 2000, 1000}, y[3] = {100, 100, 2000000000};
         areaf(x, y, 3);  // its outline point beyond the bound is dropped
       },
       1},
      {"crossed polygon reaching 9e6 units to the left",
       [] {
         shdpat(5);
         const int x[4] = {-9000000, 2000, 2000, -9000000}, y[4] = {100, 100, 2000, 2000};
         areaf(x, y, 4);
       },
       0},
      // Frames, ticks, labels and grids far beyond what an axis shows.
      {"axis system with a frame of 2e9 lines",
       [] {
         frame(2000000000);
         graf(0, 10, 0, 1, 0, 10, 0, 1);
         end_axis_system();
       },
       0},
      {"frame of -2147483648 lines",
       [] {
         frame(-2147483647 - 1);
         graf(0, 10, 0, 1, 0, 10, 0, 1);
         end_axis_system();
       },
       0},
      {"axis with ten million labels",
       [] {
         graf(0, 1.0e7f, 0, 1, 0, 10, 0, 1);
         end_axis_system();
       },
       3},  // the ticks of the lower and the upper axis, the lower labels
      {"grid with a huge count",
       [] {
         graf(0, 10, 0, 1, 0, 10, 0, 1);
         grid(2000000000, 1);
         end_axis_system();
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = run_bounded([&c] {
      std::freopen("/dev/null", "w", stdout);  // the child's protocol and warnings
      return pdf_run(c.draw, c.warnings);
    });
    EXPECT_TRUE(o.finished) << "did not end within " << kSecondsAllowed << " s";
    EXPECT_EQ(o.code, 0);
    EXPECT_LT(o.seconds, 5.0);
  }
}

// A map whose latitude range is a few millionths of a degree wide has a
// scale at which almost every parallel of its grid lies far off the page;
// the grid costs what it draws. Projecting every parallel of the globe
// took over a second even in the release build, and Mollweide's parallels
// near the pole far longer, so these cases get a tighter limit.
TEST_F(BoundedTimeTest, GridsOfNarrowLatitudeBandsFinishQuickly) {
  struct Case {
    const char* projection;
    float south, north;
  };
  const Case cases[] = {{"MOLL", -90, -89.999f},   {"MOLL", -90, -89.99999f},
                        {"HAMM", -90, -89.99999f}, {"CONF", -90, -89.99999f},
                        {"ALBE", -90, -89.99999f}, {"CONI", 80, 80.00001f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.projection) + " from " + std::to_string(c.south) + " to " +
                 std::to_string(c.north));
    const Outcome o = run_bounded([&c] {
      std::freopen("/dev/null", "w", stdout);
      metafl("pdf");
      velini();
      // A world map of such a band is far wider than the axis box, which
      // grafmp may say; nothing else may be complained of.
      int others = 0;
      veltra_set_warning_handler(
          [](int number, const char* routine, const char*, void* data) {
            if (number != 101 || std::string(routine) != "grafmp") ++*static_cast<int*>(data);
          },
          &others);
      projct(c.projection);
      grafmp(-180, 180, -180, 90, c.south, c.north, c.south, (c.north - c.south) / 2);
      gridmp(1, 1);
      end_axis_system();
      const long vectors = g().kernel.vector_count;
      velfin();
      return vectors > 0 && others == 0 ? 0 : 1;  // the grid is drawn, without other complaint
    });
    EXPECT_TRUE(o.finished) << "did not end within " << kSecondsAllowed << " s";
    EXPECT_EQ(o.code, 0);
    EXPECT_LT(o.seconds, 1.0);
  }
}

// The dashes of a line much longer than the page are the same on the page
// as those of its visible part with the phase carried to the page's edge.
TEST_F(BoundedTimeTest, DashesOfAHugeLineMatchTheVisiblePart) {
  auto run = [this](float x1) {
    calls_.clear();
    start_plot_units_run();
    dash();  // 10 drawn, 10 skipped
    strtpt(x1, 500);
    connpt(1000, 500);
    pen_flush();
    std::vector<Call> v = vectors();
    stdout_of([] { velfin(); });
    return v;
  };
  // From -4e6 and from -20: both start on the page with a whole period.
  const std::vector<Call> far = run(-4.0e6f), near = run(-20);
  ASSERT_FALSE(near.empty());
  ASSERT_EQ(far.size(), near.size());
  for (size_t i = 0; i < far.size(); ++i) {
    EXPECT_EQ(far[i].value, near[i].value) << i;
    EXPECT_NEAR(far[i].x, near[i].x, 0.5f) << i;
    EXPECT_NEAR(far[i].y, near[i].y, 0.5f) << i;
  }
}

}  // namespace
}  // namespace veltra::test
