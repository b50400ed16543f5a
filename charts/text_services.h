// The text services the charts use: drawing a text at a temporary height
// and angle, measuring it, formatting numbers, frames, exponent mode.
#pragma once

namespace veltra {

void draw_text(const char* text, int nx, int ny, int angle, int height);
int text_width(const char* text);
void text_extent(const char* text, int* above, int* below, int* length);
int format_number(float x, int ndig, char* buffer, int size);
int format_number_exp(float x, int ndig, char* buffer, int size, char form);
int draw_frame_rect(int nx, int ny, int width, int height, int n, float angle);
bool exponent_mode();
void set_exponent_mode(bool on);

}  // namespace veltra
