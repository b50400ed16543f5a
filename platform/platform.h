// Our window and dialog layer. The library calls only these functions; a
// backend provides them. The headless backend (tests, CI, machines with
// no display) prints message boxes to standard output and keeps plot
// windows as in-memory sizes.
#pragma once

namespace veltra::platform {

struct ScreenSurvey {
  int width, height;        // display size in pixels
  int depth;                // bits per pixel
  int caption, frame_x, frame_y;
};

// A modal message box with one OK button.
void message_box(const char* title, const char* text);

// Display facts taken once by the screen driver.
ScreenSurvey survey_screen();

// Opens the plot window of a slot with the given client size and title.
// Returns false when no window can be made.
bool open_plot_window(int slot, int x, int y, int width, int height, const char* title);
void set_window_title(int slot, const char* title);
void close_plot_window(int slot);
// Waits for a mouse click or key in the plot window of a slot.
void wait_for_click(int slot);

// Whether this backend shows nothing on a display.
bool headless();

}  // namespace veltra::platform
