// The plot run: velini, the default step, velfin and the protocol.
#include <cstring>
#include <string>

#include "kernel/context.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "kernel/subsystem.h"
#include "platform/platform.h"
#include "veltra.h"

namespace veltra {

// Frames one plot run. velini claims the run, raises the level to 1, clears what the last run left
// and runs the opening phases; velfin runs the end phase, returns the level to 0, closes the error
// file and reports the run as printed text or in a message box. Both work on the kernel, device
// and page states of the current context. The error file has to be opened before the Defaults
// phase, since the step defined here copies its stream into the warning stream.
void warning_stream_defaults() {
  g().kernel.warning_stream = g().page.error_stream;
  g().kernel.error_output_mode = g().page.error_stream ? kWarningsErrorFile : kWarningsConsole;
}

void register_kernel_steps() {
  register_step(Phase::Defaults, kOrderWarnings, warning_stream_defaults);
}

namespace {

bool error_file_wanted() { return g().page.message_box_protocol || g().page.error_file_forced; }

void open_error_file() {
  PageState& p = g().page;
  p.error_stream = nullptr;
  p.error_file_used = false;
  if (!error_file_wanted()) return;
  // Without an error file of its own the run warns on standard output.
  std::string name = p.error_file_name;
  // The call may change name, a local copy, so error_file_name keeps the configured name for later
  // runs and error_file_path records the file of this one.
  p.error_stream = create_output_stream(name, false);
  p.error_file_path = name;
  // On failure error_file_used stays false, so close_error_file returns 0 and the protocol names
  // no error file.
  if (!p.error_stream) {
    warning_text(36, name.c_str());
    return;
  }
  p.error_file_used = true;
}

// Closes the error file; returns 10 when it holds anything (then it is
// kept), else deletes it and returns 0.
int close_error_file() {
  PageState& p = g().page;
  if (!p.error_file_used) return 0;
  int type = 0;
  if (p.error_stream) {
    // The position has to be read before fclose; 0 means nothing was written and the file is
    // removed.
    const bool written = std::ftell(p.error_stream) > 0;
    std::fclose(p.error_stream);
    p.error_stream = nullptr;
    if (written)
      type = 10;
    else
      std::remove(p.error_file_path.c_str());
  }
  p.error_file_used = false;
  return type;
}

// The padding that the format's width adds is squeezed out again: 42 with "%10d" gives "42".
std::string squeezed_count(const char* format, int value) {
  char buffer[32];
  const int n = std::snprintf(buffer, sizeof buffer, format, value);
  squeeze_blanks(buffer, n);
  return buffer;
}

}  // namespace

// The box is written with one call, so that the protocols of threads that
// end runs at the same time never interleave.
void print_protocol(int type) {
  if (g().kernel.error_output_mode == kWarningsOff) return;
  const std::string vectors = squeezed_count("%10d", g().kernel.vector_count);
  const std::string warnings = squeezed_count("%8d", g().kernel.warning_count);
  const char* rule = " <<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<";
  std::string box = c_format("\n%s", rule);
  box += c_format("\n <<                END OF VELTRA / VERSION %4.1f %s                <<",
                  double(kVersion), " ");
  box += c_format("\n <<  Date    : %10s  Time    : %8s  Pageformat: %4s  <<", date_string(),
                  time_string(), g().page.name);
  box += c_format("\n <<  Vectors : %-10s  Warnings: %-8s  Fileformat: %4s  <<", vectors.c_str(),
                  warnings.c_str(), g().device.keyword.c_str());
  // The type is 1 for a written output file plus 10 for a kept error file. At 10 the Metafile line
  // is left out; at 0 it is printed without a name.
  if (type != 10) {
    std::string line = "Metafile: ";
    // The label's 10 characters and at most 48 of the name fill the 58-column field exactly, which
    // keeps the right border aligned.
    if (type != 0) line += g().device.output_name.substr(0, 48);
    box += c_format("\n <<  %-58s  <<", line.c_str());
  }
  if (type > 9) {
    const std::string line = "Err-file: " + g().page.error_file_path.substr(0, 48);
    box += c_format("\n <<  %-58s  <<", line.c_str());
  }
  box += c_format("\n%s\n\n", rule);
  FILE* out = warning_out();
  std::fwrite(box.data(), 1, box.size(), out);
  std::fflush(out);
}

// Unlike the printed box, this text has no Metafile line at all when no output file was written.
std::string protocol_box_text(int type) {
  char head[96];
  c_snprintf(head, sizeof head, "           END OF VELTRA / VERSION %4.1f %s\n ",
                double(kVersion), " ");
  std::string text = head;
  text += "\n Date          : ";
  text += date_string();
  text += "\n Time          : ";
  text += time_string();
  text += "\n Pageformat: ";
  text += g().page.name;
  text += "\n Vectors      : " + squeezed_count("%10d", g().kernel.vector_count);
  text += "\n Warnings  : " + squeezed_count("%8d", g().kernel.warning_count);
  text += "\n Fileformat  : " + g().device.keyword;
  if (type == 1 || type == 11) text += "\n Metafile     : " + g().device.output_name.substr(0, 48);
  if (type > 9) text += "\n Error file    : " + g().page.error_file_path.substr(0, 48);
  return text;
}

void protocol_message_box(int type) {
  if (g().kernel.error_output_mode == kWarningsOff) return;
  platform::message_box("velfin", protocol_box_text(type).c_str());
  if (platform::display_lost()) warn_display_lost("velfin");
}

}  // namespace veltra

using namespace veltra;

extern "C" {

void velini(void) {
  // One plot run at a time in a context, whichever threads share it.
  if (!claim_plot_run("velini")) return;
  if (check_level(0, 0, "velini")) {
    // At a level above 0 a run is active and keeps its claim; the claim is given back only when
    // there is none.
    if (g().kernel.level == 0) release_plot_run();
    return;
  }
  KernelState& k = g().kernel;
  DeviceState& d = g().device;
  k.level = 1;
  k.vector_count = 0;
  k.warning_count = 0;
  d.output_name.clear();
  d.written = false;
  d.last_written.clear();
  run_phase(Phase::BeginRun);
  run_phase(Phase::OpenRun);
  open_error_file();
  run_phase(Phase::Defaults);
  run_phase(Phase::Started);
}

void velfin(void) {
  if (check_level(1, 3, "velfin")) return;
  if (g().kernel.ending) {
    // From a callback or a warning handler while the run's device closes.
    warning_in("velfin", "The plot run is being ended already");
    return;
  }
  // The level is still above 0 during the EndRun steps, so the level check alone would let a
  // nested velfin through.
  g().kernel.ending = true;
  run_phase(Phase::EndRun);
  g().kernel.ending = false;
  g().kernel.level = 0;
  release_plot_run();
  int type = g().device.written ? 1 : 0;
  g().device.last_written = g().device.written ? g().device.output_name : std::string();
  type += close_error_file();
  // The stream behind this mode was closed just above, so it is dropped before the protocol is
  // written.
  if (g().kernel.error_output_mode == kWarningsErrorFile) {
    g().kernel.error_output_mode = kWarningsConsole;
    g().kernel.warning_stream = nullptr;
  }
  if (g().page.message_box_protocol)
    protocol_message_box(type);
  else
    print_protocol(type);
}

// The pointer refers to the state's own string, which the next velini clears and velfin sets
// again; copy the text to keep it longer.
const char* veltra_output_file(void) { return g().device.last_written.c_str(); }

}  // extern "C"
