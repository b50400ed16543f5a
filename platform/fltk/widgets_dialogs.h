// Modal boxes of the widget toolkit on FLTK.
#pragma once

namespace veltra::fltk {

// A Yes/No box; Return presses the default button, Escape and the close
// box answer No. True for Yes.
bool yes_no_box(const char* title, const char* text, bool yes_default);

}  // namespace veltra::fltk
