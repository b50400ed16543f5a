// Level protocol, range and keyword checks, numbered warnings.
#include <cstring>

#include "kernel/context.h"
#include "kernel/kernel.h"
#include "kernel/state.h"

namespace veltra {

const ContextSlot<State> g_slot;

namespace {

// The index is the warning number, so entries must keep their order: check_level relies on 3,
// check_range and keyword_index on 2. Entry 0 is the blank text errmes falls back to. A new entry
// also means raising the limit 58 in message_text and errmes.
const char* const kMessages[59] = {
    " ",
    "Negative parameter",
    "Incorrect parameter",
    "Incorrect level",
    "X coordinate out of page",
    "Y coordinate out of page",
    "Same tick number as in a call before",
    "First radius greater than second radius",
    "Start angle greater/equal end angle",
    "Step equal zero",
    "Begin and end of scaling are equal",
    "Axis length < 2",
    "Startlabel out of scaling",
    "Linear scaling must be used",
    "Linear interpolation must be used",
    "No call to legini before",
    "Too long string for legend line",
    "Not enough store for the legend buffer",
    "Incorrect character after the eushft operator",
    "The basealphabet cannot be used",
    "No metafile",
    "The routine must be called after velfin",
    "The metafile is deleted before",
    "Non positive minimum for log scaling (set to 0.1)",
    "Non positive maximum for log scaling (set to 1.0)",
    "Minimum equal maximum (added -1 and +1)",
    "Too many intersections",
    "Non positive values for log scaling",
    "Number of bars unequal number of main ticks",
    "Sum of data is zero",
    "Incorrect number of points",
    "Incorrect number of points for spline interpolation",
    "No increasing x coordinates for spline interpolation",
    "Incorrect viewpoint",
    "No call to grfini before",
    "Confusion of graf3d and graf3",
    "File error",
    "Incorrect filename",
    "Singular matrix",
    "Too many pages for CGM file (max. length 327 cm)",
    "File format and output device are incompatible",
    "Incorrect device for HPGL file",
    "More legend lines than calls to curve",
    "Instruction code: incorrect parameter",
    "Instruction code: incorrect tabulator index",
    "Instruction code: no integer value",
    "Instruction code: unknown command",
    "Blanking buffer overflow",
    "No call to psfont",
    "Fileformat is not PostScript",
    "Incorrect sign for step",
    "Non positive parameter",
    "Hiddenline overflow",
    "Not enough memory",
    "No call to imgfin",
    "No call to imgini",
    "Incorrect file format",
    "Control characters must be different",
    "Array is out of screen",
};

bool warnings_on() { return g().kernel.error_output_mode != kWarningsOff; }

}  // namespace

// Number 0 gives the blank entry, while numbers outside the table give a null pointer, which
// callers must test for.
const char* message_text(int number) {
  return (number >= 0 && number <= 58) ? kMessages[number] : nullptr;
}

// The stream is looked up at each call, so setting it back to null returns output to standard
// output at once.
FILE* warning_out() {
  return g().kernel.warning_stream ? g().kernel.warning_stream : stdout;
}

// The level-0 settings of the kernel as a new context holds them.
void first_call_init() {
  KernelState& k = g().kernel;
  k.first_call_done = true;
  k.error_output_mode = kWarningsConsole;
  k.warning_stream = nullptr;
  // Default-constructed states supply the values. Only the fields copied below are reset; other
  // device and page fields keep what they hold.
  const DeviceState fresh_device;
  DeviceState& d = g().device;
  d.code = fresh_device.code;
  d.file_policy = fresh_device.file_policy;
  d.scale_factor = fresh_device.scale_factor;
  const PageState fresh_page;
  PageState& p = g().page;
  p.width = fresh_page.width;
  p.height = fresh_page.height;
  std::memcpy(p.name, fresh_page.name, sizeof p.name);
  p.message_box_protocol = fresh_page.message_box_protocol;
}

// Returns 0 when the level lies in min_level ... max_level, else 1 after a warning, on which
// callers return at once. The pointer in routine is stored, not the text, so it must outlive the
// call, as a string literal does.
int check_level(int min_level, int max_level, const char* routine) {
  if (run_of_another_thread()) {
    report_foreign_run(routine);
    return 1;
  }
  if (!g().kernel.first_call_done) first_call_init();
  // Set before the level test, so that warning 3 and later warnings name this routine.
  g().kernel.current_routine = routine;
  const int level = g().kernel.level;
  if (level >= min_level && level <= max_level) return 0;
  // A refusal at level 0 first drops the output mode and stream set so far, so the warning shows
  // on standard output unless a handler takes it.
  if (level == 0) {
    g().kernel.error_output_mode = kWarningsConsole;
    g().kernel.warning_stream = nullptr;
  }
  warning_int(3, level);
  return 1;
}

// A max_value below min_value means no upper limit: with limits 0 and -1, 7 passes and -3 is
// refused.
int check_range(int value, int min_value, int max_value) {
  const bool bounded = max_value >= min_value;
  if (value >= min_value && (!bounded || value <= max_value)) return 0;
  warning_int(2, value);
  return 1;
}

// Compares four characters without regard to ASCII case; entries start every five characters and
// the result counts from 1. With the list "CENT SHIF" and count 2, "shifted" becomes "SHIF",
// matches at offset 5 and gives 2. No match warns and gives 0.
int keyword_index(const char* list, int count, const char* key) {
  if (!key) key = "";
  char padded[4] = {' ', ' ', ' ', ' '};
  for (int i = 0; i < 4 && key[i]; ++i) padded[i] = key[i];
  for (char& c : padded)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  const size_t list_length = std::strlen(list);
  for (int j = 0; j < count; ++j) {
    bool same = true;
    for (int i = 0; i < 4 && same; ++i) {
      const size_t at = size_t(5 * j + i);
      // Positions past the end of the list read as blanks, so a short last entry needs no padding:
      // in "ON   OFF" the fourth character of OFF is offset 8, just past the end.
      char c = at < list_length ? list[at] : ' ';
      if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
      same = c == padded[i];
    }
    if (same) return j + 1;
  }
  warning_text(2, key);
  return 0;
}

// Counts the warning even when output is off, then selects current_message. Numbers above 100
// leave the message alone, which lets warning(101) show a text stored by set_message.
void errmes(int number) {
  ++g().kernel.warning_count;
  if (!warnings_on() || number > 100) return;
  if (number >= 1 && number <= 58) {
    g().kernel.current_message = kMessages[number];
    return;
  }
  // The fault line goes to standard output even where warnings go to a file.
  emit_warning(number, g().kernel.current_routine, "Incorrect parameter in errmes",
               c_format("<<<< Incorrect parameter in errmes! (%4d)\n", number), true);
  // Numbers below 1 or from 59 to 100 end here, so a calling warning function still prints its own
  // line, with a blank text.
  g().kernel.current_message = kMessages[0];
}

// current_message points into free_message, so the text must be stored first, and the pointer
// lasts only until free_message changes again.
void set_message(const char* text) {
  g().kernel.free_message = text ? text : "";
  g().kernel.current_message = g().kernel.free_message.c_str();
}

void emit_warning(int number, const char* routine, const char* text, const std::string& line,
                  bool to_stdout) {
  const KernelState& k = g().kernel;
  if (k.warning_handler) {
    // The handler may call the library: it gets copies, and the routine
    // that warned goes on afterwards as it would after printing.
    const std::string routine_copy = routine ? routine : "";
    const std::string text_copy = text ? text : "";
    // The handler must not throw: the library carries its own C++ runtime,
    // whose unwinder cannot take part in the caller's exceptions.
    k.warning_handler(number, routine_copy.c_str(), text_copy.c_str(), k.warning_handler_data);
    return;
  }
  std::fputs(line.c_str(), to_stdout ? stdout : warning_out());
}

// Bypasses errmes: the warning is not counted and the output mode is not tested here.
void report_out_of_axis(const std::string& values) {
  emit_warning(0, g().kernel.current_routine, (values + " out of axis scaling").c_str(),
               " <<<< " + values + " out of axis scaling!\n");
}

// Writes directly to standard output, leaving the context's counter, handler and current routine
// untouched while another thread's run is using them.
void report_foreign_run(const char* routine) {
  std::fputs(c_format(" <<<< Warning 101: A plot run of another thread is open in this context in %s!\n",
                      routine)
                 .c_str(),
             stdout);
}

// The text must be set before warning(101), which reads it from current_message. The routine stays
// current afterwards.
void warning_in(const char* routine, const char* text) {
  g().kernel.current_routine = routine;
  set_message(text);
  warning(101);
}

void warn_display_lost(const char* routine) {
  warning_in(routine ? routine : "", "The window system's display is lost; windows and dialogs are not shown");
}

// errmes must run first, since it chooses the message formatted below.
void warning(int number) {
  errmes(number);
  if (!warnings_on()) return;
  const KernelState& k = g().kernel;
  emit_warning(number, k.current_routine, k.current_message,
               c_format(" <<<< Warning %3d: %s in %s!\n", number, k.current_message,
                        k.current_routine));
}

// For value 7 refused in xaxmap, the stream gets " <<<< Warning   2: Incorrect parameter in
// xaxmap!   (   7)"; a handler gets only "Incorrect parameter   (   7)" as text.
void warning_int(int number, int value) {
  errmes(number);
  if (!warnings_on()) return;
  const KernelState& k = g().kernel;
  emit_warning(number, k.current_routine, c_format("%s   (%4d)", k.current_message, value).c_str(),
               c_format(" <<<< Warning %3d: %s in %s!   (%4d)\n", number, k.current_message,
                        k.current_routine, value));
}

void warning_text(int number, const char* text) {
  errmes(number);
  if (!warnings_on()) return;
  const KernelState& k = g().kernel;
  // A null must not reach the %s conversions below; it shows as empty parentheses.
  const char* value = text ? text : "";
  emit_warning(number, k.current_routine, c_format("%s   (%s)", k.current_message, value).c_str(),
               c_format(" <<<< Warning %3d: %s in %s!   (%s)\n", number, k.current_message,
                        k.current_routine, value));
}

int current_level() { return g().kernel.level; }

}  // namespace veltra

using namespace veltra;

extern "C" {

// A null handler returns warnings to the stream and drops data. Otherwise data is handed over at
// every warning, so it must stay valid while the handler is installed.
void veltra_set_warning_handler(veltra_warning_handler handler, void* data) {
  KernelState& k = g().kernel;
  k.warning_handler = handler;
  k.warning_handler_data = handler ? data : nullptr;
}

int veltra_warning_count(void) { return g().kernel.warning_count; }

const char* veltra_version(void) { return VELTRA_VERSION; }

}  // extern "C"
