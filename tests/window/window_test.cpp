// Plot windows on a real X display (tests/window/run.sh starts a virtual
// one): where they appear, what they show, compared with the PNG device's
// page, how the end-of-page wait ends, and a run that goes on when the
// window was closed, the module is missing or the display cannot be
// opened. The windows are driven from outside with xdotool, read back
// with xwd, and closed through the window manager's protocol.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "draw/device.h"
#include "draw/pen.h"
#include "drivers/screen.h"
#include "fixture.h"
#include "platform/platform.h"
#include "screen_page.h"

namespace veltra::test {

// What a window manager sends when the title bar's close button is used
// (tests/window/delete_window.cpp, apart from Xlib's macros).
void send_delete_window(const std::string& id);

namespace {

using Clock = std::chrono::steady_clock;

std::string output_of(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

// The first window whose title matches the pattern, or "" after a while.
std::string find_window(const std::string& pattern, double seconds = 10) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    std::string id = output_of("xdotool search --name '" + pattern + "' 2>/dev/null | head -n 1");
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
    if (!id.empty()) return id;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return "";
}

struct Geometry {
  int x = -1, y = -1, width = -1, height = -1;
};

Geometry geometry_of(const std::string& id) {
  const std::string out = output_of("xdotool getwindowgeometry --shell " + id);
  Geometry g;
  std::sscanf(out.c_str(), "WINDOW=%*d\nX=%d\nY=%d\nWIDTH=%d\nHEIGHT=%d", &g.x, &g.y, &g.width,
              &g.height);
  return g;
}

// A binary PPM (P6, maxval 255) read from a command's output: its RGB bytes.
struct Picture {
  int width = 0, height = 0;
  std::string rgb;
};

Picture picture_from(const std::string& command) {
  const std::string ppm = output_of(command);
  Picture p;
  int maxval = 0, consumed = 0;
  if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &p.width, &p.height, &maxval, &consumed) != 3)
    return {};
  p.rgb = ppm.substr(size_t(consumed) + 1);
  return p;
}

std::string window_picture_command(const std::string& id) {
  return "xwd -id " + id + " -silent | xwdtopnm 2>/dev/null";
}

void right_click(const std::string& id) {
  std::system(("xdotool mousemove --window " + id + " 30 30 click 3").c_str());
}

// Runs actions on the window once it waits at the end of the page, on a
// thread of its own while the main thread is in velfin.
class AtTheWait {
 public:
  AtTheWait(int slot, std::function<void(const std::string& id)> actions) {
    thread_ = std::thread([slot, actions] {
      const std::string id = find_window("^VELTRA " + std::to_string(slot + 1) + " / Click MB2");
      if (!id.empty()) return actions(id);
      // Never left waiting: any plot window there is released.
      const std::string any = find_window("^VELTRA ", 0.1);
      if (any.empty()) return;
      ADD_FAILURE() << "no waiting window of slot " << slot + 1;
      right_click(any);
    });
  }
  ~AtTheWait() { thread_.join(); }

 private:
  std::thread thread_;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("VELTRA_HEADLESS");
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under tests/window/run.sh";
    dir_ = std::filesystem::temp_directory_path() /
           ("veltra-window-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::create_directories(dir_);
    old_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    reset_all_state();
    ASSERT_FALSE(platform::headless()) << platform::display_problem();
  }
  void TearDown() override {
    if (g().kernel.level > 0) {
      AtTheWait click(0, right_click);
      quiet(velfin);
    }
    reset_all_state();
    std::filesystem::current_path(old_dir_);
    std::filesystem::remove_all(dir_);
  }
  static void quiet(void (*routine)()) {
    testing::internal::CaptureStdout();
    routine();
    testing::internal::GetCapturedStdout();
  }
  void start(const char* device) {
    metafl(device);
    setpag("da4l");
    quiet(velini);
  }
  // The PNG device's page of the same size, as RGB.
  Picture png_page() {
    imgsiz(853, 603);
    metafl("png");
    setfil("page.png");
    quiet(velini);
    draw_screen_test_page();
    quiet(velfin);
    imgsiz(0, 0);
    return picture_from("pngtopnm page.png 2>/dev/null");
  }

  std::filesystem::path dir_, old_dir_;
  static inline int counter_ = 0;
};

TEST_F(WindowTest, PlacedAndTitledByDeviceCode) {
  const platform::ScreenSurvey screen = platform::survey_screen();
  ASSERT_EQ(screen.width, 1280);
  ASSERT_EQ(screen.height, 1024);
  struct Case {
    const char* device;
    int code;
  } cases[] = {{"xwin", 75}, {"xwi5", 79}, {"cons", 80}, {"xwi3", 77}};
  for (const Case& c : cases) {
    start(c.device);
    const int slot = window_slot(c.code);
    const std::string id = find_window("^VELTRA " + std::to_string(slot + 1) + " / Working$");
    ASSERT_FALSE(id.empty()) << c.device;
    const Geometry got = geometry_of(id);
    const WindowGeometry want = window_geometry(c.code, 2969, 2099, screen);
    EXPECT_EQ(got.x, want.x) << c.device;
    EXPECT_EQ(got.y, want.y) << c.device;
    EXPECT_EQ(got.width, want.width) << c.device;
    EXPECT_EQ(got.height, want.height) << c.device;
    AtTheWait click(slot, right_click);
    quiet(velfin);
    EXPECT_EQ(find_window("^VELTRA ", 0.2), "") << "the window stays after the wait";
  }
}

// Keys, the other buttons and a right button held down do not end the
// wait; releasing the right button does.
TEST_F(WindowTest, WaitEndsOnTheRightButtonReleaseOnly) {
  start("xwin");
  std::atomic<bool> waited_through_the_rest{false}, released{false};
  {
    AtTheWait at_the_wait(0, [&](const std::string& id) {
      const std::string w = " --window " + id;
      std::system(("xdotool key" + w + " a Escape Return space").c_str());
      std::system(("xdotool mousemove" + w + " 40 40 click 1 click 2 mousedown 3").c_str());
      std::this_thread::sleep_for(std::chrono::milliseconds(800));
      waited_through_the_rest = find_window("^VELTRA 1 / Click MB2", 0.1) == id;
      released = true;
      std::system(("xdotool mouseup" + w + " 3").c_str());
    });
    quiet(velfin);
    EXPECT_TRUE(released) << "velfin returned before the right button was released";
  }
  EXPECT_TRUE(waited_through_the_rest);
}

// The window shows the page that the PNG device writes, also after it
// was covered and is repainted.
TEST_F(WindowTest, ShowsThePngDevicesPage) {
  const Picture png = png_page();
  ASSERT_EQ(png.width, 853);
  start("xwin");
  draw_screen_test_page();
  winupd();
  std::vector<unsigned char> shown(853 * 603 * 3);
  ASSERT_TRUE(platform::read_window(0, shown.data(), 853, 603));
  EXPECT_TRUE(std::string(shown.begin(), shown.end()) == png.rgb) << "read back by the backend";
  Picture at_wait, repainted;
  {
    AtTheWait at_the_wait(0, [&](const std::string& id) {
      at_wait = picture_from(window_picture_command(id));
      std::system(("xdotool windowunmap --sync " + id + " windowmap --sync " + id).c_str());
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      repainted = picture_from(window_picture_command(id));
      right_click(id);
    });
    quiet(velfin);
  }
  EXPECT_EQ(at_wait.width, 853);
  EXPECT_EQ(at_wait.height, 603);
  EXPECT_TRUE(at_wait.rgb == png.rgb) << "xwd of the waiting window";
  EXPECT_TRUE(repainted.rgb == png.rgb) << "xwd after the window was unmapped and mapped";
}

TEST_F(WindowTest, EraseShowsColourZero) {
  struct Case {
    int screen_mode;
    unsigned char background;
  } cases[] = {{0, 0}, {2, 255}};  // black, and white in reversed colours
  for (const Case& c : cases) {
    screen_mode_state().requested = c.screen_mode;
    start("xwin");
    draw_screen_test_page();
    erase();
    winupd();
    std::vector<unsigned char> shown(853 * 603 * 3);
    ASSERT_TRUE(platform::read_window(0, shown.data(), 853, 603));
    size_t other = 0;
    for (unsigned char v : shown) other += v != c.background;
    EXPECT_EQ(other, 0u) << "screen mode " << c.screen_mode;
    AtTheWait click(0, right_click);
    quiet(velfin);
  }
}

TEST_F(WindowTest, PixelsWrittenInImageModeAreShown) {
  start("xwi5");
  imgini();
  wpixel(10, 20, 3);
  int colour = -1;
  rpixel(10, 20, &colour);
  EXPECT_EQ(colour, 3);
  imgfin();
  std::vector<unsigned char> shown(853 * 603 * 3);
  ASSERT_TRUE(platform::read_window(4, shown.data(), 853, 603));
  const unsigned rgb = colour_state().table[3];
  const unsigned char* p = shown.data() + (20 * 853 + 10) * 3;
  EXPECT_EQ(p[0], (rgb >> 16) & 0xFF);
  EXPECT_EQ(p[1], (rgb >> 8) & 0xFF);
  EXPECT_EQ(p[2], rgb & 0xFF);
  AtTheWait click(4, right_click);
  quiet(velfin);
}

// Closed from the title bar at the wait, or gone before it: velfin returns.
TEST_F(WindowTest, ClosedWindowEndsOrSkipsTheWait) {
  start("xwin");
  {
    AtTheWait at_the_wait(0, send_delete_window);
    quiet(velfin);
  }
  EXPECT_EQ(find_window("^VELTRA ", 0.2), "");
  struct Case {
    const char* how;
    std::function<void(const std::string&)> close;
  } cases[] = {
      {"WM_DELETE_WINDOW", send_delete_window},
      {"windowclose", [](const std::string& id) {
         std::system(("xdotool windowclose " + id + " 2>/dev/null").c_str());
       }},
  };
  for (const Case& c : cases) {
    start("cons");
    const std::string id = find_window("^VELTRA 1 / Working$");
    ASSERT_FALSE(id.empty());
    c.close(id);
    for (int i = 0; i < 100 && platform::window_open(0); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(platform::window_open(0)) << c.how;
    draw_screen_test_page();
    sendbf();
    const auto begun = Clock::now();
    quiet(velfin);
    EXPECT_LT(Clock::now() - begun, std::chrono::seconds(2)) << c.how;
  }
}

// The protocol in a message box: velfin returns once its button is used.
TEST_F(WindowTest, MessageBoxEndsWithItsButton) {
  std::atomic<bool> answered{false};
  std::thread answer([&answered] {
    const std::string id = find_window("^velfin$");
    if (id.empty()) return;
    answered = true;
    std::system(("xdotool key --window " + id + " Return").c_str());
  });
  winini();
  start("xwin");
  {
    AtTheWait click(0, right_click);
    quiet(velfin);
  }
  answer.join();
  EXPECT_TRUE(answered) << "no message box titled velfin";
  EXPECT_EQ(output_of("xdotool search --onlyvisible --name '^velfin$' 2>/dev/null"), "");
}

// A run in a process of its own: the probe program with an environment.
struct Probe {
  int status;
  std::string output;
};

Probe run_probe(const std::string& environment) {
  const std::string command = "cd " + std::filesystem::temp_directory_path().string() + " && " +
                              environment + " timeout 20 " + VELTRA_WINDOW_PROBE +
                              " xwin example_curve 2>&1; echo \"status $?\"";
  const std::string out = output_of(command);
  const size_t at = out.rfind("status ");
  return {at == std::string::npos ? -1 : std::atoi(out.c_str() + at + 7), out};
}

TEST(WindowFailures, RunsGoOnWithoutAWindow) {
  struct Case {
    const char* environment;
    const char* message;
  } cases[] = {
      {"VELTRA_MODULE_DIR=/nonexistent",
       "No window: libveltra_fltk.so not found in /nonexistent; plot windows are not shown"},
      {"DISPLAY=:9876", "No window: the window system's display cannot be opened"},
  };
  for (const Case& c : cases) {
    const Probe p = run_probe(c.environment);
    EXPECT_EQ(p.status, 0) << c.environment << "\n" << p.output;
    EXPECT_NE(p.output.find(c.message), std::string::npos) << p.output;
    EXPECT_NE(p.output.find("END OF VELTRA"), std::string::npos) << p.output;
  }
}

}  // namespace
}  // namespace veltra::test
