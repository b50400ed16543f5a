/* The example browser: the "VELTRA Examples" dialog with the list of the
 * 25 examples, the list of the 15 devices, a Plot button that runs the
 * chosen example on the chosen device, and a Quit button. */
#include "demo/browser.h"

#include "demo/catalogue.h"
#include "veltra.h"

/* Three lines joined by "|", under the 200 characters a help text may have. */
static const char help_text[] =
    "C Demo program for the graphics library VELTRA.|"
    "Written by the VELTRA developers, Plotting Group|"
    "Example Street 1, 00000 Example Town";

static char example_items[25 * 40];
static char device_items[15 * 40];
static int example_list = -1, device_list = -1, plot_button = -1;

static void build_item_lists(void) {
  example_items[0] = device_items[0] = '\0';
  for (int n = 0; n < example_count; ++n)
    append_item(example_items, (int)sizeof example_items, example_catalogue[n].title);
  for (int d = 0; d < demo_device_count; ++d)
    append_item(device_items, (int)sizeof device_items, demo_devices[d].entry);
}

struct BrowserIds browser_ids(void) {
  const struct BrowserIds ids = {example_list, device_list, plot_button};
  return ids;
}

void on_plot(int id) {
  /* A plot run still in progress: a screen plot waiting for its click. */
  if (get_level() != 0 || id != plot_button) return;
  const int n = gwglis(example_list), d = gwglis(device_list);
  char keyword[5];
  device_keyword(itmstr(device_items, d), keyword);
  run_example(keyword, n);
}

void demo_main(void) {
  build_item_lists();
  demo_allow_dialogs(1);
  set_dialog_title("VELTRA Examples");
  set_dialog_help(help_text);
  swgwth(30);
  swgtyp("SCROLL", "LIST");
  swgpop("NOOK");
  const int main_widget = wgini("hori");
  const int left = wgbas(main_widget, "vert"), right = wgbas(main_widget, "vert");
  wglab(left, "Example:");
  example_list = wglis(left, example_items, 1);
  wglab(right, "Device:");
  device_list = wglis(right, device_items, 1);
  plot_button = wgpbut(right, "Plot");
  swgcb(plot_button, on_plot);
  wgquit(left);
  wgfin();
}
