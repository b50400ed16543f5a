/*
 * Turns a requested font name into an installed face and keeps up to four opened fonts for reuse.
 * A create call first looks for a kept font of equal name, height and angle, and asks the platform
 * engine only on a miss. Either way that font becomes current, and its angle and leading steer
 * text_point. The face accessor dereferences the current font, so a create must have succeeded
 * before it.
 */
#include "drivers/window_fonts.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "data/standard_fonts.h"

namespace veltra {

namespace {

bool contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// The installed faces with the metrics of the common window faces.
std::string metric_family(const std::string& face) {
  // Whole-name tests suffice for Arial and Courier because window_face has already cut "Arial
  // Bold" to "Arial".
  if (face == "Arial" || contains(face, "Helvetica")) return "Liberation Sans";
  if (face == "Courier") return "Liberation Mono";
  if (contains(face, "Times")) return "Liberation Serif";
  return face;
}

}  // namespace

WindowFace window_face(const char* name) {
  const std::string given = name ? name : "";
  WindowFace f;
  f.recorded = contains(given, "Arial") ? "Arial" : contains(given, "Courier") ? "Courier" : given;
  f.family = metric_family(f.recorded);
  // Style comes from the given name, since the recorded one may have lost it.
  f.bold = contains(given, "Bold");
  f.italic = contains(given, "Italic");
  return f;
}

unsigned window_code_point(int code) { return unsigned(latin1_of(code)); }

bool WindowFontPath::create(const WindowFontOp& op) {
  const std::string name = op.name ? op.name : "";
  Made* slot = nullptr;
  for (Made& m : made_)
    if (m.font && m.name == name && m.cell_height == op.cell_height && m.angle == op.angle) slot = &m;
  if (!slot) {
    platform::FontEngine* engine = platform::font_engine();
    if (!engine) return false;
    WindowFace face = window_face(op.name);
    std::unique_ptr<platform::WindowFont> font(
        engine->open(face.family.c_str(), face.bold, face.italic, op.cell_height, op.angle));
    // No member has changed yet, so the previous font stays current on failure.
    if (!font) return false;
    slot = &made_[0];
    for (Made& m : made_)
      if (!m.font || m.last_use < slot->last_use) slot = &m;
    if (!slot->font) {
      for (Made& m : made_)
        if (!m.font) slot = &m;
    }
    slot->name = name;
    slot->cell_height = op.cell_height;
    slot->angle = op.angle;
    slot->face = std::move(face);
    // Replacing the pointer destroys the evicted font, so pointers to it from font() dangle.
    slot->font = std::move(font);
    // Codes 32 to 177 fill all 146 entries, in tenths: an advance of 7 is stored as 70.
    for (int code = 32; code <= 177; ++code)
      slot->widths[code - 32] =
          std::int16_t(int(slot->font->advance(window_code_point(code)) * 10));
  }
  slot->last_use = ++uses_;
  std::copy(std::begin(slot->widths), std::end(slot->widths), op.widths);
  current_ = slot;
  angle_ = op.angle;
  leading_ = slot->font->leading();
  return true;
}

void WindowFontPath::text_point(float x, float y, float scale, int* dx, int* dy) const {
  // The leading shift turns with the text: at angle 0, y 100, scale 1 and leading 3 give 97.
  const double a = angle_ * 3.1415927 / 180.0;
  *dx = int(0.5f + scale * x) - int(std::sin(a) * leading_);
  *dy = int(0.5f + scale * y) - int(std::cos(a) * leading_);
}

}  // namespace veltra
