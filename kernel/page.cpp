// Page formats, the page border and the screen-related routines.
#include <cstring>

#include "kernel/kernel.h"
#include "kernel/state.h"
#include "veltra.h"

using namespace veltra;

namespace {

// Lets the caller choose the page and the message-box protocol while the level is 0. Both entry
// points write the page state that the end-of-run protocol reads later.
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
  // The table holds landscape names only, so "da4p" is looked up as DA4L and ends as 2099 by 2969
  // under the name DA4P.
  if (portrait) key[3] = 'L';
  const PageFormat* format = nullptr;
  for (const PageFormat& f : kFormats)
    if (key == f.name) format = &f;
  // An unknown keyword leaves the current page untouched.
  if (!format) {
    warning_text(2, keyword);
    return;
  }
  PageState& p = g().page;
  p.width = portrait ? format->height : format->width;
  p.height = portrait ? format->width : format->height;
  std::memcpy(p.name, format->name, 5);
  if (portrait) p.name[3] = 'P';
}

void winini(void) {
  if (check_level(0, 0, "winini")) return;
  g().page.message_box_protocol = true;
}

}  // extern "C"
