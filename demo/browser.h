/* The example browser of the demonstration program. */
#ifndef VELTRA_BROWSER_H
#define VELTRA_BROWSER_H

#ifdef __cplusplus
extern "C" {
#endif

/* Builds and runs the "VELTRA Examples" dialog; returns when its message
 * loop ends. */
void demo_main(void);

/* The Plot button's callback: runs the chosen example on the chosen
 * device, unless a plot run is still in progress (a screen plot waiting
 * for its closing click) or id is not the Plot button. */
void on_plot(int id);

/* The widget ids of the browser's two lists and its Plot button, -1
 * before demo_main creates them (for scripted tests). */
struct BrowserIds {
  int example_list, device_list, plot_button;
};
struct BrowserIds browser_ids(void);

#ifdef __cplusplus
}
#endif

#endif
