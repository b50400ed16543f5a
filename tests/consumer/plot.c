/* Draws one line on an A4 page into veltra.pdf. */
#include <veltra.h>

int main(void) {
  metafl("pdf");
  setpag("da4l");
  velini();
  line(100, 100, 2800, 1900);
  velfin();
  return getlev();
}
