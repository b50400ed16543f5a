// Internal services of the library kernel: levels, warnings, string
// helpers, device table, output files, the output record, dates.
#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>

namespace veltra {

// Constants of the single-precision arithmetic. Drawn positions depend on
// these exact float values.
constexpr float kFloatPi = 3.1415927f;
constexpr float kFloatDegToRad = 0.017453292f;
constexpr float kFloatTiny = 1.0e-35f;  // sums at or below it count as zero
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

// Levels and warnings.
int check_level(int min_level, int max_level, const char* routine);
int check_range(int value, int min_value, int max_value);
int keyword_index(const char* list, int count, const char* key);
void errmes(int number);
void set_message(const char* text);
// Warning 101 with its text, given in routine.
void warning_in(const char* routine, const char* text);
// The warning that the window system's display went away: the window
// work of routine was abandoned.
void warn_display_lost(const char* routine);
void warning(int number);
void warning_int(int number, int value);
void warning_text(int number, const char* text);
int current_level();
FILE* warning_out();  // the warning stream as a FILE*
// The one channel of warnings: the context's handler gets the number (0
// for the reports without one), the routine and the text; without a
// handler the line, as printed, goes to the warning stream.
// Lines that always went to standard output keep going there (to_stdout).
void emit_warning(int number, const char* routine, const char* text, const std::string& line,
                  bool to_stdout = false);
// A report of points outside the axis scaling; values: "(x / y)" as printed.
void report_out_of_axis(const std::string& values);
// A routine refused because another thread's plot run is open in the
// context: printed on standard output without touching that run's state.
void report_foreign_run(const char* routine);

// printf-style formatting in the "C" locale, whatever the caller's is.
std::string c_format(const char* format, ...) __attribute__((format(printf, 1, 2)));
int c_snprintf(char* out, std::size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
const char* message_text(int number);

// String helpers.
int copy_bounded(char* dest, const char* src, int n);
void upcase(char* text);
int trimmed_length(const char* text);
int squeeze_blanks(char* buffer, int n);
// Vector extensions the processor has and the system allows (false off
// x86-64): the loops over many points have a second form for them.
bool cpu_has_avx();
bool cpu_has_avx2();
// That second form of a loop: compiled also for processors with 256-bit
// vectors (without fused multiply-add, so that the results are the same),
// called where cpu_has_avx() says so.
#if defined(__x86_64__) && defined(__GNUC__)
#define VELTRA_AVX_TARGET __attribute__((target("avx")))
#define VELTRA_HAVE_AVX_TARGET 1
#else
#define VELTRA_AVX_TARGET
#endif
// Rounds half away from zero; branch-free so that loops vectorise (for
// -0 the half subtracted still gives 0).
inline int nint(float value) { return int(value + std::copysign(0.5f, value)); }
int find_text(const char* text, const char* pattern);
// Up to four characters of a keyword, upper-cased, unpadded.
std::string upcased_key(const char* key, int n = 4);

// Output files and dates. Every file the library writes is opened
// through open_output_stream or create_output_stream: on a descriptor
// above standard input, output and error, so that warnings and the
// protocol never land in a plot file, and closed in programs the process
// starts.
//
// Opens name for writing; exclusive fails with EEXIST when it exists,
// else an existing file is truncated. nullptr with errno on failure.
FILE* open_output_stream(const char* name, bool binary, bool exclusive);
// Creates a new file for name under the file policy and sets name to the
// file created: the name itself when it is free; under policy 0 the first
// free version (veltra_1.psc, ..., veltr_10.psc, ...), reserved by
// creating it exclusively, so that processes writing the same name at
// once never share a file; under policy 1 the existing file is replaced.
// nullptr, with name unchanged, when no file was created: under policy 2
// and past the last version the message is printed; the caller warns.
FILE* create_output_stream(std::string& name, bool binary);
// The name create_output_stream would take now, for the devices that
// create their file only at the end of the run; false, with the message
// printed, when there is none.
bool apply_file_policy(std::string& name);
std::string install_directory(const char* variable);
const char* date_string();
const char* time_string();

// Plot run.
void print_protocol(int type);
void protocol_message_box(int type);
std::string protocol_box_text(int type);

}  // namespace veltra
