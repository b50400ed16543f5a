// The demonstration program's catalogue, its device list, examples 22 and
// 25 as plot runs, and the example browser driven by scripted user actions.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "demo/browser.h"
#include "demo/catalogue.h"
#include "demo/examples.h"
#include "draw/draw_state.h"
#include "fixture.h"
#include "widgets/headless.h"
#include "widgets/toolkit.h"

namespace veltra::test {
namespace {

// The browser's device list as the user reads it, and the keyword each
// entry hands to metafl.
const struct {
  const char* entry;
  const char* keyword;
} kDeviceList[] = {
    {"CONS   (X Window Screen)", "CONS"},   {"XWIN   (Small Window)", "XWIN"},
    {"GKSL   (GKSVEL Metafile)", "GKSL"},   {"CGM    (CGM Metafile)", "CGM "},
    {"HPGL   (HPGL Plotfile)", "HPGL"},     {"POST   (PostScript File)", "POST"},
    {"PSCL   (Coloured PostScript File)", "PSCL"}, {"PDF    (PDF File)", "PDF "},
    {"KYOC   (Prescribe File)", "KYOC"},    {"WMF    (Windows Metafile)", "WMF "},
    {"JAVA   (Java Applet File)", "JAVA"},  {"TIFF   (TIFF File)", "TIFF"},
    {"PNG    (PNG File)", "PNG "},          {"PPM    (PPM File)", "PPM "},
    {"IMAG   (Image File)", "IMAG"},
};

using DemoTest = VeltraTest;

TEST_F(DemoTest, DeviceListEntriesGiveMetaflTheirKeywordWithTrailingBlanks) {
  ASSERT_EQ(demo_device_count, int(std::size(kDeviceList)));
  for (int d = 0; d < demo_device_count; ++d) {
    SCOPED_TRACE(kDeviceList[d].entry);
    EXPECT_STREQ(demo_devices[d].entry, kDeviceList[d].entry);
    char keyword[5];
    device_keyword(demo_devices[d].entry, keyword);
    EXPECT_STREQ(keyword, kDeviceList[d].keyword);
    // The screens write no file; every other device has a file ending.
    EXPECT_EQ(demo_devices[d].file_ending == nullptr, d < 2);
    const std::string out = stdout_of([&] { metafl(keyword); });
    EXPECT_EQ(out, "") << "metafl rejects the keyword";
    EXPECT_EQ(g().device.keyword, keyword);
  }
}

TEST_F(DemoTest, CatalogueHasTwentyFiveExamplesAndTwoDifferentSurfacePlots) {
  ASSERT_EQ(example_count, 25);
  std::set<std::string> names;
  std::set<void (*)(void)> routines;
  for (int n = 0; n < example_count; ++n) {
    names.insert(example_catalogue[n].name);
    routines.insert(example_catalogue[n].run);
  }
  EXPECT_EQ(names.size(), 25u);
  EXPECT_EQ(routines.size(), 25u);
  EXPECT_STREQ(example_catalogue[9].title, "Surface Plot");
  EXPECT_STREQ(example_catalogue[10].title, "Surface Plot");
  EXPECT_NE(example_catalogue[9].run, example_catalogue[10].run);
  EXPECT_STREQ(example_catalogue[21].title, "Instruction Alphabet");
  EXPECT_EQ(example_catalogue[21].run, example_instruction_alphabet);
  EXPECT_STREQ(example_catalogue[24].title, "Colour Tables");
  EXPECT_EQ(example_catalogue[24].run, example_colour_tables);
}

TEST_F(DemoTest, RunExampleOutsideTheListOnlyChoosesDeviceAndPage) {
  for (int n : {0, 26, -1}) {
    setpag("da4p");
    record();
    run_example("PDF ", n);
    EXPECT_TRUE(calls_.empty()) << n;
    EXPECT_EQ(getlev(), 0);
    EXPECT_EQ(g().device.keyword, "PDF ");
    EXPECT_EQ(g().page.width, 2969) << "the landscape page";
  }
}

// Records the colour table of the run and the colour of every rectangle.
struct TableDriver final : Driver {
  explicit TableDriver(std::vector<int>* rects, int* table) : rects_(rects), table_(table) {}
  void vector(float, float, int) override {}
  void fill_rect(float, float, float, float, int index) override { rects_->push_back(index); }
  Outcome close() override {
    *table_ = *ctx_->palette.table_number;
    return Outcome::NotWritten;
  }
  std::vector<int>* rects_;
  int* table_;
};

TEST_F(DemoTest, ColourTablesExampleWithoutDialogShowsAll256EntriesOfRainbow) {
  std::vector<int> rects;
  int table = -1, rainbow = -2;
  active_device().factory = [&](const DeviceRow&) { return std::make_unique<TableDriver>(&rects, &table); };
  metafl("PSCL");
  stdout_of([&] {
    velini();
    setvlt("rain");
    rainbow = colour_state().table_number;
    velfin();
  });
  ASSERT_FALSE(demo_dialogs_allowed());
  rects.clear();
  stdout_of([] { run_example("PSCL", 25); });
  EXPECT_EQ(table, rainbow);
  ASSERT_EQ(rects.size(), 256u);
  for (int c = 0; c < 256; ++c) EXPECT_EQ(rects[c], c);
}

}  // namespace
}  // namespace veltra::test

// ---- the example browser, run by the headless widget backend's script ----

namespace veltra::test {
namespace {

namespace script = widgets::script;

class BrowserTest : public VeltraTest {
 protected:
  void SetUp() override {
    VeltraTest::SetUp();
    widgets::use_headless_backend();
    script::clear();
    // A first run with an empty script closes at once; a later one makes
    // its widgets with the same ids.
    run_browser();
    ids_ = browser_ids();
    ASSERT_GT(ids_.plot_button, 0);
    script::clear();
    calls_.clear();
  }
  void TearDown() override {
    script::clear();
    demo_allow_dialogs(0);
    VeltraTest::TearDown();
  }
  void press_plot() { script::press(ids_.plot_button); }
  void select_example(int n) { script::select(ids_.example_list, n); }
  void select_device(int d) { script::select(ids_.device_list, d); }
  // Runs the browser until its script is done; returns what it printed.
  std::string run_browser() {
    record();
    return stdout_of([] { demo_main(); });
  }
  BrowserIds ids_{};
};

TEST_F(BrowserTest, DialogHasTheTwoListsPlotQuitAndTheMenuBar) {
  run_browser();
  const BrowserIds ids = browser_ids();
  EXPECT_EQ(ids.plot_button, ids_.plot_button);
  const auto* examples = script::control(ids.example_list);
  const auto* devices = script::control(ids.device_list);
  const auto* plot = script::control(ids.plot_button);
  ASSERT_TRUE(examples && devices && plot);
  ASSERT_EQ(examples->items.size(), 25u);
  for (int n = 0; n < 25; ++n) EXPECT_EQ(examples->items[n], example_catalogue[n].title);
  ASSERT_EQ(devices->items.size(), 15u);
  for (int d = 0; d < 15; ++d) EXPECT_EQ(devices->items[d], kDeviceList[d].entry);
  EXPECT_EQ(examples->value, 1);
  EXPECT_EQ(devices->value, 1);
  EXPECT_TRUE(examples->scrolls && devices->scrolls);
  EXPECT_EQ(plot->type, platform::ControlType::PushButton);
  EXPECT_EQ(plot->text, "Plot");
  const script::Window* window = script::window(1);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->spec.title, "VELTRA Examples");
  EXPECT_EQ(window->menu, (std::vector<std::string>{"&Exit/&Quit=900", "&Help=999"}));
  EXPECT_TRUE(calls_.empty()) << "nothing is plotted before Plot is pressed";
}

TEST_F(BrowserTest, PlotWithTheDefaultsRunsTheCurveExampleOnTheScreen) {
  std::vector<Call> reference;
  active_device().factory = [&](const DeviceRow&) { return std::make_unique<RecordingDriver>(&reference); };
  metafl("cons");
  setpag("da4p");
  stdout_of([] {
    setpag("da4l");
    example_curve();
  });
  press_plot();
  run_browser();
  EXPECT_EQ(g().device.keyword, "CONS");
  ASSERT_GT(calls_.size(), 100u);
  EXPECT_EQ(calls_, reference);
  EXPECT_EQ(getlev(), 0);
}

TEST_F(BrowserTest, DeviceEntryGivesMetaflItsFourCharacters) {
  const struct {
    int entry, code;
  } cases[] = {{4, 211}, {8, 511}, {13, 604}, {15, 602}};
  for (auto [d, code] : cases) {
    SCOPED_TRACE(kDeviceList[d - 1].entry);
    script::clear();
    calls_.clear();
    select_device(d);
    press_plot();
    run_browser();
    EXPECT_EQ(g().device.keyword, kDeviceList[d - 1].keyword);
    EXPECT_EQ(g().device.code, code);
    EXPECT_EQ(std::count(calls_.begin(), calls_.end(), Call{"open"}), 1);
  }
}

TEST_F(BrowserTest, PlotDoesNothingWhileAPlotRunIsInProgressOrForAnotherWidget) {
  select_device(8);
  script::call([] {
    // a screen plot still waiting for its click keeps the level at 1
    metafl("cons");
    velini();
  });
  press_plot();
  script::call([this] { on_plot(ids_.device_list); });
  script::call([] { velfin(); });
  // Without its own check the press would reach metafl and velini in the
  // middle of the run, which warn.
  const std::string out = run_browser();
  EXPECT_EQ(out.find("<<<< Warning"), std::string::npos) << out;
  EXPECT_EQ(std::count(calls_.begin(), calls_.end(), Call{"open"}), 1);
  EXPECT_EQ(g().device.keyword, "CONS") << "Plot chose no device";
  // Once the run is over, Plot works again.
  calls_.clear();
  script::clear();
  press_plot();
  run_browser();
  EXPECT_EQ(std::count(calls_.begin(), calls_.end(), Call{"open"}), 1);
}

TEST_F(BrowserTest, SurfacePlotEntriesRunTheirOwnRows) {
  for (int n : {10, 11}) {
    script::clear();
    std::vector<Call> reference;
    active_device().factory = [&](const DeviceRow&) { return std::make_unique<RecordingDriver>(&reference); };
    metafl("PDF ");
    stdout_of([n] { run_example("PDF ", n); });
    calls_.clear();
    select_example(n);
    select_device(8);
    press_plot();
    run_browser();
    EXPECT_EQ(calls_, reference) << n;
    EXPECT_FALSE(calls_.empty());
  }
}

// The nested dialog of example 25 in the browser: GREY chosen, its menu
// bar empty, and NOQUIT and NOHELP still in force for a later dialog.
TEST_F(BrowserTest, ColourTablesDialogChoosesTheTableAndKeepsItsMenuSettings) {
  std::vector<int> rects;
  int table = -1, grey = -2, nested_main = -1;
  metafl("PSCL");
  active_device().factory = [&](const DeviceRow&) { return std::make_unique<TableDriver>(&rects, &table); };
  stdout_of([&] {
    velini();
    setvlt("grey");
    grey = colour_state().table_number;
    velfin();
  });
  rects.clear();
  select_example(25);
  select_device(7);
  press_plot();
  // Runs in the nested dialog's loop: its list is the first one there.
  script::call([&] {
    const int after = ids_.plot_button + 1;
    for (int id = after; id < after + 10; ++id) {
      const auto* c = script::control(id);
      if (c && c->type == platform::ControlType::List) {
        EXPECT_EQ(c->items, (std::vector<std::string>{"SMALL", "RAINBOW", "SPECTRUM", "GREY", "RRAIN",
                                                       "RGREY", "VGA"}));
        EXPECT_EQ(c->value, 2) << "RAINBOW preselected";
        nested_main = c->main_index + 1;
        script::select(id, 4);
        script::press(id + 1);  // the OK button under the list
        return;
      }
    }
    ADD_FAILURE() << "no colour-table list";
  });
  active_device().factory = [&](const DeviceRow&) { return std::make_unique<TableDriver>(&rects, &table); };
  stdout_of([] { demo_main(); });
  EXPECT_EQ(table, grey);
  EXPECT_EQ(rects.size(), 256u);
  ASSERT_NE(nested_main, -1);
  ASSERT_TRUE(script::window(nested_main));
  EXPECT_TRUE(script::window(nested_main)->menu.empty());
  // A dialog opened later still has no Quit or Help entry.
  const int later = wgini("vert");
  wgok(later);
  stdout_of([] { wgfin(); });
  ASSERT_TRUE(script::window(later));
  EXPECT_TRUE(script::window(later)->menu.empty());
}

// Every table of the dialog's list is one setvlt knows, and each page
// shows 256 rectangles (SMALL and VGA too, in the colours kept beyond
// their own entries).
TEST_F(BrowserTest, EveryTableOfTheDialogDrawsAllIndicesWithoutWarnings) {
  std::set<int> tables;
  for (int item = 1; item <= 7; ++item) {
    SCOPED_TRACE(item);
    script::clear();
    std::vector<int> rects;
    int table = -1;
    select_example(25);
    select_device(7);
    press_plot();
    script::call([this, item] {
      // after Quit: the dialog's main widget, its label, the list, OK
      ASSERT_EQ(script::control(ids_.plot_button + 4)->type, platform::ControlType::List);
      script::select(ids_.plot_button + 4, item);
      script::press(ids_.plot_button + 5);
    });
    metafl("PSCL");
    active_device().factory = [&](const DeviceRow&) { return std::make_unique<TableDriver>(&rects, &table); };
    const std::string out = stdout_of([] { demo_main(); });
    EXPECT_EQ(out.find("<<<< Warning"), std::string::npos) << out;
    EXPECT_EQ(rects.size(), 256u);
    tables.insert(table);
  }
  EXPECT_EQ(tables.size(), 7u) << "seven different tables chosen";
}

}  // namespace
}  // namespace veltra::test
