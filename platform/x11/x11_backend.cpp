// X11 backend: modal message boxes in a window of their own. Plot windows
// stay sizes only until the screen driver draws into them.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace veltra::platform {

namespace {

std::vector<std::string> lines_of(const char* text) {
  std::vector<std::string> lines;
  std::string line;
  for (const char* c = text; *c; ++c) {
    if (*c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += *c;
    }
  }
  lines.push_back(line);
  return lines;
}

class X11Backend final : public Backend {
 public:
  explicit X11Backend(Display* display) : display_(display) {}
  ~X11Backend() override { XCloseDisplay(display_); }

  void message_box(const char* title, const char* text) override;
  ScreenSurvey survey_screen() override {
    const int screen = DefaultScreen(display_);
    return {DisplayWidth(display_, screen), DisplayHeight(display_, screen),
            DefaultDepth(display_, screen), 20, 4, 4};
  }
  bool open_plot_window(int, int, int, int, int, const char*) override { return true; }
  void set_window_title(int, const char*) override {}
  void close_plot_window(int) override {}
  void wait_for_click(int) override {}
  bool headless() const override { return false; }

 private:
  Display* display_;
};

// Draws the text lines and an OK button; returns the button's rectangle.
XRectangle draw_box(Display* d, Window w, GC gc, XFontStruct* font,
                    const std::vector<std::string>& lines, int width, int height) {
  const int line_height = font->ascent + font->descent + 2;
  XClearWindow(d, w);
  int y = 16 + font->ascent;
  for (const std::string& line : lines) {
    XDrawString(d, w, gc, 16, y, line.c_str(), int(line.size()));
    y += line_height;
  }
  const XRectangle button = {short(width / 2 - 40), short(height - line_height - 24), 80,
                             (unsigned short)(line_height + 8)};
  XDrawRectangle(d, w, gc, button.x, button.y, button.width, button.height);
  const int label_width = XTextWidth(font, "OK", 2);
  XDrawString(d, w, gc, button.x + (button.width - label_width) / 2,
              button.y + 4 + font->ascent, "OK", 2);
  XFlush(d);
  return button;
}

void X11Backend::message_box(const char* title, const char* text) {
  Display* d = display_;
  const int screen = DefaultScreen(d);
  XFontStruct* font = XLoadQueryFont(d, "fixed");
  if (!font) return headless_backend().message_box(title, text);
  const std::vector<std::string> lines = lines_of(text);
  int text_width = 120;
  for (const std::string& line : lines)
    text_width = std::max(text_width, XTextWidth(font, line.c_str(), int(line.size())));
  const int line_height = font->ascent + font->descent + 2;
  const int width = text_width + 32;
  const int height = int(lines.size()) * line_height + line_height + 56;
  const Window w = XCreateSimpleWindow(d, RootWindow(d, screen), 100, 100, unsigned(width),
                                       unsigned(height), 1, BlackPixel(d, screen),
                                       WhitePixel(d, screen));
  XStoreName(d, w, title);
  Atom close = XInternAtom(d, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(d, w, &close, 1);
  XSelectInput(d, w, ExposureMask | ButtonPressMask | KeyPressMask);
  GC gc = XCreateGC(d, w, 0, nullptr);
  XSetFont(d, gc, font->fid);
  XSetForeground(d, gc, BlackPixel(d, screen));
  XMapRaised(d, w);
  XRectangle button = {0, 0, 0, 0};
  for (bool done = false; !done;) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == Expose && e.xexpose.count == 0) {
      button = draw_box(d, w, gc, font, lines, width, height);
    } else if (e.type == ButtonPress) {
      done = e.xbutton.x >= button.x && e.xbutton.x < button.x + button.width &&
             e.xbutton.y >= button.y && e.xbutton.y < button.y + button.height;
    } else if (e.type == KeyPress) {
      const KeySym key = XLookupKeysym(&e.xkey, 0);
      done = key == XK_Return || key == XK_KP_Enter || key == XK_Escape || key == XK_space;
    } else if (e.type == ClientMessage && Atom(e.xclient.data.l[0]) == close) {
      done = true;
    }
  }
  XFreeGC(d, gc);
  XDestroyWindow(d, w);
  XFreeFont(d, font);
  XFlush(d);
}

}  // namespace

Backend* display_backend() {
  static Backend* backend = [] () -> Backend* {
    Display* display = XOpenDisplay(nullptr);
    return display ? new X11Backend(display) : nullptr;
  }();
  return backend;
}

}  // namespace veltra::platform
