// The page border and the routines that hand the page to the device:
// erasing it, and showing what is drawn so far on a screen.
#include "draw/pen.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "veltra.h"

using namespace veltra;

extern "C" {

void pagera(void) {
  if (check_level(1, 3, "pagera")) return;
  const float w = float(g().page.width), h = float(g().page.height);
  pen_start(0, 0);
  pen_append(0, h);
  pen_append(w, h);
  pen_append(w, 0);
  pen_append(0, 0);
}

void erase(void) {
  if (check_level(1, 3, "erase")) return;
  device_erase();
}

void sendbf(void) {
  if (check_level(1, 3, "sendbf")) return;
  pen_flush();
  device_update();
}

void winupd(void) {
  if (check_level(0, 3, "winupd")) return;
  device_update();
}

}  // extern "C"
