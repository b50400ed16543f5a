// The demonstration program's catalogue, its device list and examples 22
// and 25 as plot runs.
#include <set>
#include <string>
#include <vector>

#include "demo/catalogue.h"
#include "demo/examples.h"
#include "draw/draw_state.h"
#include "fixture.h"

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
    EXPECT_EQ(g.device.keyword, keyword);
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
    EXPECT_EQ(g.device.keyword, "PDF ");
    EXPECT_EQ(g.page.width, 2969) << "the landscape page";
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
  active_device.factory = [&](const DeviceRow&) { return std::make_unique<TableDriver>(&rects, &table); };
  metafl("PSCL");
  stdout_of([&] {
    velini();
    setvlt("rain");
    rainbow = colour_state.table_number;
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
