// Shared test fixture: a fresh library state in a fresh temporary folder,
// deterministic dates, and a driver that records every primitive call.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "charts/axes.h"
#include "draw/image_state.h"
#include "draw/pen.h"
#include "draw/screen_mode.h"
#include "drivers/driver.h"
#include "drivers/raster.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "kernel/subsystem.h"
#include "text/text_state.h"
#include "veltra.h"

// A test that needs a real reader fails where it is missing on CI, which
// must install the readers, and is skipped elsewhere.
#define VELTRA_MISSING_READER(message)                                     \
  do {                                                                     \
    const char* ci = std::getenv("CI");                                    \
    if (ci && std::string(ci) == "true") GTEST_FAIL() << message;          \
    GTEST_SKIP() << message;                                               \
  } while (0)

#ifdef VELTRA_CHECK_OUTPUT
// check-output, the external output validators, where tests/CMakeLists.txt
// found them or last looked for them. A test that needs them and does not
// find them says where it looked, so a skip is never silent.
#define VELTRA_VALIDATORS_MISSING "the output validators (" VELTRA_CHECK_OUTPUT ") were not found"
#define VELTRA_NEED_VALIDATORS()                                                      \
  do {                                                                                \
    if (!std::filesystem::exists(VELTRA_CHECK_OUTPUT))                                \
      VELTRA_MISSING_READER(VELTRA_VALIDATORS_MISSING);                               \
  } while (0)
#endif

namespace veltra::test {

struct Call {
  std::string op;  // "vector", "colour", "rect", "polygon", "char", "tri", "erase", "open", "close"
  float x = 0, y = 0;
  int value = 0;  // opcode, colour index or point count
  bool operator==(const Call&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Call& c) {
  return os << c.op << "(" << c.x << "," << c.y << "," << c.value << ")";
}

// Records each primitive; vectors keep their device coordinates.
class RecordingDriver final : public Driver {
 public:
  explicit RecordingDriver(std::vector<Call>* log) : log_(log) {}
  void open(DriverContext& ctx) override {
    Driver::open(ctx);
    log_->push_back({"open"});
  }
  void vector(float x, float y, int opcode) override { log_->push_back({"vector", x, y, opcode}); }
  void set_colour(int index) override { log_->push_back({"colour", 0, 0, index}); }
  void fill_rect(float x1, float y1, float x2, float y2, int index) override {
    log_->push_back({"rect", x1, y1, index});
    log_->push_back({"rect_end", x2, y2, index});
  }
  void fill_polygon(const float* x, const float*, int n, FillRule) override {
    log_->push_back({"polygon", x[0], 0, n});
  }
  void fill_triangle(const float* x, const float* y, const int*, bool) override {
    log_->push_back({"tri", x[0], y[0], 3});
  }
  void character(const GlyphOp& glyph) override {
    log_->push_back({"char", glyph.x, glyph.y, glyph.code});
  }
  void erase() override { log_->push_back({"erase"}); }
  Outcome close() override {
    log_->push_back({"close"});
    return Outcome::NotWritten;
  }

 private:
  std::vector<Call>* log_;
};

// The bitmap of the current device; an empty one when it has none.
inline RasterSurface& surf() {
  static RasterSurface none;
  RasterSurface* s = device_surface();
  return s ? *s : none;
}

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void touch(const std::filesystem::path& path) { std::ofstream(path) << "x"; }

class VeltraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SOURCE_DATE_EPOCH", "1800000000", 1);  // 15.01.2027 08:00:00 UTC
    ::setenv("VELTRA_HEADLESS", "1", 1);              // message boxes print their text
    old_dir_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() /
           ("veltra-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
    fresh_state();
  }
  void TearDown() override {
    if (g().kernel.level > 0) {
      testing::internal::CaptureStdout();
      velfin();
      testing::internal::GetCapturedStdout();
    }
    fresh_state();
    std::filesystem::current_path(old_dir_);
    std::filesystem::remove_all(dir_);
  }
  static void fresh_state() {
    if (g().page.error_stream) std::fclose(g().page.error_stream);
    reset_all_state();
  }
  // Routes the next plot run to a recording driver.
  void record() {
    active_device().factory = [this](const DeviceRow&) {
      return std::make_unique<RecordingDriver>(&calls_);
    };
  }
  // A plot run whose recording driver receives plain plot units.
  void start_plot_units_run(const char* device = "post", const char* page = "da4l") {
    metafl(device);
    setpag(page);
    record();
    stdout_of([] { velini(); });
    active_device().context.scale = 1.0f;
    active_device().context.mapping = Mapping::DownRounded;
  }
  std::vector<Call> vectors() const {
    std::vector<Call> out;
    for (const Call& c : calls_)
      if (c.op == "vector") out.push_back(c);
    return out;
  }
  // Runs f with standard output captured and returns what it printed.
  template <typename F>
  static std::string stdout_of(F f) {
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    f();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
  }

  std::filesystem::path dir_, old_dir_;
  std::vector<Call> calls_;
  static inline int counter_ = 0;
};

}  // namespace veltra::test
