// Readers of bdta1.dat, bdta2.dat and the GSHHS files (see map_data.h).
#include "maps/map_data.h"
#include "kernel/context.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "kernel/kernel.h"
#include "kernel/subsystem.h"
#include "veltra.h"

namespace veltra {

namespace {

// bdta files are streams of signed 32-bit little-endian integers in blocks
// of 20; these values are not coordinates.
struct map_data_block {
  int32_t value[20];
};
constexpr int32_t kPadding = -1000;
constexpr int32_t kEndOfData = -9000;
constexpr long kBdtaBlockBytes = sizeof(map_data_block);
constexpr size_t kInputBytes = 256 * kBdtaBlockBytes;
// A GSHHS polygon header: eight 32-bit and two 16-bit big-endian integers.
constexpr size_t kGshhsHeaderBytes = 8 * 4 + 2 * 2;

struct MapDataState {
  int resolution = 0;
  int level_filter = 0;
};
const ContextSlot<MapDataState> map_data_state_slot;
MapDataState& map_data_state() { return map_data_state_slot.get(); }

int32_t little_int(const unsigned char* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                 uint32_t(p[3]) << 24);
}

// Points of the bdta stream in blocks of eight, while a block holds no
// negative value (a mark, not a coordinate), up to max points; returns the
// points converted. The scalar loop of next_bdta takes the rest; both give
// every point the same value (the same double operations, then rounding
// to float).
size_t convert_point_blocks(const unsigned char* in, size_t max, float* lon, float* lat) {
  constexpr size_t kBlock = 8;
  size_t done = 0;
#if defined(__SSE2__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  const __m128d scale = _mm_set1_pd(0.001), offset = _mm_set_pd(90.0, 180.0);
  for (; done + kBlock <= max; done += kBlock) {
    __m128i v[4];  // x y x y of two points each
    std::memcpy(v, in + 8 * done, sizeof v);
    const __m128i any = _mm_or_si128(_mm_or_si128(v[0], v[1]), _mm_or_si128(v[2], v[3]));
    if (_mm_movemask_ps(_mm_castsi128_ps(any)) != 0) break;
    for (int k = 0; k < 4; ++k) {
      const __m128d first = _mm_sub_pd(_mm_mul_pd(_mm_cvtepi32_pd(v[k]), scale), offset);
      const __m128d second =
          _mm_sub_pd(_mm_mul_pd(_mm_cvtepi32_pd(_mm_unpackhi_epi64(v[k], v[k])), scale), offset);
      // lon0 lat0 lon1 lat1 as lon0 lon1 lat0 lat1
      const __m128 both = _mm_movelh_ps(_mm_cvtpd_ps(first), _mm_cvtpd_ps(second));
      const __m128 sorted = _mm_shuffle_ps(both, both, _MM_SHUFFLE(3, 1, 2, 0));
      _mm_storel_pi(reinterpret_cast<__m64*>(lon + done + 2 * k), sorted);
      _mm_storeh_pi(reinterpret_cast<__m64*>(lat + done + 2 * k), sorted);
    }
  }
#else
  for (; done + kBlock <= max; done += kBlock) {
    int32_t v[2 * kBlock];
    for (size_t k = 0; k < 2 * kBlock; ++k) v[k] = little_int(in + 8 * done + 4 * k);
    int32_t any = 0;
    for (const int32_t value : v) any |= value;
    if (any < 0) break;
    for (size_t k = 0; k < kBlock; ++k) {
      lon[done + k] = float(v[2 * k] * 0.001 - 180.0);
      lat[done + k] = float(v[2 * k + 1] * 0.001 - 90.0);
    }
  }
#endif
  return done;
}

int32_t big_int(const unsigned char* p) {
  return int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 |
                 uint32_t(p[3]));
}

bool is_regular_file(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string without_trailing_slashes(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

void fresh_map_data_state() { map_data_state() = MapDataState{}; }

}  // namespace

const char* map_file_name(int n) {
  switch (n) {
    case kContinentFile: return "bdta1.dat";
    case kCountryFile: return "bdta2.dat";
    case kGshhsFile + 1: return "gshhs_l.b";
    case kGshhsFile + 2: return "gshhs_i.b";
    case kGshhsFile + 3: return "gshhs_h.b";
    case kGshhsFile + 4: return "gshhs_f.b";
    case kGshhsFile + 5: return "gshhs_c.b";  // crude, after the four of old
    default: return nullptr;
  }
}

std::string map_file_path(int n) {
  const char* name = map_file_name(n);
  if (!name) return "";
  const bool from_variable = std::getenv("VELTRA") != nullptr;
  const std::string path =
      without_trailing_slashes(install_directory("VELTRA")) + "/map/" + name;
#ifdef VELTRA_SOURCE_MAP_DIR
  // Running from the build tree, before the library is installed.
  if (!from_variable && !is_regular_file(path)) {
    std::string source = std::string(VELTRA_SOURCE_MAP_DIR) + "/" + name;
    if (is_regular_file(source)) return source;
  }
#else
  (void)from_variable;
#endif
  return path;
}

MapReader::MapReader() = default;

MapReader::~MapReader() { close(); }

void MapReader::close() {
  if (stream_ && owned_) std::fclose(stream_);
  stream_ = nullptr;
  owned_ = false;
}

bool MapReader::open(int n) {
  const char* name = map_file_name(n);
  if (!name) {
    close();
    warning_int(2, n);
    return false;
  }
  return open_path(map_file_path(n), n >= kGshhsFile ? MapFormat::Gshhs : MapFormat::Bdta);
}

bool MapReader::open_path(const std::string& path, MapFormat format) {
  close();
  FILE* stream = is_regular_file(path) ? std::fopen(path.c_str(), "rbe") : nullptr;
  return begin(stream, true, format, path);
}

bool MapReader::open_stream(FILE* stream, MapFormat format, const std::string& name) {
  close();
  return begin(stream, false, format, name);
}

bool MapReader::begin(FILE* stream, bool owned, MapFormat format, const std::string& name) {
  name_ = name;
  if (!stream) {
    failed_ = true;
    ended_ = true;
    warning_text(36, name.c_str());
    return false;
  }
  stream_ = stream;
  owned_ = owned;
  format_ = format;
  failed_ = false;
  ended_ = false;
  count_ = 0;
  input_pos_ = input_len_ = 0;
  bytes_read_ = 0;
  next_id_ = 0;
  remaining_ = -1;
  const long start = std::ftell(stream);
  if (start < 0) return true;
  // The size of a file from fstat; seeking to the end and back would make
  // stdio read the file's tail once more.
  struct stat info {};
  const int fd = ::fileno(stream);
  if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    if (info.st_size >= start) remaining_ = long(info.st_size) - start;
    return true;
  }
  if (std::fseek(stream, 0, SEEK_END) == 0) {
    const long end = std::ftell(stream);
    if (end >= start) remaining_ = end - start;
  }
  std::fseek(stream, start, SEEK_SET);
  return true;
}

bool MapReader::fail_read() {
  failed_ = true;
  ended_ = true;
  set_message("read error");
  warning_text(101, name_.c_str());
  close();
  return false;
}

bool MapReader::reserve_points(size_t n) {
  if (n <= lon_.size()) return true;
  size_t size = lon_.empty() ? size_t(kInitialMapPoints) : lon_.size();
  while (size < n) size *= 2;
  try {
    lon_.resize(size);
    lat_.resize(size);
  } catch (const std::bad_alloc&) {
    failed_ = true;
    ended_ = true;
    warning(53);
    close();
    return false;
  }
  return true;
}

bool MapReader::next(MapPolygon& polygon) {
  if (!stream_ || ended_) return false;
  return format_ == MapFormat::Bdta ? next_bdta(polygon) : next_gshhs(polygon);
}

// Moves the unread bytes to the front and reads more; false at the end.
bool MapReader::fill_input() {
  if (input_.size() < kInputBytes) input_.resize(kInputBytes);
  const size_t left = input_len_ - input_pos_;
  std::memmove(input_.data(), input_.data() + input_pos_, left);
  input_pos_ = 0;
  input_len_ = left;
  const size_t got = std::fread(input_.data() + left, 1, kInputBytes - left, stream_);
  input_len_ += got;
  bytes_read_ += long(got);
  return got > 0;
}

// One polygon of the integer stream: values >= 0 alternate between
// longitude + 180 and latitude + 90 in thousandths; another negative value
// ends the polygon, and the value before it is the class of the next one.
bool MapReader::next_bdta(MapPolygon& polygon) {
  size_t values = 0;  // coordinates of the polygon read so far
  int32_t last = -1;  // the value before the current one, -1 when none
  auto deliver = [&](int id) {
    if (values % 2 != 0) return fail_read();  // a latitude is missing
    polygon = MapPolygon{};
    polygon.id = id;
    polygon.n = int(values / 2);
    polygon.lon = lon_.data();
    polygon.lat = lat_.data();
    ++count_;
    return true;
  };
  for (;;) {
    if (input_len_ - input_pos_ < 4 && !fill_input()) {
      // The end of the file ends the data, but only at a whole block; an
      // empty file is no map.
      if (input_len_ != input_pos_ || bytes_read_ % kBdtaBlockBytes != 0 || bytes_read_ == 0)
        return fail_read();
      ended_ = true;
      return values > 0 ? deliver(next_id_) : false;
    }
    if (input_len_ - input_pos_ < 4) continue;
    // The coordinates in the buffer, in a loop of their own: they are
    // nearly all of the file.
    const unsigned char* in = input_.data() + input_pos_;
    const unsigned char* const whole = in + (input_len_ - input_pos_) / 4 * 4;
    float* lon = lon_.data();
    float* lat = lat_.data();
    size_t room = lon_.size() * 2;  // coordinates the buffers hold
    int32_t v = 0;
    for (; in < whole; in += 4) {
      if (values % 2 == 0) {
        const size_t max = std::min(size_t(whole - in) / 8, (room - values) / 2);
        const size_t blocks = convert_point_blocks(in, max, lon + values / 2, lat + values / 2);
        if (blocks > 0) {
          values += 2 * blocks;
          in += 8 * blocks;
          last = little_int(in - 4);
        }
      }
      // Whole points while they come in pairs of values.
      while (values % 2 == 0 && whole - in >= 8 && values + 2 <= room) {
        const int32_t x = little_int(in), y = little_int(in + 4);
        if ((x | y) < 0) break;
        lon[values / 2] = float(x * 0.001 - 180.0);
        lat[values / 2] = float(y * 0.001 - 90.0);
        values += 2;
        last = y;
        in += 8;
      }
      if (in == whole) break;
      v = little_int(in);
      if (v < 0) break;
      if (values >= room) {
        if (!reserve_points(values / 2 + 1)) return false;
        lon = lon_.data(), lat = lat_.data(), room = lon_.size() * 2;
      }
      if (values % 2 == 0)
        lon[values / 2] = float(v * 0.001 - 180.0);
      else
        lat[values / 2] = float(v * 0.001 - 90.0);
      ++values;
      last = v;
    }
    input_pos_ = size_t(in - input_.data());
    if (in == whole) continue;
    input_pos_ += 4;
    if (v == kPadding) {
      continue;
    } else if (v == kEndOfData) {
      ended_ = true;
      return values > 0 ? deliver(next_id_) : false;
    } else {
      const int id = next_id_;
      if (last >= 0) {
        --values;  // the class value is no coordinate
        next_id_ = nint(float(last) / 1000.0f);
      }
      last = -1;
      if (values > 0) return deliver(id);
    }
  }
}

// One GSHHS polygon: its header, then n points of longitude and latitude
// in millionths of a degree, taken from the input buffer as it refills. A
// count that the file cannot hold is found before memory is spent on it.
bool MapReader::next_gshhs(MapPolygon& polygon) {
  auto available = [&] { return input_len_ - input_pos_; };
  for (;;) {
    if (available() < kGshhsHeaderBytes) fill_input();
    if (available() == 0 && bytes_read_ > 0 && !std::ferror(stream_)) {
      ended_ = true;
      return false;
    }
    if (available() < kGshhsHeaderBytes) return fail_read();  // also an empty file
    const unsigned char* header = input_.data() + input_pos_;
    input_pos_ += kGshhsHeaderBytes;
    if (remaining_ >= 0) remaining_ -= long(kGshhsHeaderBytes);
    const int32_t n = big_int(header + 4);
    if (n < 0 || (remaining_ >= 0 && int64_t(n) * 8 > remaining_)) return fail_read();
    polygon = MapPolygon{};
    polygon.id = big_int(header);
    polygon.n = n;
    polygon.level = big_int(header + 8);
    polygon.west = float(big_int(header + 12) * 1e-6);
    polygon.east = float(big_int(header + 16) * 1e-6);
    polygon.south = float(big_int(header + 20) * 1e-6);
    polygon.north = float(big_int(header + 24) * 1e-6);
    polygon.area = big_int(header + 28);
    for (size_t done = 0; done < size_t(n);) {
      if (available() < 8 && (!fill_input() || available() < 8)) return fail_read();
      const size_t take = std::min(size_t(n) - done, available() / 8);
      // The buffers grow with what the file holds, not with what n claims.
      if (!reserve_points(done + take)) return false;
      const unsigned char* in = input_.data() + input_pos_;
      for (size_t i = 0; i < take; ++i) {
        lon_[done + i] = float(big_int(in + 8 * i) * 1e-6);
        lat_[done + i] = float(big_int(in + 8 * i + 4) * 1e-6);
      }
      input_pos_ += take * 8;
      done += take;
    }
    if (remaining_ >= 0) remaining_ -= long(n) * 8;
    if (n == 0) continue;
    polygon.lon = lon_.data();
    polygon.lat = lat_.data();
    ++count_;
    return true;
  }
}

int gshhs_resolution() { return map_data_state().resolution; }
void set_gshhs_resolution(int resolution) { map_data_state().resolution = resolution; }
int gshhs_level_filter() { return map_data_state().level_filter; }
void set_gshhs_level_filter(int level) { map_data_state().level_filter = level; }

void register_map_data_subsystem() { register_step(Phase::Fresh, kOrderFresh, fresh_map_data_state); }

}  // namespace veltra

using namespace veltra;

void mapres(int nres) {
  if (check_level(0, 3, "mapres") != 0) return;
  if (check_range(nres, 0, kGshhsResolutions) != 0) return;
  set_gshhs_resolution(nres);
}
