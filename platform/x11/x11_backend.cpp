// X11 backend: modal message boxes in a window of their own. Plot windows
// stay sizes only until the screen driver draws into them.
#include <X11/keysym.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/x11/xlib.h"

namespace veltra::platform {

namespace {

// Shows modal message boxes on an X display and reports the display's size and depth; its plot
// window functions do nothing. display_backend opens libX11 and the display on its first call and
// hands out that one backend from then on. message_box splits the text into lines, sizes a window
// from them and runs an event loop of its own, in which draw_box paints the box and returns the
// button rectangle that clicks are tested against. Xlib is called through the pointers in xlib_,
// which must stay loaded as long as the display is open.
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
  // The rest after the last newline counts as a line even when empty, so an empty text still gives
  // one line.
  lines.push_back(line);
  return lines;
}

class X11Backend final : public Backend {
 public:
  X11Backend(std::unique_ptr<Xlib> xlib, Display* display)
      : xlib_(std::move(xlib)), display_(display) {}
  // Runs before the members are destroyed, so the display is closed while libX11 is still loaded;
  // xlib_ unloads it afterwards.
  ~X11Backend() override { xlib_->XCloseDisplay(display_); }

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
  XRectangle draw_box(Window w, GC gc, XFontStruct* font, const std::vector<std::string>& lines,
                      int width, int height);

  std::unique_ptr<Xlib> xlib_;
  Display* display_;
};

// Draws the text lines and an OK button; returns the button's rectangle.
XRectangle X11Backend::draw_box(Window w, GC gc, XFontStruct* font,
                                const std::vector<std::string>& lines, int width, int height) {
  const Xlib& x = *xlib_;
  Display* d = display_;
  const int line_height = font->ascent + font->descent + 2;
  x.XClearWindow(d, w);
  int y = 16 + font->ascent;
  for (const std::string& line : lines) {
    x.XDrawString(d, w, gc, 16, y, line.c_str(), int(line.size()));
    y += line_height;
  }
  // message_box makes the height n lines plus one line plus 56, which leaves 16 pixels above and
  // below the button: with 2 lines of 15 the window is 101 high and the button runs from 62 to 85.
  const XRectangle button = {short(width / 2 - 40), short(height - line_height - 24), 80,
                             (unsigned short)(line_height + 8)};
  x.XDrawRectangle(d, w, gc, button.x, button.y, button.width, button.height);
  const int label_width = x.XTextWidth(font, "OK", 2);
  x.XDrawString(d, w, gc, button.x + (button.width - label_width) / 2,
                button.y + 4 + font->ascent, "OK", 2);
  x.XFlush(d);
  return button;
}

void X11Backend::message_box(const char* title, const char* text) {
  const Xlib& x = *xlib_;
  Display* d = display_;
  const int screen = DefaultScreen(d);
  XFontStruct* font = x.XLoadQueryFont(d, "fixed");
  if (!font) return headless_backend().message_box(title, text);
  const std::vector<std::string> lines = lines_of(text);
  int text_width = 120;
  for (const std::string& line : lines)
    text_width = std::max(text_width, x.XTextWidth(font, line.c_str(), int(line.size())));
  const int line_height = font->ascent + font->descent + 2;
  const int width = text_width + 32;
  const int height = int(lines.size()) * line_height + line_height + 56;
  const Window w = x.XCreateSimpleWindow(d, RootWindow(d, screen), 100, 100, unsigned(width),
                                         unsigned(height), 1, BlackPixel(d, screen),
                                         WhitePixel(d, screen));
  x.XStoreName(d, w, title);
  // With this protocol set, the close box sends a ClientMessage instead of having the connection
  // cut.
  Atom close = x.XInternAtom(d, "WM_DELETE_WINDOW", False);
  x.XSetWMProtocols(d, w, &close, 1);
  // Selected before the window is mapped, or the first Expose could be missed; the close message
  // needs no mask.
  x.XSelectInput(d, w, ExposureMask | ButtonPressMask | KeyPressMask);
  GC gc = x.XCreateGC(d, w, 0, nullptr);
  x.XSetFont(d, gc, font->fid);
  x.XSetForeground(d, gc, BlackPixel(d, screen));
  x.XMapRaised(d, w);
  // Empty until the first Expose has drawn the button, so an earlier click cannot match.
  XRectangle button = {0, 0, 0, 0};
  for (bool done = false; !done;) {
    XEvent e;
    x.XNextEvent(d, &e);
    if (e.type == Expose && e.xexpose.count == 0) {
      button = draw_box(w, gc, font, lines, width, height);
    } else if (e.type == ButtonPress) {
      done = e.xbutton.x >= button.x && e.xbutton.x < button.x + button.width &&
             e.xbutton.y >= button.y && e.xbutton.y < button.y + button.height;
    } else if (e.type == KeyPress) {
      const KeySym key = x.XLookupKeysym(&e.xkey, 0);
      done = key == XK_Return || key == XK_KP_Enter || key == XK_Escape || key == XK_space;
    } else if (e.type == ClientMessage && Atom(e.xclient.data.l[0]) == close) {
      done = true;
    }
  }
  x.XFreeGC(d, gc);
  x.XDestroyWindow(d, w);
  x.XFreeFont(d, font);
  // No XNextEvent follows to send the queued requests, so without this the window could stay on
  // the screen.
  x.XFlush(d);
}

}  // namespace

Backend* open_display_backend(const char* library) {
  std::unique_ptr<Xlib> xlib = Xlib::open(library);
  if (!xlib) return nullptr;
  Display* display = xlib->XOpenDisplay(nullptr);
  if (!display) return nullptr;
  return new X11Backend(std::move(xlib), display);
}

// The static is set on the first call only, so a failed opening is remembered too and not tried
// again.
Backend* display_backend() {
  static Backend* backend = open_display_backend("libX11.so.6");
  return backend;
}

}  // namespace veltra::platform
