// Device table, output file naming and versioning, installation
// directory, date and time strings.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "kernel/kernel.h"
#include "kernel/state.h"
#include "veltra.h"

#ifndef VELTRA_DATA_DIR
#define VELTRA_DATA_DIR "/usr/local/share/veltra"
#endif

namespace veltra {

namespace {

const char kDeviceKeywords[] =
    "GKSL+CGM +KYOC+HPGL+HPA4+HPA3+HPA2+HPA1+CONS+TEKT+"
    "VT34+LN03+POST+PSCL+XWIN+XWI1+XWI2+XWI3+XWI4+XWI5+XWND+"
    "TIFF+IMAG+VIRT+PNG +JAVA+WMF +PPM +PDF ";
constexpr int kDeviceCount = 29;
constexpr int kDeviceCodes[kDeviceCount] = {
    201, 211, 301, 401, 402, 403, 404, 405, 80,  151, 103, 161, 501, 502, 75,
    75,  76,  77,  78,  79,  80,  601, 602, 603, 604, 701, 221, 605, 511};

bool file_exists(const std::string& name) {
  FILE* f = std::fopen(name.c_str(), "r");
  if (!f) return false;
  std::fclose(f);
  return true;
}

// The screen keywords MET1 to MET9 by character order, else the table;
// an unknown keyword is warned about with the text as given.
int code_from_keyword(const char* raw) {
  const std::string key = upcased_key(raw);
  if (key.size() == 4 && key >= "MET1" && key <= "MET9") return 80;
  const int index = keyword_index(kDeviceKeywords, kDeviceCount, raw);
  return index ? kDeviceCodes[index - 1] : 0;
}

}  // namespace

const char* device_extension(int code) {
  switch (code) {
    case 151: return "tek";
    case 161: return "ln3";
    case 201: return "met";
    case 211: return "cgm";
    case 221: return "wmf";
    case 301: return "kyo";
    case 511: return "pdf";
    case 601: return "tif";
    case 602: return "img";
    case 604: return "png";
    case 605: return "ppm";
    case 701: return "java";
    default: break;
  }
  if (code >= 401 && code <= 500) return "hpg";
  if (code >= 501 && code <= 600) return "psc";
  return "";
}

void apply_file_policy(std::string& name) {
  if (!file_exists(name)) return;
  if (g.device.file_policy == 1) {
    std::remove(name.c_str());
    return;
  }
  if (g.device.file_policy == 2) {
    std::fprintf(stdout, "File %s does exist", name.c_str());
    std::fflush(stdout);
    std::exit(0);
  }
  const size_t slash = name.rfind('/');
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot < start) dot = size_t(trimmed_length(name.c_str()));
  for (int n = 1; n <= 9999; ++n) {
    std::string suffix(1, '_');
    suffix += std::to_string(n);
    const size_t keep = std::min(dot, start + 8 - suffix.size());
    std::string candidate = name.substr(0, keep) + suffix + name.substr(dot);
    if (!file_exists(candidate)) {
      name = candidate;
      return;
    }
  }
  std::fprintf(stdout, "More than 9999 file versions!\n");
  std::fflush(stdout);
  std::exit(0);
}

bool open_device_file(int code) {
  DeviceState& d = g.device;
  d.output_name = d.user_file_name.empty()
                      ? std::string("veltra.") + device_extension(code)
                      : d.user_file_name;
  d.record_length = kRecordLength;
  d.record_fill = 0;
  d.lines_fill = 0;
  d.out = nullptr;
  d.out_failed = false;
  const bool named_only = code == 601 || code == 602 || code == 604 || code == 605;
  if (code > 600 && code != 701 && !named_only) return true;  // VIRT: no file
  apply_file_policy(d.output_name);
  if (named_only || code == 221 || code == 511) return true;
  d.out = std::fopen(d.output_name.c_str(), code == 211 ? "wb" : "w");
  if (!d.out) {
    d.out_failed = true;
    warning_text(36, d.output_name.c_str());
    return false;
  }
  return true;
}

std::string install_directory(const char* variable) {
  if (const char* value = std::getenv(variable)) return value;
  if (std::strcmp(variable, "VELTRA") == 0) return VELTRA_DATA_DIR;
  return "";
}

namespace {

std::tm now_tm() {
  std::time_t t = std::time(nullptr);
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(epoch, &end, 10);
    if (errno == 0 && end != epoch && *end == '\0') {
      t = std::time_t(v);
      std::tm out{};
      gmtime_r(&t, &out);
      return out;
    }
  }
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

}  // namespace

const char* date_string() {
  static char buffer[32];
  const std::tm t = now_tm();
  std::snprintf(buffer, sizeof buffer, "%02d.%02d.%4d", t.tm_mday, t.tm_mon + 1,
                t.tm_year + 1900);
  return buffer;
}

const char* time_string() {
  static char buffer[32];
  const std::tm t = now_tm();
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", t.tm_hour, t.tm_min,
                t.tm_sec);
  return buffer;
}

}  // namespace veltra

using namespace veltra;

extern "C" {

void metafl(const char* keyword) {
  if (check_level(0, 0, "metafl")) return;
  g.kernel.error_output_mode = kWarningsConsole;
  g.kernel.warning_stream = nullptr;
  const std::string key = upcased_key(keyword ? keyword : "");
  const int code = code_from_keyword(keyword ? keyword : "");
  if (code == 0) return;
  g.device.code = code;
  g.device.keyword = key;
  g.device.metafl_called = true;
}

const char* getmfl(void) {
  check_level(1, 3, "getmfl");
  return g.device.keyword.c_str();
}

void setfil(const char* name) {
  if (check_level(0, 0, "setfil")) return;
  if (!name) name = "";
  const int length = trimmed_length(name);
  if (length > 0 && name[length - 1] == '/') {
    warning_text(37, name);
    return;
  }
  g.device.user_file_name.assign(name, size_t(length));
}

int getlev(void) { return get_level(); }

}  // extern "C"
