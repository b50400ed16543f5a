// The bitmap of the raster devices and the image files written from it
// and read into it.
#pragma once

namespace veltra {

// Bitmap allocation, all pixels 0; false when the memory is not there.
bool allocate_bitmap(int width, int height);
void free_bitmap();
bool pixel_inside(long long x, long long y);

// Drawing in the current pixel value; everything is clipped to the
// bitmap. Lines include both end points, rectangles both corners.
void draw_bitmap_line(int x1, int y1, int x2, int y2);
void fill_bitmap_rect(int x1, int y1, int x2, int y2, unsigned char value);
void fill_bitmap_triangle(const float* x, const float* y);

// Image files of the bitmap under the exact name given. Each reports its
// own failures as warnings and returns whether the file was written.
bool write_png_file(const char* name);
bool write_tiff_file(const char* name);
bool write_ppm_file(const char* name);
bool write_own_image_file(const char* name);
// Reads an own-format image into the bitmap: 0 when done, else the
// bitmap is unchanged and a warning was given.
int read_own_image_file(const char* name);

// Scratch memory of the image routines, bounded by scratch_limit; the
// caller frees it with std::free.
void* image_scratch(size_t bytes);

}  // namespace veltra
