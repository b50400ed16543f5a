// Output file versioning, the output file name, the installation
// directory, date and time strings.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unordered_set>

#include "kernel/kernel.h"
#include "kernel/state.h"
#include "veltra.h"

#ifndef VELTRA_DATA_DIR
#define VELTRA_DATA_DIR "/usr/local/share/veltra"
#endif

namespace veltra {

namespace {

bool file_exists(const std::string& name) {
  struct stat info;
  return ::lstat(name.c_str(), &info) == 0;
}

// A descriptor for writing name, moved above the standard streams when
// one of them is closed and open() handed out its number.
int open_descriptor(const char* name, bool exclusive) {
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC);
  int fd;
  do fd = ::open(name, flags, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0 || fd > STDERR_FILENO) return fd;
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  const int error = errno;
  ::close(fd);
  if (moved < 0) {
    if (exclusive) ::unlink(name);
    errno = error;
  }
  return moved;
}

void print_stop(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
}

// The versions of a name: the directory part stays, the file part before
// the extension is cut so that it and the suffix _n keep to eight
// characters. The folder is read once, so that the search for a free
// version does not try every version that exists.
class Versions {
 public:
  static constexpr int kLast = 9999;

  explicit Versions(const std::string& name) : name_(name) {
    const size_t slash = name.rfind('/');
    start_ = slash == std::string::npos ? 0 : slash + 1;
    dot_ = name.rfind('.');
    if (dot_ == std::string::npos || dot_ < start_) dot_ = size_t(trimmed_length(name.c_str()));
    const std::string folder = start_ == 0 ? std::string(".") : name.substr(0, start_);
    if (DIR* dir = ::opendir(folder.c_str())) {
      while (const dirent* entry = ::readdir(dir)) existing_.insert(entry->d_name);
      ::closedir(dir);
    }
  }

  std::string candidate(int n) const {
    // Appended, not "_" + to_string: GCC 12 warns wrongly about the
    // overlap of that form's insert.
    std::string suffix = "_";
    suffix += std::to_string(n);
    const size_t keep = std::min(dot_, start_ + 8 - suffix.size());
    return name_.substr(0, keep) + suffix + name_.substr(dot_);
  }
  // Whether the folder held the version when it was read.
  bool listed(const std::string& candidate) const {
    return existing_.count(candidate.substr(start_)) > 0;
  }

 private:
  const std::string& name_;
  size_t start_ = 0, dot_ = 0;
  std::unordered_set<std::string> existing_;
};

const char kTooManyVersions[] = "More than 9999 file versions!\n";

std::string exists_message(const std::string& name) { return "File " + name + " does exist"; }

}  // namespace

FILE* open_output_stream(const char* name, bool binary, bool exclusive) {
  const int fd = open_descriptor(name, exclusive);
  if (fd < 0) return nullptr;
  FILE* file = ::fdopen(fd, binary ? "wb" : "w");
  if (!file) {
    const int error = errno;
    ::close(fd);
    if (exclusive) ::unlink(name);
    errno = error;
  }
  return file;
}

FILE* create_output_stream(std::string& name, bool binary) {
  if (FILE* file = open_output_stream(name.c_str(), binary, true)) return file;
  if (errno != EEXIST) return nullptr;
  if (g().device.file_policy == 1) {
    std::remove(name.c_str());
    return open_output_stream(name.c_str(), binary, false);
  }
  if (g().device.file_policy == 2) {
    print_stop(exists_message(name));
    return nullptr;
  }
  const Versions versions(name);
  for (int n = 1; n <= Versions::kLast; ++n) {
    std::string candidate = versions.candidate(n);
    if (versions.listed(candidate)) continue;
    // Another process may have taken it since the folder was read.
    if (FILE* file = open_output_stream(candidate.c_str(), binary, true)) {
      name = std::move(candidate);
      return file;
    }
    if (errno != EEXIST) return nullptr;
  }
  print_stop(kTooManyVersions);
  return nullptr;
}

bool apply_file_policy(std::string& name) {
  if (!file_exists(name)) return true;
  if (g().device.file_policy == 1) {
    std::remove(name.c_str());
    return true;
  }
  if (g().device.file_policy == 2) {
    print_stop(exists_message(name));
    return false;
  }
  const Versions versions(name);
  for (int n = 1; n <= Versions::kLast; ++n) {
    std::string candidate = versions.candidate(n);
    if (versions.listed(candidate) || file_exists(candidate)) continue;
    name = std::move(candidate);
    return true;
  }
  print_stop(kTooManyVersions);
  return false;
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
  char (&buffer)[32] = g().kernel.date_text;
  const std::tm t = now_tm();
  std::snprintf(buffer, sizeof buffer, "%02d.%02d.%4d", t.tm_mday, t.tm_mon + 1,
                t.tm_year + 1900);
  return buffer;
}

const char* time_string() {
  char (&buffer)[32] = g().kernel.time_text;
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
  g().device.user_file_name.assign(name, size_t(length));
}

int getlev(void) { return current_level(); }
int get_level(void) { return current_level(); }

}  // extern "C"
