// The window fonts of the screen devices and the Windows metafile: the
// face a font name asks for, the font opened through the font module,
// its width table and where its characters go.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "drivers/driver.h"
#include "platform/font_backend.h"

namespace veltra {

// What a font name asks for: the face the metafile records ("Arial" for
// any name with "Arial", "Courier" for one with "Courier", else the name
// as given), the installed family that has its metrics, and the style.
struct WindowFace {
  std::string recorded;
  std::string family;
  bool bold, italic;
};
WindowFace window_face(const char* name);

class WindowFontPath {
 public:
  // Opens the font and fills op.widths; false (and nothing changes) when
  // it cannot be opened.
  bool create(const WindowFontOp& op);
  platform::WindowFont* font() const { return current_ ? current_->font.get() : nullptr; }
  // The device point where a character whose cell's upper left corner is
  // at plot (x, y) is written: scaled, then moved up by the leading.
  void text_point(float x, float y, float scale, int* dx, int* dy) const;
  int angle() const { return angle_; }
  const WindowFace& face() const { return current_->face; }

 private:
  // Texts switch between a few sizes and angles (axis labels turned and
  // back), so the last fonts made are kept with their widths.
  struct Made {
    std::string name;
    int cell_height = 0, angle = 0;
    WindowFace face;
    std::unique_ptr<platform::WindowFont> font;
    std::int16_t widths[146] = {};
    unsigned last_use = 0;
  };
  static constexpr int kKept = 4;
  Made made_[kKept];
  Made* current_ = nullptr;
  unsigned uses_ = 0;
  int angle_ = 0;
  int leading_ = 0;
};

// The code point of one of the library's character codes (its accented
// letters 127 to 177 are the Latin-1 letters).
unsigned window_code_point(int code);

}  // namespace veltra
