// Our window and dialog layer. The library calls only these functions; a
// backend provides them. The display backend lives in a module of its own
// (libveltra_fltk.so), loaded when a window or dialog is first needed; the
// headless backend (tests, CI, machines with no display or no module)
// prints message boxes to standard output and keeps plot windows as sizes.
#pragma once

namespace veltra::platform {

struct ScreenSurvey {
  int width, height;        // display size in pixels
  int depth;                // bits per pixel
  int caption, frame_x, frame_y;
};

// A plot window: its slot (0..4), client area and title; background is
// the packed RGB the window shows before the first picture arrives.
struct WindowSpec {
  int slot;
  int x, y, width, height;
  const char* title;
  unsigned background;
};

// How the end-of-page wait ended.
enum class WaitEnd {
  RightButton,  // the right mouse button was released over a plot window
  Closed,       // the window was closed from its title bar
  NoWindow,     // there was no window to wait in (headless, or closed before)
};

constexpr int kPlotSlots = 5;

// A modal message box with one OK button.
void message_box(const char* title, const char* text);

// Display facts taken once by the screen driver.
ScreenSurvey survey_screen();

// Opens the plot window of a slot. Returns false when no window can be made.
bool open_plot_window(const WindowSpec& spec);
void set_window_title(int slot, const char* title);
// Shows an RGB picture of the window's size (3 bytes per pixel, rows
// `stride` bytes apart); the window repaints from its copy when uncovered.
void show_pixels(int slot, const unsigned char* rgb, int stride);
// Whether the slot's window is still there (the user may have closed it).
bool window_open(int slot);
void close_plot_window(int slot);
void close_all_plot_windows();
// Waits until the right mouse button is released over a plot window or
// the slot's window is closed; keys do not end it.
WaitEnd wait_for_release(int slot);
// Reads what the slot's window shows into rgb (width x height x 3 bytes);
// false when it cannot.
bool read_window(int slot, unsigned char* rgb, int width, int height);

// A drawing area inside a dialog (a draw widget) that screen plots are
// shown in instead of a window of their own. Its owner keeps it alive
// while it is attached.
class PlotHost {
 public:
  virtual ~PlotHost() = default;
  // The area's size in pixels; false when it is gone (its dialog closed).
  virtual bool size(int* width, int* height) = 0;
  // Shows an RGB picture of the area's size, as show_pixels does.
  virtual void show_pixels(const unsigned char* rgb, int stride) = 0;
};

// The area that the screen plots started from now on go into; nullptr
// sends them to their own windows again.
void set_plot_host(PlotHost* host);
PlotHost* plot_host();

// The window system belongs to one thread, the first that uses it: true in
// that thread. Any other thread is given the headless backend, so that it
// never touches the display; its windows and dialogs are not shown.
bool window_thread();

// Whether this backend shows nothing on a display.
bool headless();
// Whether the display went away while the process used it (the X server
// ended, say): windows and dialogs then show nothing and never wait.
bool display_lost();
// Why no display backend is used, when the library wanted one and fell
// back to the headless backend; empty otherwise.
const char* display_problem();

}  // namespace veltra::platform
