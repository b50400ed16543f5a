// Readers of the map data files in the map folder of the data directory:
// bdta1.dat (continents and lakes by class), bdta2.dat (European countries
// by number) and the GSHHS shoreline files gshhs_l/i/h/f.b and gshhs_c.b.
//
// A MapReader delivers one polygon at a time, always whole: its points
// live in buffers owned by the reader that start at 2000 points and grow
// for longer polygons, so reading allocates only when a polygon is longer
// than every one before it. Malformed or truncated files are never read
// beyond their end: the reader stops and reports it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace veltra {

// Numbers of the map files (open_map_file's n).
constexpr int kContinentFile = 1;  // bdta1.dat
constexpr int kCountryFile = 2;    // bdta2.dat
constexpr int kGshhsFile = 20;     // + resolution 1..5: gshhs_l.b, _i, _h, _f, _c
constexpr int kGshhsResolutions = 5;

// Classes of bdta1.dat; the file stores its polygons in this order, so a
// reader that wants one class can stop at the first polygon of a higher
// one.
enum MapClass : int {
  kAntarctica = 1,
  kAfrica = 2,
  kAsia = 3,  // with the Eurasian mainland, which is one ring
  kAustralia = 4,
  kEurope = 5,
  kNorthAmerica = 6,
  kSouthAmerica = 7,
  kLakes = 8,
};
constexpr int kMapClassCount = 8;
constexpr int kCountryCount = 32;  // bdta2.dat identifiers 1..32 (docs/maps.md)
constexpr int kInitialMapPoints = 2000;

enum class MapFormat { Bdta, Gshhs };

struct MapPolygon {
  // bdta1: the class (MapClass); bdta2: the country number 1..32, several
  // polygons may share one; GSHHS: the polygon id of its header.
  int id = 0;
  // GSHHS only: 1 land, 2 lake, 3 island in a lake, 4 pond in such an island.
  int level = 0;
  int n = 0;  // number of points, at least 1
  // Degrees, valid until the next call of next() or close(). GSHHS
  // longitudes are as stored, 0..540 possible: a drawer subtracts 360
  // above 180. bdta rings are closed (last point = first) except the
  // Antarctica ring of bdta1, whose last two points run along the south
  // border of the map.
  const float* lon = nullptr;
  const float* lat = nullptr;
  // GSHHS header only: bounds in degrees and the area in 0.1 km^2.
  float west = 0, east = 0, south = 0, north = 0;
  int area = 0;
};

// The full path of map file n: $VELTRA/map/<name> when the variable is set,
// else the installed data directory's map/<name>; when that file does not
// exist and the library runs from its build tree, the source tree's
// data/map/<name>. "" for a number that names no file.
std::string map_file_path(int n);
const char* map_file_name(int n);  // "bdta1.dat", ... or nullptr

class MapReader {
 public:
  MapReader();
  ~MapReader();
  MapReader(const MapReader&) = delete;
  MapReader& operator=(const MapReader&) = delete;

  // Opens map file n (1, 2, 21..24) for reading. False after warning 36
  // "File error" with the full path (in the routine of the last level
  // check) when it cannot be opened.
  bool open(int n);
  // The same for a path of the given format (tests, tools).
  bool open_path(const std::string& path, MapFormat format);
  // Reads from a stream the reader does not own (the fuzz target reads
  // from memory); name appears in messages.
  bool open_stream(FILE* stream, MapFormat format, const std::string& name);

  // The next polygon with at least one point. False at the end of the data,
  // after a read error (reported once as warning 101 "read error" with the
  // path; the file is abandoned) and after a memory shortage (warning 53).
  bool next(MapPolygon& polygon);
  void close();

  bool is_open() const { return stream_ != nullptr; }
  bool failed() const { return failed_; }   // a read error or memory shortage
  int polygons_read() const { return count_; }  // delivered since open
  const std::string& path() const { return name_; }

 private:
  bool next_bdta(MapPolygon& polygon);
  bool next_gshhs(MapPolygon& polygon);
  bool fill_input();
  bool fail_read();
  bool reserve_points(size_t n);
  bool begin(FILE* stream, bool owned, MapFormat format, const std::string& name);

  FILE* stream_ = nullptr;
  bool owned_ = false;
  MapFormat format_ = MapFormat::Bdta;
  std::string name_;
  bool failed_ = false;
  bool ended_ = false;
  int count_ = 0;
  long remaining_ = -1;  // bytes left in the file, -1 when unknown

  // The raw input (bdta blocks, GSHHS points) and, for bdta, the class of
  // the polygon being read.
  std::vector<unsigned char> input_;
  size_t input_pos_ = 0, input_len_ = 0;
  long bytes_read_ = 0;
  int next_id_ = 0;

  std::vector<float> lon_, lat_;
};

// Opens map file n with reader: open_map_file(reader, kContinentFile).
inline bool open_map_file(MapReader& reader, int n) { return reader.open(n); }

// The coastline data of world: 0 bdta1.dat, 1..4 the GSHHS files 21..24.
// Kept across plot runs; set by mapres.
int gshhs_resolution();
void set_gshhs_resolution(int resolution);
// GSHHS polygons of other levels are skipped by world; 0 keeps all.
int gshhs_level_filter();
void set_gshhs_level_filter(int level);

void register_map_data_subsystem();

}  // namespace veltra
