// Page formats, the page border and the screen-related routines.
#include <cstring>

#include "draw/pen.h"
#include "drivers/driver.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "veltra.h"

using namespace veltra;

namespace {

struct PageFormat {
  const char* name;
  int width, height;  // landscape form
};

const PageFormat kFormats[] = {
    {"DA4L", 2969, 2099}, {"DA3L", 4199, 2969}, {"DA2L", 5939, 4199}, {"DA1L", 8399, 5939},
    {"HP4L", 2716, 1899}, {"HP3L", 3989, 2716}, {"HP2L", 5339, 3359}, {"HP1L", 7569, 5339},
    {"KY4L", 2869, 1999}, {"PS4L", 2799, 1949}};

}  // namespace

extern "C" {

void setpag(const char* keyword) {
  if (check_level(0, 0, "setpag")) return;
  if (!keyword) keyword = "";
  std::string key = upcased_key(keyword);
  const bool portrait = key.size() == 4 && key[3] == 'P';
  if (portrait) key[3] = 'L';
  const PageFormat* format = nullptr;
  for (const PageFormat& f : kFormats)
    if (key == f.name) format = &f;
  if (!format) {
    warning_text(2, keyword);
    return;
  }
  PageState& p = g.page;
  p.width = portrait ? format->height : format->width;
  p.height = portrait ? format->width : format->height;
  std::memcpy(p.name, format->name, 5);
  if (portrait) p.name[3] = 'P';
  if (!g.device.metafl_called) {
    g.device.code = 201;
    g.device.keyword = "GKSL";
  }
}

void pagera(void) {
  if (check_level(1, 3, "pagera")) return;
  const float w = float(g.page.width), h = float(g.page.height);
  pen_start(0, 0);
  pen_append(0, h);
  pen_append(w, h);
  pen_append(w, 0);
  pen_append(0, 0);
}

void erase(void) {
  if (check_level(1, 3, "erase")) return;
  pen_flush();
  if (g.device.driver) g.device.driver->erase();
}

void sendbf(void) {
  if (check_level(1, 3, "sendbf")) return;
  pen_flush();
  if (is_screen(g.device.code) && g.device.driver) g.device.driver->update();
}

void winupd(void) {
  if (check_level(0, 3, "winupd")) return;
  if (is_screen(g.device.code) && g.device.driver) g.device.driver->update();
}

void winini(void) {
  if (check_level(0, 0, "winini")) return;
  g.page.message_box_protocol = true;
}

}  // extern "C"
