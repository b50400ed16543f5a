// Output file versioning, the output file name, the installation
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

bool file_exists(const std::string& name) {
  FILE* f = std::fopen(name.c_str(), "r");
  if (!f) return false;
  std::fclose(f);
  return true;
}

}  // namespace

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
