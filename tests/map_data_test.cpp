// The map data readers: the committed files of data/map (counts, classes,
// places, closed rings) and small hand-built files for the faults a
// reader must survive (truncation, counts beyond the end, long polygons).
#include <cstdint>
#include <fstream>
#include <map>

#include "fixture.h"
#include "maps/map_data.h"

namespace veltra::test {
namespace {

// Holds its own copy of the coordinates, so rings can be collected in a vector while the one
// MapPolygon in read_all is refilled by each call of next.
struct Ring {
  int id = 0, level = 0;
  std::vector<float> lon, lat;
};

// Drains the reader until next returns false. The end of the data and a read error look the same
// here, so callers ask reader.failed() afterwards.
std::vector<Ring> read_all(MapReader& reader) {
  std::vector<Ring> out;
  MapPolygon p;
  while (reader.next(p)) out.push_back({p.id, p.level, {p.lon, p.lon + p.n}, {p.lat, p.lat + p.n}});
  return out;
}

// Even-odd test in plain degrees: each edge crossed by the ray running east from the point flips
// the result. In a square from 0 to 10, the point (5, 5) meets only the edge at 10, one flip, so
// it is inside. The strict comparison on both ends skips level edges, which would otherwise divide
// by zero, and counts a shared corner once. j starts at the last point, so a ring without a
// repeated first point is closed as well.
bool contains(const Ring& r, float lon, float lat) {
  bool inside = false;
  for (size_t i = 0, j = r.lon.size() - 1; i < r.lon.size(); j = i++)
    if ((r.lat[i] > lat) != (r.lat[j] > lat) &&
        lon < r.lon[j] + (r.lon[i] - r.lon[j]) * (lat - r.lat[j]) / (r.lat[i] - r.lat[j]))
      inside = !inside;
  return inside;
}

// The id of the first ring that contains the point, 0 when none does.
int id_at(const std::vector<Ring>& rings, float lon, float lat) {
  // File order decides when rings overlap. 0 can stand for "none" because the classes and
  // countries tested here are numbered from 1.
  for (const Ring& r : rings)
    if (contains(r, lon, lat)) return r.id;
  return 0;
}

// Compares without a tolerance: the end must repeat the start exactly. The ring needs at least one
// point.
bool closed(const Ring& r) { return r.lon.front() == r.lon.back() && r.lat.front() == r.lat.back(); }

// Byte writers for hand-built files.
void put_little(std::string& out, int32_t v) {
  // Lowest byte first, whatever the byte order of the host: 1000 is 0x3E8 and becomes E8 03 00 00.
  // The cast to unsigned lets negative markers be shifted bit by bit.
  for (int k = 0; k < 4; ++k) out += char((uint32_t(v) >> (8 * k)) & 0xFF);
}
// Highest byte first. With bytes = 2 only the low 16 bits are written, so 1 becomes 00 01.
void put_big(std::string& out, int32_t v, int bytes = 4) {
  for (int k = bytes - 1; k >= 0; --k) out += char((uint32_t(v) >> (8 * k)) & 0xFF);
}

// A bdta stream of polygons (id, points in degrees), ended with -9000 and
// padded to blocks of 20 integers.
std::string bdta_file(const std::vector<std::pair<int, std::vector<std::pair<double, double>>>>& polygons,
                      bool end_marker = true) {
  std::vector<int32_t> v;
  for (const auto& [id, points] : polygons) {
    // A polygon opens with its class in thousandths, followed by a negative marker; the marker is
    // what tells a class value from a coordinate.
    v.push_back(id * 1000);
    v.push_back(-1);
    for (auto [lon, lat] : points) {
      // Coordinates are shifted to be non-negative before scaling, so none can be taken for a
      // marker: longitude 10, latitude 20 is stored as 190000, 110000.
      v.push_back(int32_t(std::lround((lon + 180) * 1000)));
      v.push_back(int32_t(std::lround((lat + 90) * 1000)));
    }
  }
  if (end_marker) v.push_back(-9000);
  while (v.size() % 20) v.push_back(-1000);
  std::string out;
  for (int32_t x : v) put_little(out, x);
  return out;
}

// Builds a 36-byte header followed by 8 bytes per point. INT32_MIN for claimed_n means "write the
// real count"; any other value, negative ones included, goes into the header as it is, which is
// how the fault cases lie about the length.
std::string gshhs_polygon(int id, int level, const std::vector<std::pair<int32_t, int32_t>>& micro,
                          int32_t claimed_n = INT32_MIN) {
  std::string out;
  put_big(out, id);
  put_big(out, claimed_n != INT32_MIN ? claimed_n : int32_t(micro.size()));
  put_big(out, level);
  // West, east, south and north in millionths of a degree. They are fixed, not computed from the
  // points, so a test can tell header bounds from bounds derived from the coordinates.
  for (int32_t b : {-1500000, 2000000, -3000000, 4000000}) put_big(out, b);
  put_big(out, 12345);  // area
  put_big(out, 1, 2);
  put_big(out, 1, 2);
  for (auto [x, y] : micro) {
    put_big(out, x);
    put_big(out, y);
  }
  return out;
}

// Returns n + 1 points. The first is copied to the end rather than computed again, since the sine
// of a full turn is not exactly 0 in floating point and the ring would not close.
std::vector<std::pair<double, double>> circle(int n, double lon0, double lat0, double r) {
  std::vector<std::pair<double, double>> p;
  for (int i = 0; i < n; ++i)
    p.push_back({lon0 + r * std::cos(2 * M_PI * i / n), lat0 + r * std::sin(2 * M_PI * i / n)});
  p.push_back(p.front());
  return p;
}

// Runs each test against the data folder of the source tree and puts the VELTRA variable back
// afterwards, because the environment belongs to the whole process and would leak into later
// tests.
class MapDataTest : public VeltraTest {
 protected:
  void SetUp() override {
    VeltraTest::SetUp();
    // The value is copied at once, since the setenv below may invalidate the pointer from getenv.
    // had_ keeps a variable that was unset apart from one that was set but empty.
    if (const char* v = std::getenv("VELTRA")) saved_ = v, had_ = true;
    // The committed files, also where an older installation exists.
    ::setenv("VELTRA", VELTRA_SOURCE_DIR "/data", 1);
  }
  void TearDown() override {
    if (had_)
      ::setenv("VELTRA", saved_.c_str(), 1);
    else
      ::unsetenv("VELTRA");
    VeltraTest::TearDown();
  }
  std::string write(const std::string& name, const std::string& bytes) {
    // The stream is a temporary, destroyed at the end of this statement, so the bytes are flushed
    // and the file closed before a reader opens the path.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return (dir_ / name).string();
  }
  // Reads a hand-built file; the messages printed go to *printed.
  std::vector<Ring> read_file(const std::string& bytes, MapFormat format, std::string* printed,
                              bool* failed = nullptr) {
    // The expected warnings quote these two file names, so a change here must be made there too.
    const std::string path = write(format == MapFormat::Bdta ? "fixture.dat" : "fixture.b", bytes);
    std::vector<Ring> rings;
    MapReader reader;
    *printed = stdout_of([&] {
      // The name given here is the one the warnings print, as in "read error in world!".
      check_level(0, 3, "world");
      // Opening succeeds even for an empty or damaged file; such faults only show up while
      // polygons are read.
      EXPECT_TRUE(reader.open_path(path, format));
      rings = read_all(reader);
      MapPolygon p;
      // This extra call lies inside the capture, so a reader that repeated its warning after the
      // end would fail the exact comparison of the printed text.
      EXPECT_FALSE(reader.next(p));  // stays at the end
    });
    if (failed) *failed = reader.failed();
    return rings;
  }
  std::string saved_;
  bool had_ = false;
};

TEST_F(MapDataTest, ContinentsComeByClassInPlaceAndClosed) {
  MapReader reader;
  ASSERT_TRUE(open_map_file(reader, kContinentFile)) << map_file_path(kContinentFile);
  const std::vector<Ring> rings = read_all(reader);
  EXPECT_FALSE(reader.failed());
  ASSERT_EQ(rings.size(), 355u);
  std::map<int, int> per_class;
  int first_north_america = -1;
  for (size_t i = 0; i < rings.size(); ++i) {
    const Ring& r = rings[i];
    ++per_class[r.id];
    if (i > 0) {
      EXPECT_GE(r.id, rings[i - 1].id) << "classes ascend, polygon " << i;
    }
    if (r.id == kNorthAmerica && first_north_america < 0) first_north_america = int(i);
    EXPECT_LE(r.lon.size(), 2000u);
    for (size_t k = 0; k < r.lon.size(); ++k) {
      ASSERT_TRUE(r.lon[k] >= -180 && r.lon[k] <= 180 && r.lat[k] >= -90 && r.lat[k] <= 90);
      // Only Antarctica's south border runs from 180 to -180.
      const bool south_border = r.id == kAntarctica && k + 1 == r.lon.size() && r.lat[k] == -90;
      if (k > 0 && !south_border) {
        // A ring cut at the date line has no such step, while an edge from 179 to -179 would show
        // up as a jump of 358 degrees.
        ASSERT_LT(std::fabs(r.lon[k] - r.lon[k - 1]), 180) << "over the date line, polygon " << i;
      }
    }
  }
  // The counts add up to the 355 rings above. Classes 1 to 5 give 6 + 9 + 97 + 36 + 41 = 189,
  // which is the index expected for the first North American ring, as classes ascend and indices
  // start at 0.
  EXPECT_EQ(per_class, (std::map<int, int>{{1, 6}, {2, 9}, {3, 97}, {4, 36}, {5, 41}, {6, 90}, {7, 22}, {8, 54}}));
  // shdmap("EURA") stops reading here.
  EXPECT_EQ(first_north_america, 189);
  // Antarctica's main ring closes along the south border with its last two
  // points; every other ring ends with its first point.
  const Ring& antarctica = *std::find_if(rings.begin(), rings.end(), [](const Ring& r) { return r.lon.size() > 500; });
  EXPECT_EQ(antarctica.id, kAntarctica);
  ASSERT_GT(antarctica.lon.size(), 500u);
  const size_t n = antarctica.lon.size();
  EXPECT_EQ(std::make_pair(antarctica.lon[n - 2], antarctica.lat[n - 2]), std::make_pair(180.0f, -90.0f));
  EXPECT_EQ(std::make_pair(antarctica.lon[n - 1], antarctica.lat[n - 1]), std::make_pair(-180.0f, -90.0f));
  // The exception is recognised by address, which works because antarctica is a reference into
  // rings. The vector must not be copied or resized in between.
  for (const Ring& r : rings) EXPECT_TRUE(&r == &antarctica || closed(r));
  // Places and the class of the land (or lake) they lie in; lakes come
  // last, so a point in a lake is found in its lake only when the land
  // rings are left out.
  struct Place {
    const char* name;
    float lon, lat;
    int id;
  } places[] = {
      {"South Pole plateau", 0, -85, kAntarctica}, {"Sahara", 20, 20, kAfrica},
      {"Madagascar", 47, -19, kAfrica},           {"Siberia", 100, 60, kAsia},
      {"Madrid (on the Eurasian ring)", -3.7f, 40.4f, kAsia},
      {"Chukotka east of 180", -175, 66, kAsia},  {"Australia", 134, -25, kAustralia},
      {"New Zealand", 172, -42, kAustralia},      {"London", -0.1f, 51.5f, kEurope},
      {"Iceland", -19, 65, kEurope},              {"Kansas", -100, 40, kNorthAmerica},
      {"Greenland", -40, 72, kNorthAmerica},      {"Amazonas", -60, -10, kSouthAmerica},
      {"Atlantic", -30, 30, 0},                   {"Pacific", -150, 0, 0},
  };
  for (const Place& p : places) EXPECT_EQ(id_at(rings, p.lon, p.lat), p.id) << p.name;
  std::vector<Ring> lakes;
  for (const Ring& r : rings)
    if (r.id == kLakes) lakes.push_back(r);
  // Only the first entry spells out std::tuple; the list takes its element type from it and the
  // braced entries convert to that.
  for (auto [name, lon, lat] : {std::tuple{"Caspian", 51.0f, 42.0f}, {"Lake Superior", -88.0f, 47.5f},
                                {"Lake Victoria", 33.0f, -1.0f}, {"Baikal", 108.0f, 53.5f}})
    EXPECT_EQ(id_at(lakes, lon, lat), kLakes) << name;
}

TEST_F(MapDataTest, CountriesOneToThirtyTwoLieInTheConicExampleWindow) {
  MapReader reader;
  ASSERT_TRUE(reader.open(kCountryFile));
  const std::vector<Ring> rings = read_all(reader);
  EXPECT_FALSE(reader.failed());
  std::map<int, bool> in_window;
  for (const Ring& r : rings) {
    EXPECT_TRUE(closed(r)) << "country " << r.id;
    // A reference into the map, created as false at a country's first ring. One point of any of
    // its rings inside the window is enough, so outlying parts do no harm.
    bool& inside = in_window[r.id];
    for (size_t k = 0; k < r.lon.size(); ++k)
      inside = inside || (r.lon[k] >= -10 && r.lon[k] <= 30 && r.lat[k] >= 35 && r.lat[k] <= 70);
  }
  // Keys are unique and sorted, so 32 of them with 1 first and 32 last leave no gap in the
  // numbering.
  ASSERT_EQ(in_window.size(), 32u);
  EXPECT_EQ(in_window.begin()->first, 1);
  EXPECT_EQ(in_window.rbegin()->first, 32);
  for (auto [id, inside] : in_window) EXPECT_TRUE(inside) << "country " << id;
  // Capitals in the countries of docs/maps.md.
  struct Capital {
    const char* name;
    float lon, lat;
    int id;
  } capitals[] = {{"Tirana", 19.82f, 41.33f, 1}, {"Vienna", 16.37f, 48.21f, 2},
                  {"Paris", 2.35f, 48.86f, 12},  {"Berlin", 13.4f, 52.52f, 13},
                  {"Rome", 12.5f, 41.9f, 17},    {"Oslo", 10.75f, 59.91f, 21},
                  {"Madrid", -3.7f, 40.42f, 28}, {"Bern", 7.45f, 46.95f, 30},
                  {"Kyiv", 30.52f, 50.45f, 31},  {"London", -0.13f, 51.51f, 32},
                  {"Luxembourg (not listed)", 6.13f, 49.61f, 0}};
  for (const Capital& c : capitals) EXPECT_EQ(id_at(rings, c.lon, c.lat), c.id) << c.name;
}

TEST_F(MapDataTest, GshhsLowHasEveryLevelWithConsistentHeaders) {
  MapReader reader;
  ASSERT_TRUE(reader.open(kGshhsFile + 1));
  MapPolygon p;
  int count = 0, open_rings = 0;
  std::map<int, int> levels;
  while (reader.next(p)) {
    ++count;
    // Ids run from 1 in file order, so a header read from a wrong offset fails at the first
    // polygon it affects.
    ASSERT_EQ(p.id, count);
    ++levels[p.level];
    // Start values outside every possible coordinate, so the first point replaces all four.
    float west = 1e9f, east = -1e9f, south = 1e9f, north = -1e9f;
    for (int k = 0; k < p.n; ++k) {
      west = std::min(west, p.lon[k]), east = std::max(east, p.lon[k]);
      south = std::min(south, p.lat[k]), north = std::max(north, p.lat[k]);
    }
    // The bounds from the header must agree with those of the points. The tolerance has to exceed
    // the spacing of floats near 360, which is about 0.00003.
    ASSERT_NEAR(west, p.west, 1e-4f);
    ASSERT_NEAR(east, p.east, 1e-4f);
    ASSERT_NEAR(south, p.south, 1e-4f);
    ASSERT_NEAR(north, p.north, 1e-4f);
    // A ring over the date line keeps counting upwards instead of jumping to -180: one from 170
    // that spans 20 degrees ends at 190. With west below 180 and at most one full turn, east stays
    // within 540.
    ASSERT_TRUE(p.west >= -180 && p.west < 180 && p.east <= 540);
    if (p.lon[0] != p.lon[p.n - 1] || p.lat[0] != p.lat[p.n - 1]) ++open_rings;
  }
  EXPECT_FALSE(reader.failed());
  EXPECT_EQ(count, 10623);
  EXPECT_EQ(levels.size(), 4u);
  EXPECT_EQ(levels.begin()->first, 1);
  EXPECT_EQ(open_rings, 1);  // Antarctica runs once round the pole
}

// The folder is given with a trailing slash, yet the expected path has a single slash before
// "map".
TEST_F(MapDataTest, AMissingMapFolderGivesWarning36WithTheFullPath) {
  ::setenv("VELTRA", "/nonexistent/veltra-data/", 1);
  for (int n : {kContinentFile, kCountryFile, kGshhsFile + 4}) {
    MapReader reader;
    const std::string out = stdout_of([&] {
      check_level(0, 3, "shdmap");
      EXPECT_FALSE(reader.open(n));
    });
    EXPECT_EQ(out, " <<<< Warning  36: File error in shdmap!   (/nonexistent/veltra-data/map/" +
                       std::string(map_file_name(n)) + ")\n");
    MapPolygon p;
    // After a failed open, next must report the end rather than touch data that was never loaded.
    EXPECT_FALSE(reader.next(p));
  }
  // Without the variable: the installed file, else the source tree's.
  ::unsetenv("VELTRA");
  // Which of the two files is found depends on the machine running the test, so the expected path
  // is worked out the same way.
  const std::string installed = install_directory("VELTRA") + "/map/bdta2.dat";
  EXPECT_EQ(map_file_path(kCountryFile), std::filesystem::exists(installed)
                                             ? installed
                                             : std::string(VELTRA_SOURCE_DIR) + "/data/map/bdta2.dat");
  // A folder in place of the file cannot be read either.
  std::filesystem::create_directories(dir_ / "map" / "bdta1.dat");
  ::setenv("VELTRA", dir_.c_str(), 1);
  // The path exists, and on Linux a folder can even be opened for reading, so neither check alone
  // would reveal the fault.
  MapReader reader;
  EXPECT_NE(stdout_of([&] { EXPECT_FALSE(reader.open(kContinentFile)); }).find("Warning  36"), std::string::npos);
}

TEST_F(MapDataTest, LongPolygonsComeWholeAndTheStreamRulesHold) {
  // 5000 points, then a short polygon: the buffer grows, nothing is cut.
  std::string bytes = bdta_file({{3, circle(4999, 10, 20, 5)}, {8, circle(3, -50, -20, 1)}});
  std::string printed;
  std::vector<Ring> rings = read_file(bytes, MapFormat::Bdta, &printed);
  EXPECT_EQ(printed, "");
  ASSERT_EQ(rings.size(), 2u);
  EXPECT_EQ(rings[0].id, 3);
  ASSERT_EQ(rings[0].lon.size(), 5000u);
  // Point 2500 of 4999 lies just past half a turn, so its longitude is 10 - 5 after rounding to
  // thousandths.
  EXPECT_FLOAT_EQ(rings[0].lon[2500], 5.0f);  // the far side of the circle
  EXPECT_TRUE(closed(rings[0]));
  EXPECT_EQ(rings[1].id, 8);
  EXPECT_EQ(rings[1].lon.size(), 4u);
  // Hand-written streams: padding anywhere, a class value rounded to the
  // nearest thousandth, any other negative marker, the end of the file at a
  // block boundary as the end of the data.
  struct Case {
    // In the first case dropping the -1000 leaves 1, 2, 3, 4, hence two points of class 2. The
    // case without an end marker is padded to one full block of 80 bytes, so the file ends on a
    // block boundary and no warning is due.
    const char* what;
    std::vector<int32_t> values;
    std::vector<std::pair<int, int>> expected;  // id and point count
  } cases[] = {
      {"padding between values", {2000, -1, 1, -1000, 2, 3, 4, -9000}, {{2, 2}}},
      {"class 2999 is 3, marker -5", {2999, -5, 1, 2, 8000, -77, 5, 6, -9000}, {{3, 1}, {8, 1}}},
      {"no end marker", {1000, -1, 1, 2, 3, 4}, {{1, 2}}},
      {"data after the end marker", {1000, -1, 1, 2, -9000, 5, 6}, {{1, 1}}},
      {"empty polygons are skipped", {1000, -1, 2000, -1, 3000, -1, 7, 8, -9000}, {{3, 1}}},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> v = c.values;
    while (v.size() % 20) v.push_back(-1000);
    bytes.clear();
    for (int32_t x : v) put_little(bytes, x);
    rings = read_file(bytes, MapFormat::Bdta, &printed);
    std::vector<std::pair<int, int>> got;
    for (const Ring& r : rings) got.push_back({r.id, int(r.lon.size())});
    EXPECT_EQ(got, c.expected) << c.what;
    EXPECT_EQ(printed, "") << c.what;
  }
  // rings still holds the result of the last case, whose only point is stored as 7, 8. Another
  // case added at the end would change this value.
  EXPECT_FLOAT_EQ(rings.back().lon[0], 7 / 1000.0f - 180);
}

TEST_F(MapDataTest, MalformedBdtaFilesStopWithAReadError) {
  // Each circle has 41 points and takes 84 integers; with the end marker and padding that makes
  // 180 integers or 720 bytes. Cutting 200 bytes leaves 130 integers, six and a half blocks, which
  // still hold the first polygon whole but not the second.
  const std::string whole = bdta_file({{1, circle(40, 0, 0, 1)}, {2, circle(40, 5, 5, 1)}});
  std::string odd;
  // The -1 after 4000 makes that number a class value, so 1, 2, 3 are all the first polygon has
  // and 3 is a longitude on its own.
  for (int32_t x : {1000, -1, 1, 2, 3, 4000, -1, 4, 5, -9000}) put_little(odd, x);
  odd.resize(80, char(0xFF));  // -1 markers pad the block
  struct Case {
    const char* what;
    std::string bytes;
    size_t whole_polygons;
  } cases[] = {
      {"cut inside a block", whole.substr(0, whole.size() - 200), 1},
      {"cut inside an integer", whole.substr(0, 82), 0},
      {"a longitude without its latitude", odd, 0},
      {"an empty file", "", 0},
  };
  // The empty file counts as an error, although a file that ends at a block boundary after some
  // data does not.
  for (const Case& c : cases) {
    std::string printed;
    bool failed = false;
    const std::vector<Ring> rings = read_file(c.bytes, MapFormat::Bdta, &printed, &failed);
    EXPECT_TRUE(failed) << c.what;
    EXPECT_EQ(rings.size(), c.whole_polygons) << c.what;
    EXPECT_EQ(printed, " <<<< Warning 101: read error in world!   (" + (dir_ / "fixture.dat").string() + ")\n")
        << c.what;
  }
}

TEST_F(MapDataTest, GshhsDecodesBigEndianAndRejectsCountsBeyondTheFile) {
  std::vector<std::pair<int32_t, int32_t>> points = {{-1500000, 4000000}, {2000000, -3000000},
                                                     {359999999, 1}, {-1500000, 4000000}};
  std::string printed;
  // All four bytes of the id differ, so a wrong byte order cannot go unnoticed: read the other way
  // round it would be 0x04030201.
  std::vector<Ring> rings = read_file(gshhs_polygon(0x01020304, 2, points), MapFormat::Gshhs, &printed);
  EXPECT_EQ(printed, "");
  ASSERT_EQ(rings.size(), 1u);
  EXPECT_EQ(rings[0].id, 0x01020304);
  EXPECT_EQ(rings[0].level, 2);
  // As a float, 359.999999 rounds to 360; the expected literal is rounded in the same way, so the
  // exact comparison holds.
  EXPECT_EQ(rings[0].lon, (std::vector<float>{-1.5f, 2.0f, 359.999999f, -1.5f}));
  EXPECT_EQ(rings[0].lat, (std::vector<float>{4.0f, -3.0f, 1e-6f, 4.0f}));
  {
    MapReader reader;
    MapPolygon p;
    const std::string path = write("header.b", gshhs_polygon(7, 1, points));
    ASSERT_TRUE(reader.open_path(path, MapFormat::Gshhs));
    ASSERT_TRUE(reader.next(p));
    // These are the bounds written in the header. The points reach almost 360 degrees east, so
    // bounds recomputed from them would not match.
    EXPECT_EQ(std::vector<float>({p.west, p.east, p.south, p.north}), std::vector<float>({-1.5f, 2, -3, 4}));
    EXPECT_EQ(p.area, 12345);
  }
  // 5000 points in one polygon, then a second: both whole.
  std::vector<std::pair<int32_t, int32_t>> many;
  for (int i = 0; i < 5000; ++i) many.push_back({i * 1000, -i * 1000});
  rings = read_file(gshhs_polygon(1, 1, many) + gshhs_polygon(2, 3, points), MapFormat::Gshhs, &printed);
  ASSERT_EQ(rings.size(), 2u);
  ASSERT_EQ(rings[0].lon.size(), 5000u);
  EXPECT_FLOAT_EQ(rings[0].lon[4999], 4.999f);
  EXPECT_FLOAT_EQ(rings[0].lat[4999], -4.999f);
  EXPECT_EQ(rings[1].level, 3);
  // Faults: what came whole before them is kept, then warning 101.
  const std::string good = gshhs_polygon(1, 1, points);
  struct Case {
    const char* what;
    std::string bytes;
    size_t whole_polygons;
  } cases[] = {
      {"truncated header", good + good.substr(0, 20), 1},
      {"count beyond the end of the file", gshhs_polygon(1, 1, points, 1000000000), 0},
      {"negative count", gshhs_polygon(1, 1, points, -4), 0},
      {"points cut short", good + good.substr(0, good.size() - 4), 1},
      {"an empty file", "", 0},
  };
  for (const Case& c : cases) {
    bool failed = false;
    rings = read_file(c.bytes, MapFormat::Gshhs, &printed, &failed);
    EXPECT_TRUE(failed) << c.what;
    EXPECT_EQ(rings.size(), c.whole_polygons) << c.what;
    EXPECT_EQ(printed, " <<<< Warning 101: read error in world!   (" + (dir_ / "fixture.b").string() + ")\n")
        << c.what;
  }
}

TEST_F(MapDataTest, MapresChoosesTheResolutionAcrossRuns) {
  EXPECT_EQ(gshhs_resolution(), 0);
  stdout_of([] { mapres(2); });
  EXPECT_EQ(gshhs_resolution(), 2);
  stdout_of([] { mapres(5); });
  EXPECT_EQ(gshhs_resolution(), 5);
  // Only the last nine characters, the length of "gshhs_c.b", are compared, since the folder in
  // front differs between machines.
  EXPECT_EQ(map_file_path(kGshhsFile + 5).substr(map_file_path(kGshhsFile + 5).size() - 9), "gshhs_c.b");
  stdout_of([] { mapres(2); });
  // The values next to the ends of the range, 0 and 5. A rejected call must leave the 2 set just
  // before in place.
  for (int wrong : {-1, 6}) {
    const std::string out = stdout_of([wrong] { mapres(wrong); });
    EXPECT_NE(out.find("Warning   2: Incorrect parameter in mapres!"), std::string::npos) << out;
    EXPECT_EQ(gshhs_resolution(), 2);
  }
  start_plot_units_run();
  EXPECT_EQ(gshhs_resolution(), 2);  // velini keeps it
  stdout_of([] { velfin(); });
  // Ending a run keeps the choice; only this reset brings back the default of 0.
  fresh_state();
  EXPECT_EQ(gshhs_resolution(), 0);
  // A number that stands for no map file gives an empty path instead of an error.
  EXPECT_EQ(map_file_path(99), "");
}

}  // namespace
}  // namespace veltra::test
