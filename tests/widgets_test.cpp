// The widget toolkit without a display: the layout the table holds, the
// menu bar, scripted user actions, callbacks, nesting and the messages of
// bad calls. The headless backend reports 8 x 16 pixel characters on a
// 1280 x 1024 screen, frames of 4 and a caption of 20 pixels.
#include <cmath>
#include <cstring>
#include <string>

#include "fixture.h"
#include "platform/platform.h"
#include "widgets/headless.h"
#include "widgets/toolkit.h"

namespace veltra::test {
namespace {

namespace script = widgets::script;
using widgets::Rect;

// Runs the widget toolkit against a headless backend and compares the layout table, the recorded
// windows and the messages with worked numbers. A test sets options, opens a dialog with wgini,
// adds widgets by parent id and queues user actions through script; wgfin then plays the queue, so
// checks that need the open dialog are queued too, with script::call. The toolkit's table and the
// script queue are shared state outside the fixture, which is why the script is cleared both
// before and after a test. Layout and values can still be read from the table after wgfin.
class WidgetTest : public VeltraTest {
 protected:
  void SetUp() override {
    VeltraTest::SetUp();
    // The backend has to be in place before the test body makes its first toolkit call, because
    // sizes and windows come from it.
    widgets::use_headless_backend();
    script::clear();
  }
  void TearDown() override {
    script::clear();
    VeltraTest::TearDown();
  }
  // Widget ids start at 1 and records at 0, hence the shift. An id outside the table makes at()
  // throw, which fails the test instead of reading stray memory.
  static Rect rect(int id) { return widgets::toolkit().records.at(id - 1).rect; }
  static std::string message() { return script::last_message(); }
  // Runs a routine with its message boxes kept off the test's output.
  template <class F>
  static auto quietly(F f) {
    // GoogleTest allows one stdout capture at a time, so a routine passed to quietly must not
    // capture output itself, nor call quietly again.
    testing::internal::CaptureStdout();
    // A void result cannot be stored, so it gets its own branch; otherwise the result is held
    // until the capture has ended and is then returned by value.
    if constexpr (std::is_void_v<decltype(f())>) {
      f();
      testing::internal::GetCapturedStdout();
    } else {
      auto r = f();
      testing::internal::GetCapturedStdout();
      return r;
    }
  }
};

// The checks are EXPECTs, so one wrong edge does not hide the others. A failure is reported at
// these lines, and a loop calling this needs a SCOPED_TRACE to show which pass it was.
void expect_rect(const Rect& r, int x, int y, int w, int h) {
  EXPECT_EQ(r.x, x);
  EXPECT_EQ(r.y, y);
  EXPECT_EQ(r.w, w);
  EXPECT_EQ(r.h, h);
}

// The example browser: two columns of 30 character widths, lists of nine
// character heights with scroll bars, no OK entry.
TEST_F(WidgetTest, ExampleBrowserLayout) {
  // The title, width, list type and menu entries are set before wgini because the dialog takes
  // them up as it and its widgets are created.
  set_dialog_title("VELTRA Examples");
  swgwth(30);
  // These keywords are in upper case while other tests pass lower case: both spellings must select
  // the same option. With it, even a list of two or three items gets a scroll bar and the full
  // nine rows.
  swgtyp("SCROLL", "LIST");
  swgpop("NOOK");
  const int main = wgini("hori");
  // In a "hori" main window the two "vert" bases become columns: the second starts at 16 + 240 +
  // 32 = 288, and each stacks its own children from y = 8.
  const int left = wgbas(main, "vert"), right = wgbas(main, "vert");
  const int example_label = wglab(left, "Example:");
  const int examples = wglis(left, "Demo of CURVE|Symbols|Logarithmic Axes", 1);
  const int device_label = wglab(right, "Device:");
  const int devices = wglis(right, "CONS   (X Window Screen)|XWIN   (Small Window)", 1);
  const int plot = wgpbut(right, "Plot");
  const int quit = wgquit(left);
  // With no actions queued the loop ends by itself, so a pure layout test needs no scripted close.
  wgfin();
  // W = 240, hs = 32, vs = 8, ch = 16.
  expect_rect(rect(left), 16, 8, 240, 0);
  expect_rect(rect(right), 16 + 240 + 32, 8, 240, 0);
  expect_rect(rect(example_label), 16, 8, 240, 16);
  expect_rect(rect(examples), 16, 8 + 16 + 8, 240, 9 * 16);
  expect_rect(rect(device_label), 288, 8, 240, 16);
  expect_rect(rect(devices), 288, 32, 240, 144);
  expect_rect(rect(plot), 288, 32 + 144 + 8, 240, 24);
  expect_rect(rect(quit), 16, 184, 240, 24);
  ASSERT_TRUE(script::control(examples)->scrolls);
  // Extent 528 x 208; plus hs/2 and the frames, vs, two captions and frames.
  const auto& spec = script::window(main)->spec;
  EXPECT_EQ(spec.width, 528 + 16 + 8);
  EXPECT_EQ(spec.height, 208 + 8 + 40 + 8);
  EXPECT_EQ(spec.title, "VELTRA Examples");
  EXPECT_EQ(script::window(main)->menu,
            (std::vector<std::string>{"&Exit/&Quit=900", "&Help=999"}));
}

struct VertCase {
  // A positive setting counts characters, 20 * 8 = 160 pixels; a negative one is a percentage of
  // the screen width, 20 % of 1280 = 256.
  int width_setting;
  int W;
};

TEST_F(WidgetTest, VertDialogWithDefaultAndScreenPercentWidth) {
  for (VertCase c : {VertCase{20, 160}, VertCase{-20, 256}}) {
    SCOPED_TRACE(c.width_setting);
    // Set before wgini in each pass, so that the second dialog is laid out with its own width and
    // not with that of the first.
    swgwth(c.width_setting);
    const int main = wgini("vert");
    const int label = wglab(main, "Name:");
    const int text = wgtxt(main, "x");
    const int check = wgbut(main, "Check", 1);
    wgfin();
    expect_rect(rect(label), 16, 8, c.W, 16);
    expect_rect(rect(text), 16, 32, c.W, 24);
    expect_rect(rect(check), 16, 64, c.W, 16);
    EXPECT_EQ(script::window(main)->spec.width, 16 + c.W + 16 + 8);
    // The 80 is the lower edge of the check box: the text field ends at 32 + 24 = 56, the gap of 8
    // puts the box at 64, and it is 16 high.
    EXPECT_EQ(script::window(main)->spec.height, 80 + 8 + 40 + 8);
  }
}

TEST_F(WidgetTest, HoriDialogPlacesChildrenSideBySide) {
  const int main = wgini("hori");
  const int a = wglab(main, "a");
  const int b = wgpbut(main, "b");
  wgfin();
  expect_rect(rect(a), 16, 8, 160, 16);
  expect_rect(rect(b), 16 + 160 + 32, 8, 160, 24);
  // The 208 is the left edge of the second child, 16 + 160 + 32.
  EXPECT_EQ(script::window(main)->spec.width, 208 + 160 + 16 + 8);
  // Side by side, the tallest child sets the height: the button ends at 8 + 24 = 32, the label
  // already at 24.
  EXPECT_EQ(script::window(main)->spec.height, 32 + 8 + 48);
}

TEST_F(WidgetTest, MarginsSurroundEveryChild) {
  // Margins are added outside the widget: left and top shift it, right and bottom only enlarge the
  // room it takes. Its own size stays 160 x 16.
  swgmrg(5, "left");
  swgmrg(3, "top");
  swgmrg(7, "right");
  swgmrg(2, "bottom");
  const int main = wgini("vert");
  const int a = wglab(main, "a");
  const int b = wglab(main, "b");
  wgfin();
  expect_rect(rect(a), 16 + 5, 8 + 3, 160, 16);
  // One step down is label 16, gap 8, top margin 3 and bottom margin 2, together 29; with the top
  // margin of the second label it lands at 8 + 29 + 3 = 40.
  expect_rect(rect(b), 21, 8 + (16 + 8 + 3 + 2) + 3, 160, 16);
  // Extent: right edge 181 + 7, bottom 56 + 2.
  EXPECT_EQ(script::window(main)->spec.width, 188 + 16 + 8);
  EXPECT_EQ(script::window(main)->spec.height, 58 + 8 + 48);
  // wgfin clears the margins again.
  wgini("vert");
  // The parent is given as 1 because ids restart once the outermost dialog has closed, so the new
  // main window is widget 1.
  const int c = wglab(1, "c");
  expect_rect(rect(c), 16, 8, 160, 16);
}

TEST_F(WidgetTest, FormGeometryIsExplicit) {
  const int main = wgini("form");
  // Called after wgini, the geometry goes to the next widget created and not to the main window.
  // Each widget of a form therefore gets its own call just before it.
  set_window_geometry(10, 20, 100, 30);
  const int a = wglab(main, "a");
  set_window_geometry(200, 40, 50, 24);
  const int base = wgbas(main, "form");
  set_window_geometry(5, 6, 40, 20);
  // Positions in a nested form count from the base: 200 + 5 = 205 and 40 + 6 = 46.
  const int inner = wgpbut(base, "in");
  wgfin();
  expect_rect(rect(a), 10, 20, 100, 30);
  expect_rect(rect(base), 200, 40, 50, 24);
  expect_rect(rect(inner), 205, 46, 40, 20);
  // The main window itself got no explicit size: it takes the extent.
  EXPECT_EQ(script::window(main)->spec.width, 245 + 16 + 8);
}

TEST_F(WidgetTest, ExplicitMainSizeAndCentring) {
  swgopt("center", "posi");
  // Given before wgini, the size belongs to the main window and is taken as it is, with no frames
  // or captions added; the centring below works from these same numbers, giving 490 and 412.
  set_window_size(300, 200);
  const int main = wgini("vert");
  wglab(main, "a");
  wgfin();
  const auto& spec = script::window(main)->spec;
  EXPECT_EQ(spec.width, 300);
  EXPECT_EQ(spec.height, 200);
  EXPECT_EQ(spec.x, (1280 - 300) / 2);
  EXPECT_EQ(spec.y, (1024 - 200) / 2);
}

TEST_F(WidgetTest, BaseAfterBaseAndWidgetAfterBaseNeverOverlap) {
  const int main = wgini("vert");
  // This base stays open for children while later widgets go to the main window, so the main
  // window has to carry on below the base's contents, not below its recorded height.
  const int top = wgbas(main, "vert");
  wglab(top, "1");
  wglab(top, "2");
  const int after = wglab(main, "after");
  const int row = wgbas(main, "hori");
  const int in_row = wglab(row, "r");
  const int last = wglab(main, "last");
  wgfin();
  // The first base holds two labels (8..56); what follows starts vs below.
  EXPECT_EQ(rect(after).y, 8 + 16 + 8 + 16 + 8);
  // A step of 24 is one label of 16 plus the gap of 8. The "hori" base holds one label, so it
  // moves what follows by one step as well.
  EXPECT_EQ(rect(in_row).y, rect(after).y + 24);
  EXPECT_EQ(rect(last).y, rect(in_row).y + 24);
}

TEST_F(WidgetTest, ListHeightsAndScrolling) {
  struct Case {
    const char* type;
    int items;
    bool scrolls;
    int height;
  };
  // An automatic list shows its items plus one row while it has up to 8 of them: 8 give 9 rows
  // without a bar. From 9 items on it stays at 9 rows and scrolls. "noscroll" keeps growing, 20
  // items giving 21 rows.
  const Case cases[] = {{"auto", 8, false, 9 * 16}, {"auto", 9, true, 9 * 16},
                        {"auto", 3, false, 4 * 16}, {"noscroll", 20, false, 21 * 16},
                        {"scroll", 2, true, 9 * 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.items));
    swgtyp(c.type, "list");
    std::string items = "i1";
    for (int k = 2; k <= c.items; ++k) items += "|i" + std::to_string(k);
    const int main = wgini("vert");
    const int list = wglis(main, items.c_str(), 1);
    // The size is fixed when the list is created, so it can be checked before wgfin.
    EXPECT_EQ(rect(list).h, c.height);
    EXPECT_EQ(script::control(list)->scrolls, c.scrolls);
    EXPECT_EQ(int(script::control(list)->items.size()), c.items);
    wgfin();
  }
}

TEST_F(WidgetTest, MenuBarForEveryCombinationOfFlags) {
  for (int flags = 0; flags < 8; ++flags) {
    // The three bits stand for the entries, so the passes 0 to 7 cover all combinations; 5, for
    // example, is OK and Help without Quit.
    const bool ok = flags & 1, quit = flags & 2, help = flags & 4;
    SCOPED_TRACE(flags);
    // Every pass sets all three options one way or the other, so nothing depends on what the pass
    // before left behind.
    swgpop(ok ? "ok" : "nook");
    swgpop(quit ? "quit" : "noquit");
    swgpop(help ? "help" : "nohelp");
    const int main = wgini("vert");
    std::vector<std::string> expected;
    if (ok) expected.push_back("&Exit/&OK=901");
    if (quit) expected.push_back("&Exit/&Quit=900");
    if (help) expected.push_back("&Help=999");
    // The comparison includes the order: OK before Quit within the Exit menu, and Help last.
    EXPECT_EQ(script::window(main)->menu, expected);
    wgfin();
  }
}

TEST_F(WidgetTest, FileMenuEntriesAndPopups) {
  // With the three standard entries off, the bar holds nothing but what this test adds.
  swgpop("nohelp");
  swgpop("nook");
  swgpop("noquit");
  const int main = wgini("vert");
  const int f1 = wgfil(main, "Open data", "a.dat", "*.dat");
  const int f2 = wgfil(main, "Open grid", "b.grd", "*.grd");
  const int pop = wgpop(main, "Tools");
  const int entry = wgapp(pop, "Redraw");
  // Command numbers are built from the record index, id - 1: file entries count from 2000 and
  // popup entries from 1000. Changing an offset breaks the way back from a chosen entry to its
  // widget.
  EXPECT_EQ(script::window(main)->menu,
            (std::vector<std::string>{"File/Open data=" + std::to_string(2000 + f1 - 1),
                                      "File/Open grid=" + std::to_string(2000 + f2 - 1),
                                      "Tools/Redraw=" + std::to_string(1000 + entry - 1)}));
  // A lambda handed over as a plain function pointer cannot capture, so what it writes has to be
  // static.
  static int fired;
  fired = 0;
  swgcb(entry, [](int id) { fired = id; });
  // The answer is queued before the menu entry that opens the file selection, so it is there when
  // the selection asks for it.
  script::answer_file("/tmp/chosen.dat");
  script::menu(2000 + f1 - 1);
  script::menu(1000 + entry - 1);
  wgfin();
  // A text result needs 133 bytes: up to 132 characters and the terminating zero.
  char text[133];
  gwgfil(f1, text);
  EXPECT_STREQ(text, "/tmp/chosen.dat");
  // Nobody chose a file for the second entry, so it still returns the name it was created with.
  gwgfil(f2, text);
  EXPECT_STREQ(text, "b.grd");
  EXPECT_EQ(fired, entry);
}

// A user picks list items, types text, ticks a box and a radio button;
// the values are there while the dialog runs and after it closed.
TEST_F(WidgetTest, ScriptedActionsReachTheQueries) {
  const int main = wgini("vert");
  const int list = wglis(main, "a|b|c|d", 1);
  const int drop = wgdlis(main, "x|y|z", 2);
  const int text = wgtxt(main, "start");
  const int labelled = wgltxt(main, "Name:", "n", 50);
  const int check = wgbut(main, "Check", 0);
  const int box = wgbox(main, "r1|r2|r3", 1);
  script::select(list, 3);
  script::select(drop, 1);
  script::type(text, "typed text");
  script::type(labelled, "labelled");
  script::press(check);
  // The buttons of a box have consecutive ids starting with the id of the box, so box + 2 is the
  // third button and gwgbox reports 3.
  script::press(box + 2);
  std::string seen_while_open;
  // Queued behind the typing, this runs inside wgfin once the text has been entered. Capturing by
  // reference works because wgfin returns before the locals go away.
  script::call([&] {
    char buffer[133];
    gwgtxt(text, buffer);
    seen_while_open = buffer;
  });
  wgfin();
  EXPECT_EQ(seen_while_open, "typed text");
  // These values come from the toolkit's table, not from the controls, and so outlive the window.
  EXPECT_EQ(gwglis(list), 3);
  EXPECT_EQ(gwglis(drop), 1);
  EXPECT_EQ(gwgbut(check), 1);
  EXPECT_EQ(gwgbox(box), 3);
  EXPECT_EQ(script::control_value(box), -1);  // the controls went with the window
  char buffer[133];
  gwgtxt(text, buffer);
  EXPECT_STREQ(buffer, "typed text");
  gwgtxt(labelled, buffer);
  EXPECT_STREQ(buffer, "labelled");
}

TEST_F(WidgetTest, LabelledTextFieldTakesTheRightPart) {
  const int main = wgini("vert");
  const int field = wgltxt(main, "Name:", "", 50);
  // wgltxt creates two widgets and returns the id of the field; its label is the one before. At 50
  // percent of a width of 160, each takes 80 pixels.
  expect_rect(rect(field - 1), 16, 8, 160, 24);
  expect_rect(rect(field), 16 + 80, 8, 80, 24);
  wgfin();
}

// Shared by the callbacks of the next test, which capture nothing and so need somewhere static to
// leave what they received.
int last_id, last_value;
void* last_data;

TEST_F(WidgetTest, CallbacksInBothArgumentModes) {
  const int main = wgini("vert");
  const int button = wgpbut(main, "one");
  const int list = wglis(main, "a|b", 1);
  const int box = wgbox(main, "p|q|r", 1);
  static int data = 42;
  swgcb(button, [](int id) { last_id = id; });
  // The routine queries its own list: the new selection has to be in the table before the callback
  // is called, or last_value would still be 1.
  swgcb_data(list, [](int id, void* d) { last_id = id, last_data = d, last_value = gwglis(id); },
             &data);
  swgcb(box, [](int id) { last_id = id, last_value = gwgbox(id); });
  last_id = 0;
  script::press(button);
  // The check is queued between the actions, because last_id is overwritten by the next one and
  // would be out of date after wgfin.
  script::call([&] { EXPECT_EQ(last_id, button); });
  script::select(list, 2);
  script::call([&] {
    EXPECT_EQ(last_id, list);
    EXPECT_EQ(last_data, &data);
    EXPECT_EQ(last_value, 2);
  });
  // Pressing the box's second button calls the box's routine with that
  // button's id; the box holds its position.
  script::press(box + 1);
  script::call([&] {
    EXPECT_EQ(last_id, box + 1);
    EXPECT_EQ(gwgbox(box), 2);
  });
  wgfin();

  // Mode 0: the routines receive the address of the id.
  set_callback_mode(0);
  const int m2 = wgini("vert");
  const int b2 = wgpbut(m2, "two");
  // The unary plus turns the lambda into a function pointer. The cast goes through void (*)()
  // because the two signatures differ, which compilers may warn about when the cast is direct.
  swgcb(b2, reinterpret_cast<VeltraCallback>(
                reinterpret_cast<void (*)()>(+[](int* id) { last_id = *id; })));
  const int l2 = wglis(m2, "a|b|c", 1);
  swgcb_data(l2,
             reinterpret_cast<VeltraDataCallback>(reinterpret_cast<void (*)()>(
                 +[](int* id, void* d) { last_id = *id, last_data = d; })),
             nullptr);
  script::press(b2);
  script::call([&] { EXPECT_EQ(last_id, b2); });
  script::select(l2, 3);
  script::call([&] {
    EXPECT_EQ(last_id, l2);
    EXPECT_EQ(last_data, nullptr);
  });
  wgfin();
  // Back to ids passed by value, which the routines in the other tests take.
  set_callback_mode(1);
}

TEST_F(WidgetTest, OkMenuAndButtonsAndQuit) {
  // The OK button keeps the texts and closes; nothing after it runs.
  int main = wgini("vert");
  int text = wgtxt(main, "a");
  int ok = wgok(main);
  script::type(text, "changed");
  // Pressing OK ends the loop at once, so the two actions queued after it stay in the queue.
  script::press(ok);
  script::type(text, "never");
  script::call([] { ADD_FAILURE() << "the loop ran on after OK"; });
  wgfin();
  // Drops the actions that were never played. Left in place, the next wgfin would play them and
  // report a failure.
  script::clear();
  char buffer[133];
  gwgtxt(text, buffer);
  EXPECT_STREQ(buffer, "changed");

  // Quit in a nested dialog closes every level; the program goes on.
  static int outer_ran_after;
  outer_ran_after = 0;
  main = wgini("vert");
  const int open = wgpbut(main, "open");
  swgcb(open, [](int) {
    const int inner = wgini("vert");
    // wgquit returns a button id like wgok. The press is only queued here and takes effect in the
    // wgfin below.
    script::press(wgquit(inner));
    script::call([] { ADD_FAILURE() << "a loop ran on after Quit"; });
    wgfin();
    // Quit closes the windows but does not unwind the stack: the inner wgfin returns to this
    // callback, which runs to its end before the outer wgfin returns.
    ++outer_ran_after;
  });
  script::press(open);
  wgfin();
  EXPECT_EQ(outer_ran_after, 1);
  // State 2 is what the table holds after the outermost dialog has closed, as against one still
  // open.
  EXPECT_EQ(widgets::toolkit().init_state, 2);
}

TEST_F(WidgetTest, HelpShowsTheHelpTextTitledWithTheTitle) {
  set_dialog_title("Title");
  set_dialog_help("line one|line two");
  wgini("vert");
  script::menu(999);
  // The message box is opened from within the loop, so it is wgfin whose output has to be caught.
  // The '|' of the help text becomes a line break.
  quietly([] { wgfin(); });
  EXPECT_EQ(message(), "Title: line one\nline two");
}

int opened_levels;
// Each level adds a button whose callback is this same routine and presses it, so wgfin recurses
// one dialog deeper each time.
void open_next_level(int) {
  const int main = wgini("vert");
  // A refused wgini opens no level and so must not be paired with a wgfin; returning here is what
  // ends the recursion.
  if (main < 0) return;
  ++opened_levels;
  const int next = wgpbut(main, "next");
  swgcb(next, open_next_level);
  script::press(next);
  wgfin();
}

TEST_F(WidgetTest, NestedDialogsUpToDepthEight) {
  opened_levels = 0;
  quietly([] { open_next_level(0); });
  // The ninth call is the one refused. Its message is the last, and on the way back every wgfin
  // takes one level off until the depth is 0.
  EXPECT_EQ(opened_levels, 8);
  EXPECT_EQ(message(), "WGINI: >>>> Too many nested widgets");
  EXPECT_EQ(widgets::toolkit().depth, 0);
  EXPECT_EQ(widgets::toolkit().init_state, 2);
}

TEST_F(WidgetTest, NestedDialogReturnsToItsParent) {
  static int inner_list, inner_choice, outer_main;
  const int main = wgini("vert");
  outer_main = main;
  const int open = wgpbut(main, "open");
  const int list = wglis(main, "a|b|c", 1);
  swgcb(open, [](int) {
    const int inner = wgini("vert");
    inner_list = wglis(inner, "x|y", 1);
    // Below and to the right of the enclosing window.
    const auto& outer = widgets::toolkit().records[outer_main - 1].rect;
    EXPECT_EQ(script::window(inner)->spec.x, outer.x + 3 * outer.w / 4);
    EXPECT_EQ(script::window(inner)->spec.y, outer.y + 2 * outer.h / 3);
    script::select(inner_list, 2);
    script::press(wgok(inner));
    wgfin();
    // Read after the inner wgfin but still inside the outer loop: the values of a closed inner
    // dialog remain available to the callback that opened it.
    inner_choice = gwglis(inner_list);
  });
  script::press(open);
  script::select(list, 3);
  wgfin();
  EXPECT_EQ(inner_choice, 2);
  EXPECT_EQ(gwglis(list), 3);
  // The inner dialog's widgets came after the outer ones.
  EXPECT_GT(inner_list, list);
}

// A screen plot after plotwg goes into the draw widget: the landscape
// page fitted to the top of the 160 x 160 area, the rest background.
void plot_red_page() {
  metafl("xwin");
  setpag("da4l");
  velini();
  // A point centred on the page and as large as the page, 2970 x 2100, so that every page pixel
  // gets a colour other than the background.
  point(1485, 1050, 2970, 2100, 50);
  velfin();
}

TEST_F(WidgetTest, ScreenPlotsGoIntoTheAttachedDrawWidget) {
  static int area;
  const int main = wgini("vert");
  area = wgdraw(main);
  const int button = wgpbut(main, "Plot");
  swgcb(button, [](int) {
    // The draw widget has to be attached before the plot is started, since that is when a screen
    // plot looks for its target.
    plotwg(area);
    testing::internal::CaptureStdout();
    plot_red_page();
    testing::internal::GetCapturedStdout();
    // The picture is already in the widget when the plot ends, while the dialog is still open.
    EXPECT_NE(script::area_pixels(area), nullptr);
  });
  script::press(button);
  wgfin();
  // The window is gone now, and so is the attachment.
  EXPECT_EQ(platform::plot_host(), nullptr);
  EXPECT_EQ(script::area_pixels(area), nullptr);
}

TEST_F(WidgetTest, DrawWidgetPictureFillsThePageFittedToTheArea) {
  const int main = wgini("vert");
  const int area = wgdraw(main);
  // ASSERT and not EXPECT, because the pixel offsets below count on rows of 160 pixels.
  ASSERT_EQ(rect(area).w, 160);
  ASSERT_EQ(rect(area).h, 160);
  plotwg(area);
  // Plotting works while the dialog is still being built; no callback or running loop is needed.
  quietly(plot_red_page);
  const std::vector<unsigned char>* shown = script::area_pixels(area);
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->size(), 160u * 160u * 3u);
  // The area holds three bytes per pixel, row by row from the top, packed here into one number so
  // that 0 means background.
  auto pixel = [&](int x, int y) {
    const unsigned char* p = shown->data() + (size_t(y) * 160 + size_t(x)) * 3;
    return (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
  };
  // 159 / 2969 of the page's 2100 rows is row 112.
  const unsigned page = pixel(80, 50);
  EXPECT_NE(page, 0u);
  for (int x : {0, 159}) EXPECT_EQ(pixel(x, 0), page);
  // Rows 111 and 114 lie on either side of the page's lower edge; the rows between are left out,
  // so that rounding there does not decide the test.
  EXPECT_EQ(pixel(80, 111), page);
  EXPECT_EQ(pixel(80, 114), 0u);
  EXPECT_EQ(pixel(0, 159), 0u);
  // Detached: the next plot leaves the picture alone.
  plotwg(0);
  EXPECT_EQ(platform::plot_host(), nullptr);
  // A copy, because the pointer refers to the live picture and would show any change on both sides
  // of the comparison.
  const std::vector<unsigned char> before = *shown;
  quietly([] {
    metafl("xwin");
    velini();
    velfin();
  });
  EXPECT_EQ(*script::area_pixels(area), before);
  wgfin();
}

TEST_F(WidgetTest, PlotwgTakesOnlyDrawWidgetsOfAnOpenDialog) {
  quietly([] { plotwg(1); });
  EXPECT_EQ(message(), "PLOTWG: >>>> Not allowed ID");
  const int main = wgini("vert");
  const int label = wglab(main, "x");
  const int area = wgdraw(main);
  // An id below the range, two widgets of another kind, and an id that has not been given out yet.
  for (int id : {-1, main, label, area + 1}) {
    // Without clearing, the same message from the pass before would satisfy the check even if this
    // call said nothing.
    script::messages().clear();
    quietly([id] { plotwg(id); });
    EXPECT_EQ(message(), "PLOTWG: >>>> Not allowed ID") << id;
    EXPECT_EQ(platform::plot_host(), nullptr) << id;
  }
  wgfin();
  // The dialog has closed: its draw widget takes no plots any more.
  quietly([area] { plotwg(area); });
  EXPECT_EQ(message(), "PLOTWG: >>>> Not allowed ID");
  EXPECT_EQ(platform::plot_host(), nullptr);
}

// A dialog opened while another is still being built runs on its own;
// the first keeps its extent and its ids.
TEST_F(WidgetTest, DialogOpenedWhileAnotherIsBuilt) {
  const int outer = wgini("vert");
  wglab(outer, "a");
  wglab(outer, "b");
  const int inner = wgini("hori");
  wglab(inner, "wide");
  wglab(inner, "row");
  // Closes the inner dialog, the one opened last; the outer one goes on being built under its old
  // id.
  wgfin();
  const int c = wglab(outer, "c");
  wgfin();
  // The third label follows its two siblings as if nothing had come between: 8 + 2 * 24 = 56.
  EXPECT_EQ(rect(c).y, 8 + 2 * 24);
  // 176 is 16 + 160, the right edge of a single label. The inner row reaches 16 + 160 + 32 + 160 =
  // 368 and must not leak into the outer extent.
  EXPECT_EQ(script::window(outer)->spec.width, 176 + 16 + 8);
  EXPECT_EQ(script::window(outer)->spec.height, 8 + 3 * 24 - 8 + 8 + 48);
  EXPECT_EQ(widgets::toolkit().init_state, 2);
}

TEST_F(WidgetTest, ScaleValueLabelAndScrolling) {
  const int main = wgini("vert");
  const int scale = wgscl(main, "", 0, 10, 5, 1);
  // An empty title creates no label, so the record before the scale, index scale - 2, is still the
  // main window.
  EXPECT_EQ(widgets::toolkit().records[scale - 2].kind, widgets::kMain);  // no title label
  EXPECT_EQ(script::control_text(scale + 1), "5.0");
  expect_rect(rect(scale), 16, 8, 160, 16);
  // The value label is the widget after the scale, half a gap below it: 8 + 16 + 4 = 28. A title
  // sits at the same distance above its scale.
  EXPECT_EQ(rect(scale + 1).y, 8 + 16 + 4);
  const int titled = wgscl(main, "Level", 0, 1, 0.25f, 2);
  EXPECT_EQ(rect(titled - 1).h, 16);
  EXPECT_EQ(rect(titled).y, rect(titled - 1).y + 20);
  // Without a step of its own the scale runs in hundredths of its range: 10 / 100 = 0.1, so one
  // line takes 5.0 to 5.1.
  script::scroll(scale, veltra::platform::kLineDown);
  script::call([&] {
    EXPECT_FLOAT_EQ(gwgscl(scale), 5.1f);
    EXPECT_EQ(script::control_text(scale + 1), "5.1");
  });
  script::scroll(scale, veltra::platform::kTop);
  script::call([&] { EXPECT_FLOAT_EQ(gwgscl(scale), 10.0f); });
  // The thumb position counts steps, not values: 20 steps of 0.1 give 2.0.
  script::scroll(scale, veltra::platform::kThumbTrack, 20);
  script::call([&] { EXPECT_FLOAT_EQ(gwgscl(scale), 2.0f); });
  script::scroll(scale, veltra::platform::kScrollEnd);  // changes nothing
  script::call([&] {
    EXPECT_FLOAT_EQ(gwgscl(scale), 2.0f);
    // swgscl is refused outside wgini and wgfin, so it is called from the loop. It moves the bar,
    // to 75 for 7.5, and rewrites the value label.
    swgscl(scale, 7.5f);
    EXPECT_EQ(script::control_value(scale), 75);
    EXPECT_EQ(script::control_text(scale + 1), "7.5");
    // Hiding the scale has to take its value label along, although that is a widget with an id of
    // its own.
    swgatt(scale, "invisible", "stat");
    EXPECT_EQ(script::control_state(scale), 2);
    EXPECT_EQ(script::control_state(scale + 1), 2);
  });
  wgfin();
}

TEST_F(WidgetTest, VerticalScaleRunsFromItsMaximumDown) {
  swgtyp("vert", "scale");
  swgstp(0.5f);
  const int main = wgini("vert");
  const int scale = wgscl(main, "", 0, 10, 2.5f, 2);
  // 20 steps of 0.5; 2.5 is 15 steps below the top. A bar ch wide and 2W/3 long.
  EXPECT_EQ(script::control_value(scale), 15);
  EXPECT_EQ(script::control(scale)->range, 20);
  expect_rect(rect(scale), 16, 8, 16, 2 * 160 / 3);
  // The bar counts from the top, where the maximum is, so a line down lowers the value by one
  // step, from 2.5 to 2.0.
  script::scroll(scale, veltra::platform::kLineDown);
  script::call([&] { EXPECT_FLOAT_EQ(gwgscl(scale), 2.0f); });
  script::scroll(scale, veltra::platform::kTop);
  script::call([&] {
    EXPECT_FLOAT_EQ(gwgscl(scale), 10.0f);
    EXPECT_EQ(script::control_text(scale + 1), "10.00");
  });
  wgfin();
}

// The close box ends only its own level: the callback that opened the
// nested dialog goes on, and so does the enclosing loop.
TEST_F(WidgetTest, CloseBoxEndsOnlyItsLevel) {
  static int after_inner;
  after_inner = 0;
  const int main = wgini("vert");
  const int open = wgpbut(main, "open");
  const int list = wglis(main, "a|b", 1);
  swgcb(open, [](int) {
    wglis(wgini("vert"), "x|y", 1);
    script::close();
    script::call([] { ++after_inner; });  // the outer loop runs it
    wgfin();
    // The close box ended the inner loop before the queued call was reached, so the count is still
    // 0; the outer loop plays the rest and it is 1 at the end.
    EXPECT_EQ(after_inner, 0);
  });
  script::press(open);
  script::select(list, 2);
  wgfin();
  EXPECT_EQ(after_inner, 1);
  EXPECT_EQ(gwglis(list), 2);
}

TEST_F(WidgetTest, ValuesAndStatesSetFromTheProgram) {
  const int main = wgini("vert");
  const int check = wgbut(main, "c", 0);
  const int list = wglis(main, "a|b|c", 1);
  const int box = wgbox(main, "p|q|r", 1);
  const int text = wgtxt(main, "");
  swgbut(check, 1);
  swglis(list, 2);
  swgbox(box, 3);
  swgtxt(text, "set");
  EXPECT_EQ(gwgbut(check), 1);
  EXPECT_EQ(gwglis(list), 2);
  EXPECT_EQ(gwgbox(box), 3);
  // Choosing a button sets its own control and clears the others, so the first one, on at
  // creation, has to read 0.
  EXPECT_EQ(script::control_value(box + 2), 1);
  EXPECT_EQ(script::control_value(box), 0);
  swgatt(check, "inactive", "stat");
  EXPECT_EQ(gwgatt(check, "stat"), 1);
  swgbut(check, 0);  // an inactive widget keeps its value
  EXPECT_EQ(gwgbut(check), 1);
  // New items keep the selection as long as its position exists: 2 fits "x|y", but with the single
  // item below it falls back to 1.
  swgatt(list, "x|y", "list");
  EXPECT_EQ(gwglis(list), 2);
  swgatt(list, "only", "list");
  EXPECT_EQ(gwglis(list), 1);
  EXPECT_EQ(script::control(list)->items, std::vector<std::string>{"only"});
  // A box is several controls under one id; its state has to reach the last button as well.
  swgatt(box, "invisible", "stat");
  EXPECT_EQ(script::control_state(box + 2), 2);
  wgfin();
}

TEST_F(WidgetTest, FocusAndTabOrder) {
  const int main = wgini("vert");
  wglab(main, "l");
  const int t1 = wgtxt(main, "");
  const int b = wgpbut(main, "b");
  const int t2 = wgtxt(main, "");
  // focus_index counts records from 0. The first widget able to take the focus gets it, so the
  // label before it is skipped.
  EXPECT_EQ(widgets::toolkit().focus_index, t1 - 1);
  EXPECT_EQ(widgets::next_focus(t1 - 1, false), b - 1);
  // The order is circular: after the last widget comes the first, and going backwards from the
  // first leads to the last.
  EXPECT_EQ(widgets::next_focus(t2 - 1, false), t1 - 1);
  EXPECT_EQ(widgets::next_focus(t1 - 1, true), t2 - 1);
  swgfoc(t2);
  EXPECT_TRUE(script::has_focus(t2));
  wgfin();
}

TEST_F(WidgetTest, TableHoldsTwoHundredWidgets) {
  const int main = wgini("vert");
  int last = 0;
  // 199 labels and the main window fill the table to its 200 entries, so the next widget is
  // refused with -1.
  for (int k = 0; k < 199; ++k) last = wglab(main, "x");
  EXPECT_EQ(last, 200);
  EXPECT_EQ(quietly([&] { return wglab(main, "one too many"); }), -1);
  EXPECT_EQ(message(), "WGLAB: >>>> Too many widgets!");
  quietly([] { wgfin(); });
  // A new dialog after the end starts at id 1 again.
  EXPECT_EQ(wgini("vert"), 1);
  wgfin();
}

TEST_F(WidgetTest, MisuseGivesTheMessagesAndNoWidget) {
  struct Case {
    // Routines without a result are written with a comma and 0, so that all cases fit one
    // signature. The messages are compared in full, punctuation included.
    std::function<int()> call;
    int result;
    const char* message;
  };
  // These run while no dialog is open, and none of them may open one: the refused wgini("diag")
  // has to leave the state as it was.
  const Case before[] = {
      {[] { return wglab(1, "x"); }, -1, "WGLAB: >>>> No call to WGINI before!"},
      {[] { return gwglis(1); }, -1, "GWGLIS: >>>> No call to WGFIN before!"},
      {[] { return wgfin(), 0; }, 0, "WGFIN: >>>> No call to WGINI"},
      {[] { return reawgt(), 0; }, 0, "REAWGT: >>>> No call to WGINI"},
      {[] { return swgcb(1, nullptr), 0; }, 0, "SWGCB: >>>> No call to WGINI!"},
      {[] { return swgbut(1, 1), 0; }, 0, "SWGBUT: >>>> SWGBUT must be used between WGINI and WGFIN!"},
      {[] { return swgscl(1, 1), 0; }, 0, "SWGSCL: >>>> SWGSCL must be used between WGINI and WGFIN"},
      {[] { return gwgatt(1, "stat"), 0; }, 0, "GWGATT: >>>> GWGATT must be used between WGINI and WGFIN"},
      {[] { return wgini("diag"); }, -1, "WGINI: >>>> Not allowed parameter diag"},
      {[] { return swgwth(0), 0; }, 0, "SWGWTH: >>>> Bad value!"},
      {[] { return swgwth(-101), 0; }, 0, "SWGWTH: >>>> Bad value!"},
      {[] { return swgspc(-101, 1), 0; }, 0, "SWGSPC: >>>> Bad value!"},
      {[] { return swgstp(0), 0; }, 0, "SWGSTP: >>>> Non positive paramter!"},
      {[] { return swgdrw(-1), 0; }, 0, "SWGDRW: >>>> Non positive paramter!"},
      {[] { return swgjus("left", "list"), 0; }, 0, "SWGJUS: >>>> Not allowed parameter list"},
      {[] { return swgtyp("auto", "xyz"), 0; }, 0, "SWGTYP: >>>> Not allowed parameter xyz"},
      {[] { return swgopt("cent", "size"), 0; }, 0, "SWGOPT: >>>> Not allowed parameter size"},
      {[] { return swgfnt("", 12), 0; }, 0, "SWGFNT: >>>> Font cannot be loaded"},
      {[] { return swgfnt("Helvetica", 100000), 0; }, 0, "SWGFNT: >>>> Font cannot be loaded"},
  };
  for (const Case& c : before) {
    SCOPED_TRACE(c.message);
    script::messages().clear();
    EXPECT_EQ(quietly(c.call), c.result);
    EXPECT_EQ(message(), c.message);
  }
  const int main = wgini("vert");
  const int label = wglab(main, "l");
  const int base = wgbas(main, "vert");
  // Declared after the widgets because the lambdas refer to their ids; all of them run while this
  // dialog is still being built.
  const Case inside[] = {
      {[] { return wglab(99, "x"); }, -1, "WGLAB: >>>> Not allowed parent ID!"},
      {[&] { return wgpbut(label, "x"); }, -1, "WGPBUT: >>>> Not allowed parent ID!"},
      {[&] { return wgpop(base, "x"); }, -1, "WGPOP: >>>> Not allowed parent ID!"},
      {[&] { return wgapp(main, "x"); }, -1, "WGAPP: >>>> Not allowed parent ID!"},
      {[&] { return wgbas(main, "grid"); }, -1, "WGBAS: >>>> Not allowed parameter grid"},
      {[&] { return swgcb(label, nullptr), 0; }, 0,
       "SWGCB: >>>> Callbacks cannot be defined for Label widgets!"},
      {[&] { return swgcb(base, nullptr), 0; }, 0,
       "SWGCB: >>>> Callbacks cannot be defined for Parent widgets!"},
      {[] { return swgcb(77, nullptr), 0; }, 0, "SWGCB: >>>> Not allowed ID!"},
      {[&] { return wgscl(main, "", 0, 1, 2, 1); }, -1, "WGSCL: >>>> Value is out of range!"},
      {[&] { return swglis(label, 1), 0; }, 0, "SWGLIS: >>>> Not allowed ID"},
      {[&] { return swgfoc(label), 0; }, 0, "SWGFOC: >>>> Not allowed ID!"},
      {[&] { return gwglis(label); }, -1, "GWGLIS: <<<< Not allowed ID"},
      {[] { return gwgbut(500); }, -1, "GWGBUT: <<<< Not allowed ID"},
      {[&] { return gwgatt(label, "size"); }, -1, "GWGATT: >>>> Not allowed parameter size"},
      {[] { return dwgbut("?", 1); }, -1, "DWGBUT: >>>> DWGBUT cannot be used between WGINI and WGFIN"},
      {[] { return dwglis("?", "a", 1); }, -1, "DWGLIS: >>>> DWGLIS cannot be used between WGINI and WGFIN"},
      {[] { return dwgmsg("?"), 0; }, 0, "DWGMSG: >>>> DWGMSG cannot be used between WGINI and WGFIN"},
  };
  for (const Case& c : inside) {
    SCOPED_TRACE(c.message);
    script::messages().clear();
    EXPECT_EQ(quietly(c.call), c.result);
    EXPECT_EQ(message(), c.message);
  }
  // A selection out of range is corrected to the first item.
  EXPECT_EQ(gwglis(quietly([&] { return wglis(main, "a|b", 3); })), 1);
  EXPECT_EQ(message(), "WGLIS: <<<< Selected list element out of range");
  EXPECT_EQ(gwgbox(quietly([&] { return wgbox(main, "a|b", 0); })), 1);
  EXPECT_EQ(message(), "WGBOX: <<<< Selected list element out of range");
  quietly([] { wgfin(); });
}

// Draw factors and window geometry beyond the window system's 16-bit
// coordinates are refused with the message, and the values set before stay.
TEST_F(WidgetTest, OutOfRangeSizesAreRefusedAndTheOldValuesStay) {
  // Accepted values to start from: the dialog below can only show 10, 20, 300, 200 and the factor
  // 0.5 if no refused call changed them in part.
  swgdrw(0.5f);
  set_window_geometry(10, 20, 300, 200);
  struct Case {
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {[] { swgdrw(1e30f); }, "SWGDRW: >>>> Bad value!"},
      {[] { swgdrw(HUGE_VALF); }, "SWGDRW: >>>> Bad value!"},
      {[] { swgdrw(100.5f); }, "SWGDRW: >>>> Bad value!"},
      {[] { set_window_size(2147483647, 100); }, "SET_WINDOW_SIZE: >>>> Bad value!"},
      {[] { set_window_size(100, 32768); }, "SET_WINDOW_SIZE: >>>> Bad value!"},
      {[] { set_window_position(-2147483647 - 1, 0); }, "SET_WINDOW_POSITION: >>>> Bad value!"},
      {[] { set_window_geometry(0, 0, 2147483647, 10); }, "SET_WINDOW_GEOMETRY: >>>> Bad value!"},
      {[] { set_window_geometry(40000, 0, 10, 10); }, "SET_WINDOW_GEOMETRY: >>>> Bad value!"},
      {[] { swgwth(2147483647); }, "SWGWTH: >>>> Bad value!"},
      {[] { swgspc(1e30f, 1.0f); }, "SWGSPC: >>>> Bad value!"},
      {[] { swgspc(1.0f, NAN); }, "SWGSPC: >>>> Bad value!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    script::messages().clear();
    quietly(c.call);
    EXPECT_EQ(message(), c.message);
  }
  const int main = wgini("vert");
  const int area = wgdraw(main);
  wgfin();
  const auto& spec = script::window(main)->spec;
  EXPECT_EQ(spec.x, 10);
  EXPECT_EQ(spec.y, 20);
  EXPECT_EQ(spec.width, 300);
  EXPECT_EQ(spec.height, 200);
  // Half the width of the main widget (300), as swgdrw(0.5) set it.
  EXPECT_EQ(rect(area).h, 150);
  // The largest values still pass.
  script::messages().clear();
  // The limits themselves are allowed: a factor of 100, coordinates of 32767 either way, a height
  // of 0, 1000 characters and -100 percent.
  swgdrw(100);
  set_window_geometry(-32767, 32767, 32767, 0);
  swgwth(1000);
  swgspc(1000.0f, -100.0f);
  EXPECT_EQ(message(), "");
}

TEST_F(WidgetTest, LongTextsAndEmptyItemsStayWithinTheirBuffers) {
  const std::string long_text(500, 'x');
  const int main = wgini("vert");
  const int text = wgtxt(main, long_text.c_str());
  const int list = wglis(main, "|a||", 1);
  const int label = wglab(main, long_text.c_str());
  EXPECT_EQ(script::control_text(text).size(), 132u);
  // Three separators make four items, empty ones included, so positions stay in step with the
  // text.
  EXPECT_EQ(script::control(list)->items, (std::vector<std::string>{"", "a", "", ""}));
  EXPECT_GT(label, 0);
  script::type(text, std::string(300, 'y'));
  wgfin();
  // Eight bytes more than a result needs, filled with a marker, so that a write past the 133 bytes
  // shows up instead of going unnoticed.
  char buffer[133 + 8];
  std::memset(buffer, '#', sizeof buffer);
  gwgtxt(text, buffer);
  EXPECT_EQ(std::strlen(buffer), 132u);
  EXPECT_EQ(buffer[134], '#');
  // A single item is cut to 100 characters, less than the 132 of a text field.
  EXPECT_EQ(std::string(itmstr((std::string(150, 'z') + "|b").c_str(), 1)), std::string(100, 'z'));
}

TEST_F(WidgetTest, ItemLists) {
  EXPECT_STREQ(itmstr("one|two|three", 2), "two");
  // An index past the end gives the last item along with the message, not an empty text.
  EXPECT_STREQ(quietly([] { return itmstr("one|two|three", 4); }), "three");
  EXPECT_EQ(message(), "ITMSTR: <<<< Not allowed index");
  EXPECT_EQ(item_count("a|b|c"), 3);
  EXPECT_EQ(item_count(""), 1);
  char list[12] = "";
  // The result is the length of the item after its trailing blanks have been dropped, not that of
  // the whole list.
  EXPECT_EQ(append_item(list, sizeof list, "abc  "), 3);
  EXPECT_EQ(append_item(list, sizeof list, "de"), 2);
  EXPECT_STREQ(list, "abc|de");
  // "abc|de" and "|fghij" make 12 characters, and the terminating zero a thirteenth. A refused
  // item leaves the list as it was, without a stray separator.
  EXPECT_EQ(append_item(list, sizeof list, "fghij"), -1);  // 12 bytes would not hold it
  EXPECT_STREQ(list, "abc|de");
  swgmix("#", "sep");
  EXPECT_STREQ(itmstr("a#b", 2), "b");
  // The separator applies to every item list, so it is put back for the calls that follow.
  swgmix("|", "sep");
}

TEST_F(WidgetTest, ReadyMadeDialogs) {
  set_dialog_title("Question");
  // With no answer scripted, the box returns its default, here 0.
  EXPECT_EQ(quietly([] { return dwgbut("Go on?", 0); }), 0);  // the default: No
  script::answer_yes_no(true);
  EXPECT_EQ(quietly([] { return dwgbut("Go on?", 0); }), 1);
  EXPECT_EQ(script::yes_no_defaults(), (std::vector<bool>{false, false}));
  EXPECT_EQ(message(), "Question: Go on?");

  // The dialog is created inside dwglis, so its list id is not known beforehand; id 0 addresses
  // the list of the dialog that is running.
  script::select(0, 3);
  EXPECT_EQ(dwglis("Pick|one", "a|b|c|d", 1), 3);
  EXPECT_EQ(quietly([] { return dwglis("Pick", "a|b", 5); }), 1);
  EXPECT_EQ(message(), "DWGLIS: >>>> Selected list element out of range");

  script::type(0, "typed");
  // Typed text counts only once the dialog is confirmed. Without this call the typed text is
  // dropped and the default comes back, as the next pair shows.
  script::call([] { accept_dialog(); });
  EXPECT_STREQ(dwgtxt("Name?", "default"), "typed");
  script::type(0, "closed unconfirmed");
  EXPECT_STREQ(dwgtxt("Name?", "default"), "default");

  script::answer_file("/data/grid.dat");
  EXPECT_STREQ(dwgfil("Open", "start.dat", "*.dat"), "/data/grid.dat");
  script::cancel_file();
  EXPECT_STREQ(dwgfil("Open", "start.dat", "*.dat"), "start.dat");
  // The dialogs leave no widgets behind.
  EXPECT_TRUE(widgets::toolkit().records.empty());
}

TEST_F(WidgetTest, ListDialogGeometry) {
  // W + frames + hs; the height grows by one character height per prompt line.
  struct Case {
    const char* prompt;
    const char* items;
    int rows;
  };
  // The list shows one row more than it has items, 3 giving 4, up to 12 rows, which the case with
  // 20 items reaches.
  const Case cases[] = {{"one line", "a|b|c", 4}, {"two|lines", "a|b|c", 4},
                        {"one", "1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20", 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prompt);
    const int lines = 1 + int(std::string(c.prompt).find('|') != std::string::npos);
    // The call runs inside the dwglis below, the only time these records exist, and before the
    // locals it refers to go out of scope.
    script::call([&] {
      const auto& t = widgets::toolkit();
      // dialog_main is a record index, so the matching window id is one higher.
      const int main = t.dialog_main;
      const auto* w = script::window(main + 1);
      EXPECT_EQ(w->spec.width, 160 + 8 + 32);
      // For one prompt line and 4 rows: 64 + 8 + 16 * 6 = 168; the second prompt line adds 16.
      EXPECT_EQ(w->spec.height, 2 * (8 + 20 + 4) + 8 + 16 * (lines - 1 + c.rows + 2));
      EXPECT_FALSE(w->spec.menu_bar);
      // Each prompt line is a label of its own between the main window and the list, so the list
      // moves back by one record per line.
      const auto& list = t.records[main + lines + 1];
      EXPECT_EQ(list.kind, widgets::kList);
      EXPECT_EQ(list.rect.h, c.rows * 16);
      EXPECT_EQ(list.rect.y, 8 + 16 * lines + 8);
    });
    dwglis(c.prompt, c.items, 1);
  }
}

TEST_F(WidgetTest, CommandButtonsRunWithoutAShell) {
  // The name holds a blank and a ';', so the file appears under this exact name only if the quoted
  // part reaches the program as a single argument.
  const std::string marker = (std::filesystem::current_path() / "ran; echo not-a-shell").string();
  const std::string command = "touch \"" + marker + "\"";
  const int main = wgini("vert");
  const int run = wgcmd(main, "Run", command.c_str());
  const int fail = wgcmd(main, "Fail", "/no/such/program --flag");
  script::press(run);
  script::press(fail);
  quietly([] { wgfin(); });
  EXPECT_EQ(message(), "WGCMD: Command '/no/such/program --flag' failed!");
  // The command may still be running when wgfin returns, so the file is awaited for up to 200 * 10
  // ms = 2 seconds.
  for (int i = 0; i < 200 && !std::filesystem::exists(marker); ++i) usleep(10000);
  EXPECT_TRUE(std::filesystem::exists(marker));  // one argument, ';' and all
  EXPECT_GT(run, 0);
}

TEST_F(WidgetTest, FontChangesTheCharacterMetrics) {
  // Every distance follows from the character size: the width is 20 * 10 = 200, the gap between
  // rows half of 22, the left edge two characters.
  swgfnt("Arial Bold", 20);
  const int main = wgini("vert");
  const int label = wglab(main, "x");
  // The headless font of height 20 is 10 x 22: W = 200, vs = 11.
  expect_rect(rect(label), 20, 11, 200, 22);
  wgfin();
  // The font ends with the outermost dialog.
  const int again = wgini("vert");
  expect_rect(rect(wglab(again, "y")), 16, 8, 160, 16);
  wgfin();
}

TEST_F(WidgetTest, SpacingInPercentOfTheScreen) {
  // Negative spacing is a percentage, and both values refer to the screen width: 1 % of 1024 would
  // be 10, not the 12 expected below. The left edge is half of 25, rounded down.
  swgspc(-2, -1);
  const int main = wgini("hori");
  const int a = wglab(main, "a");
  const int b = wglab(main, "b");
  wgfin();
  // hs = 2 % of 1280 = 25, vs = 1 % = 12.
  expect_rect(rect(a), 12, 12, 160, 16);
  EXPECT_EQ(rect(b).x, 12 + 160 + 25);
}

// Random calls with random ids, texts and values, with scripted actions in
// between: messages, never a crash or a write out of bounds (the
// sanitizer build runs this too).
TEST_F(WidgetTest, RandomCallsNeverBreakTheTable) {
  // A fixed seed and a generator written out here give the same calls on every run, so a failure
  // can be repeated.
  unsigned seed = 12345;
  auto next = [&](int n) {
    seed = seed * 1103515245u + 12345u;
    // The result is taken from the upper bits, because the low bits of such a generator repeat
    // after very few steps.
    return int((seed >> 16) % unsigned(n));
  };
  const std::string texts[] = {"", "|", "a|b|c", std::string(400, 'w'), "x||y|", "vert", "form"};
  // One capture spans all rounds, so nothing inside the loop may use quietly.
  testing::internal::CaptureStdout();
  for (int round = 0; round < 40; ++round) {
    const char* layouts[] = {"vert", "hori", "form", "bad"};
    // One layout in four is refused; the calls of that round then meet a toolkit with no dialog
    // open.
    wgini(layouts[next(4)]);
    for (int k = 0; k < 60; ++k) {
      // Ids run from -5 to 54 and values from -3 to 8, so both valid and impossible ones occur,
      // including ids of the wrong kind of widget.
      const int id = next(60) - 5, v = next(12) - 3;
      const char* text = texts[next(7)].c_str();
      switch (next(16)) {
        case 0: wgbas(id, layouts[next(4)]); break;
        case 1: wglis(id, text, v); break;
        case 2: wgbox(id, text, v); break;
        case 3: wgtxt(id, text); break;
        case 4: wgscl(id, text, 0, 10, float(v), v); break;
        case 5: wgltxt(id, text, text, v * 20); break;
        case 6: wgfil(id, text, text, text); break;
        case 7: swgatt(id, text, next(2) ? "stat" : "list"); break;
        case 8: swgatt(id, next(2) ? "inactive" : "invisible", "stat"); break;
        case 9: script::select(id, v); break;
        case 10: script::press(id); break;
        case 11: script::type(id, text); break;
        case 12: script::scroll(id, veltra::platform::ScrollCode(next(9)), v * 10); break;
        case 13: swglis(id, v), swgbox(id, v), swgscl(id, float(v)), swgtxt(id, text); break;
        case 14: wgpop(id, text), wgapp(id, text), wgdlis(id, text, v); break;
        default: script::menu(next(2) ? 901 : 2000 + id); break;
      }
    }
    wgfin();
    char buffer[133];
    // Queries after the end cover ids on both sides of the table, with a buffer of exactly the
    // size a text may need.
    for (int id = -1; id < 70; ++id) gwgtxt(id, buffer), gwglis(id), gwgscl(id), gwgbox(id);
  }
  testing::internal::GetCapturedStdout();
  EXPECT_LE(int(widgets::toolkit().records.size()), widgets::kMaxWidgets);
}

}  // namespace
}  // namespace veltra::test
