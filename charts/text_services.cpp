// Stand-ins for the text services until the text subsystem provides them;
// weak, so the real definitions take over as soon as they are linked.
#include "charts/text_services.h"

#include <cstdio>
#include <cstring>

namespace veltra {

__attribute__((weak)) void draw_text(const char*, int, int, int, int) {}
__attribute__((weak)) int text_width(const char* text) { return int(std::strlen(text)) * 30; }
__attribute__((weak)) void text_extent(const char* text, int* above, int* below, int* length) {
  *above = 36, *below = 0, *length = text_width(text);
}
__attribute__((weak)) int format_number(float x, int ndig, char* buffer, int size) {
  return std::snprintf(buffer, size_t(size), "%.*f", ndig < 0 ? 0 : ndig, double(x));
}
__attribute__((weak)) int format_number_exp(float x, int ndig, char* buffer, int size, char) {
  return std::snprintf(buffer, size_t(size), "%.*e", ndig < 0 ? 0 : ndig, double(x));
}
__attribute__((weak)) int draw_frame_rect(int, int, int, int, int n, float) { return n; }
__attribute__((weak)) bool exponent_mode() { return false; }
__attribute__((weak)) void set_exponent_mode(bool) {}

}  // namespace veltra
