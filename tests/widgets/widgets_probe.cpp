// Dialogs in real windows for tests/widgets/widgets_windows.sh, which
// drives them with xdotool. The probe prints where the layout put every
// widget ("rect ID KIND X Y W H", client coordinates below the menu bar)
// and each window ("window ID XID TOP", TOP = height of its menu bar),
// then what the callbacks and queries see, one line each, flushed.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "veltra.h"
#include "widgets/toolkit.h"

namespace {

using veltra::widgets::toolkit;

// Flushing after the line matters when stdout is a pipe: the reader must see "ready" while the
// probe waits in a dialog. Values go straight to printf, so a std::string has to be passed as
// c_str().
void say(const char* format, auto... values) {
  std::printf(format, values...);
  std::printf("\n");
  std::fflush(stdout);
}

// Shows the dialog of the current level and prints its layout.
void show_and_print() {
  // The dialog is realised first; only then are the rectangles and the window's id there to be
  // printed.
  reawgt();
  auto& t = toolkit();
  const int main = t.main_of_depth[t.depth];
  // Starts at the main widget of the current level, so a nested dialog prints its own widgets
  // without those of the enclosing one. Table indices count from 0, widget ids from 1, hence i +
  // 1.
  for (int i = main; i < int(t.records.size()); ++i) {
    const auto& r = t.records[i];
    say("rect %d %d %d %d %d %d", i + 1, r.kind, r.rect.x, r.rect.y, r.rect.w, r.rect.h);
  }
  say("window %d %d %d", main + 1, gwgxid(main + 1), 20);
  // Comes last, so a reader that waits for it already has the rectangles. The depth tells an inner
  // dialog from the outer one.
  say("ready %d", t.depth);
}

// "Surface Plot" stands here twice, so an entry is identified by its position and not by its text.
const char* kExamples =
    "Demo of CURVE|Symbols|Logarithmic Axes|Interpolation Methods|Line Styles|Legend|"
    "Shading Patterns (AREAF)|Vectors|Shading Patterns (PIEGRF)|Surface Plot|Surface Plot|"
    "Parametric Function Plot|Map Plot|World Coastlines|Elliptical Proj.|Azimuthal Proj.|"
    "Conical Proj.|Bar Graphs|Pie Charts|Contours|Shaded Contours|Instruction Alphabet|"
    "3-D Colour Plot|Shaded World|Colour Tables";
// The first four characters of an item are the device keyword, padded with a blank where it is
// shorter, as in "CGM "; on_plot cuts it out by position.
const char* kDevices =
    "CONS   (X Window Screen)|XWIN   (Small Window)|GKSL   (GKSVEL Metafile)|"
    "CGM    (CGM Metafile)|HPGL   (HPGL Plotfile)|POST   (PostScript File)|"
    "PSCL   (Coloured PostScript File)|PDF    (PDF File)|KYOC   (Prescribe File)|"
    "WMF    (Windows Metafile)|JAVA   (Java Applet File)|TIFF   (TIFF File)|PNG    (PNG File)|"
    "PPM    (PPM File)|IMAG   (Image File)";

// Callbacks receive just the id of their own widget, so the ids of the lists they query are kept
// at file level.
int examples, devices, plot;

void on_plot(int id) {
  char keyword[5];
  // strncpy writes no terminator when it copies the full 4 characters, so the next line adds it.
  std::strncpy(keyword, itmstr(kDevices, gwglis(devices)), 4);
  keyword[4] = '\0';
  // The first value is 1 if the callback got the button's own id. The quotes make the trailing
  // blank of a short keyword visible.
  say("plot %d example=%d device=%d keyword='%s'", id == plot, gwglis(examples), gwglis(devices),
      keyword);
}

int browser() {
  set_dialog_title("VELTRA Examples");
  set_dialog_help("C Demo program for the graphics library VELTRA.|Widget test|Nowhere");
  // Width, list type and menu entries are set before wgini and the widgets that use them.
  swgwth(30);
  swgtyp("SCROLL", "LIST");
  swgpop("NOOK");
  const int main = wgini("hori");
  const int left = wgbas(main, "vert"), right = wgbas(main, "vert");
  wglab(left, "Example:");
  examples = wglis(left, kExamples, 1);
  wglab(right, "Device:");
  devices = wglis(right, kDevices, 1);
  plot = wgpbut(right, "Plot");
  swgcb(plot, on_plot);
  wgquit(left);
  show_and_print();
  // Runs the dialog until the user ends it; on_plot is called from in here.
  wgfin();
  say("wgfin returned");
  return 0;
}

int text_field, labelled, check, box, scale, drop;

// One routine serves four widgets and tells them apart by id. A press in the box arrives with the
// id of the button, box to box + 2, while the choice is asked for with the id of the box itself.
void on_value(int id) {
  if (id == check) say("check %d", gwgbut(check));
  if (id >= box && id < box + 3) say("box %d %d", id, gwgbox(box));
  if (id == scale) say("scale %.1f", gwgscl(scale));
  if (id == drop) say("drop %d", gwglis(drop));
}

void on_data(int id, void* data) { say("data %d %s", id, static_cast<const char*>(data)); }

int controls(const std::string& file) {
  set_dialog_title("Controls");
  const int main = wgini("vert");
  text_field = wgtxt(main, "start");
  labelled = wgltxt(main, "Name:", "", 60);
  check = wgbut(main, "Check me", 0);
  box = wgbox(main, "first|second|third", 1);
  scale = wgscl(main, "Level", 0, 10, 5, 1);
  drop = wgdlis(main, "red|green|blue", 1);
  const int button = wgpbut(main, "With data");
  static const char tag[] = "tag";
  // The pointer comes back unchanged as the second argument of on_data, which only reads it; the
  // cast is needed because the parameter is not const.
  swgcb_data(button, on_data, const_cast<char*>(tag));
  for (int id : {check, box, scale, drop}) swgcb(id, on_value);
  wgok(main);
  const int file_field = wgfil(main, "Open data", file.c_str(), "*.dat");
  show_and_print();
  wgfin();
  // Room for the 132 characters a text can have and the terminator. The queries still work after
  // wgfin, when the window is gone.
  char text[133];
  gwgfil(file_field, text);
  say("file '%s'", text);
  gwgtxt(text_field, text);
  // The length is printed as well, so trailing blanks or a cut text show up.
  say("text '%s' %d", text, int(std::strlen(text)));
  gwgtxt(labelled, text);
  say("labelled '%s'", text);
  say("values check=%d box=%d drop=%d", gwgbut(check), gwgbox(box), gwglis(drop));
  return 0;
}

int inner_list;

// Runs inside the callback of the outer dialog. The wgfin here has its own event loop and returns
// when the inner dialog ends; then the outer loop goes on.
void open_inner(int) {
  // Must come before wgini, so the inner layout is computed with the new character size.
  swgfnt("Courier Bold", 18);  // the inner dialog in another font
  const int inner = wgini("vert");
  wglab(inner, "Inner dialog");
  inner_list = wglis(inner, "alpha|beta|gamma", 1);
  wgok(inner);
  show_and_print();
  wgfin();
  say("inner returned %d", gwglis(inner_list));
}

int nested() {
  set_dialog_title("Outer");
  const int main = wgini("vert");
  const int open = wgpbut(main, "Open inner");
  const int list = wglis(main, "one|two|three", 1);
  swgcb(open, open_inner);
  show_and_print();
  wgfin();
  // Shows that the outer list still answers with its own choice after an inner dialog has come and
  // gone.
  say("outer returned %d", gwglis(list));
  return 0;
}

// The ready-made dialogs block until they are answered, so a "ready" line goes out before each
// call and the result after it.
int dialogs(const std::string& file) {
  set_dialog_title("Dialog test");
  say("ready msg");
  dwgmsg("A message|on two lines");
  say("msg done");
  say("ready but");
  say("but %d", dwgbut("Really go on?", 0));
  say("ready lis");
  say("lis %d", dwglis("Choose one|of these", "alpha|beta|gamma|delta", 1));
  say("ready txt");
  say("txt '%s'", dwgtxt("Your name:", "default"));
  say("ready fil");
  say("fil '%s'", dwgfil("Open a file", file.c_str(), "*.dat"));
  // Puts another name into the same directory: "/tmp/a.dat" gives "/tmp/other.dat". Without a
  // slash rfind returns npos, npos + 1 is 0, and the name stands alone.
  const std::string other = file.substr(0, file.rfind('/') + 1) + "other.dat";
  say("ready cancel");
  // A different start name, so the result cannot be mistaken for the file chosen before.
  say("cancel '%s'", dwgfil("Open a file", other.c_str(), "*.dat"));
  return 0;
}

void on_screen_plot(int) {
  metafl("xwin");
  setpag("da4l");
  velini();
  say("plot waits");
  velfin();  // waits for the right button in the plot window
  say("plot returned");
}

void on_release(int) {
  say("release pressed");
  // Ends the wait of velfin in on_screen_plot, which is still on the call stack when this button
  // is pressed.
  send_mouse_click();
}

// A screen plot from a callback waits for its click while the dialog
// still answers: the second button ends the wait with send_mouse_click.
int release() {
  set_dialog_title("Release");
  set_window_position(560, 500);
  const int main = wgini("vert");
  const int plot_button = wgpbut(main, "Screen plot");
  const int release_button = wgpbut(main, "Release");
  swgcb(plot_button, on_screen_plot);
  swgcb(release_button, on_release);
  wgok(main);
  show_and_print();
  wgfin();
  say("wgfin returned");
  return 0;
}

int area;

// A plot of the screen device drawn into the draw widget: an axis system
// and a curve, and velfin returns without a click.
void on_draw(int) {
  // Attaches the draw widget before the plot is opened, so that the screen device finds it at
  // velini.
  plotwg(area);
  metafl("xwin");
  setpag("da4l");
  velini();
  // 101 points in steps of 3.6 degrees cover 0 to 360 exactly; sin wants radians. The axes below
  // have the same limits.
  static float x[101], y[101];
  for (int i = 0; i <= 100; ++i) {
    x[i] = 3.6f * float(i);
    y[i] = std::sin(x[i] * 3.14159265f / 180.0f);
  }
  graf(0, 360, 0, 90, -1, 1, -1, 0.5f);
  color("red");
  curve(x, y, 101);
  velfin();
  say("plot returned");
}

int draw() {
  set_dialog_title("Draw widget");
  set_window_position(100, 80);
  swgwth(40);
  swgdrw(0.7f);
  const int main = wgini("vert");
  area = wgdraw(main);
  const int plot_button = wgpbut(main, "Plot");
  swgcb(plot_button, on_draw);
  wgok(main);
  show_and_print();
  wgfin();
  say("wgfin returned");
  return 0;
}

int whole_run;

// A whole plot run into a PDF file, from a push button's callback.
void on_whole_run(int) {
  say("callback at level %d", getlev());
  metafl("pdf");
  setpag("da4l");
  setfil("callback.pdf");
  velini();
  line(100, 100, 2800, 2000);
  velfin();
  say("callback done");
}

// A press queued on an open dialog's button while a screen plot opens its
// window: the callback runs in wgfin's loop, not inside velini.
int deferred() {
  set_dialog_title("Deferred");
  const int main = wgini("vert");
  whole_run = wgpbut(main, "Whole run");
  swgcb(whole_run, on_whole_run);
  wgok(main);
  show_and_print();
  swgbut(whole_run, 1);
  metafl("cons");
  setpag("da4l");
  velini();
  say("velini returned at level %d", getlev());
  line(100, 100, 2800, 2000);
  say("plot waits");
  velfin();
  say("plot returned");
  wgfin();
  say("wgfin returned");
  return 0;
}

// A dialog font of a height no font has: refused with the toolkit's
// message, and the dialog after it is laid out in the standard font, as
// the one before it.
int big_font() {
  set_dialog_title("Big font");
  for (int height : {0, 100000}) {
    if (height) {
      swgfnt("Helvetica", height);
      say("swgfnt returned");
    }
    const int main = wgini("vert");
    wglab(main, "Standard font");
    wgok(main);
    show_and_print();
    wgfin();
    say("wgfin returned");
  }
  return 0;
}

// The display goes away while the probe waits in `how` (wgfin, dwgmsg or
// a screen plot's velfin). The wait ends, later dialogs and screen plots
// show nothing and return, and a PDF file is written.
int lost(const std::string& how) {
  set_dialog_title("Lost");
  if (how == "wgfin") {
    const int main = wgini("vert");
    wglab(main, "Waiting");
    wgok(main);
    show_and_print();
    wgfin();
  } else if (how == "dwgmsg") {
    say("ready");
    dwgmsg("Waiting");
  } else {
    metafl("cons");
    setpag("da4l");
    velini();
    say("ready");
    velfin();
  }
  say("wait returned");
  dwgmsg("After the display");
  const int main = wgini("vert");
  wglab(main, "Later");
  wgfin();
  say("later dialog returned");
  metafl("xwin");
  setpag("da4l");
  velini();
  line(100, 100, 2800, 2000);
  velfin();
  say("later plot returned");
  metafl("pdf");
  setpag("da4l");
  setfil("after.pdf");
  velini();
  line(100, 100, 2800, 2000);
  velfin();
  say("done");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string scenario = argc > 1 ? argv[1] : "";
  if (scenario == "browser") return browser();
  if (scenario == "controls" && argc > 2) return controls(argv[2]);
  if (scenario == "nested") return nested();
  if (scenario == "dialogs" && argc > 2) return dialogs(argv[2]);
  if (scenario == "release") return release();
  if (scenario == "draw") return draw();
  if (scenario == "deferred") return deferred();
  if (scenario == "big_font") return big_font();
  if (scenario == "lost" && argc > 2) return lost(argv[2]);
  std::fprintf(stderr, "usage: widgets_probe browser|nested|release|draw|deferred|big_font|controls FILE|"
                       "dialogs FILE|lost wgfin|dwgmsg|velfin\n");
  return 2;
}
