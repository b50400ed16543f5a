// Registration of the subsystems that make up the library. The kernel
// runs the plot-run frame (levels, files, protocol); every subsystem
// registers the steps it takes part in, and the kernel calls them in
// order without knowing what they are.
#pragma once

namespace veltra {

using Step = void (*)();

// Steps of the plot run, in the order velini and velfin run them.
enum class Phase {
  BeginRun,  // velini, before the output device is opened
  OpenRun,   // velini: the output device
  Defaults,  // velini's default step, after the error file is open
  Started,   // velini, last: after the default step and the screen-mode check
  EndRun,    // velfin, before the level returns to 0
  Fresh,     // back to the state of a new process (the reset point of tests)
  Count
};

// Order keys of the steps, all in this one place so that each phase's
// order reads from top to bottom. Steps of one phase run by ascending key,
// steps of equal key in the order of registration (api/subsystems.cpp).
// The gaps leave room for new steps; a step may rely on what the steps
// before it in its phase set.

// BeginRun, before the output device is opened.
constexpr int kOrderPageDerived = -10;  // the axis system's lengths and position, from the page
constexpr int kOrderTextRun = 0;        // the first hardware-font mode
constexpr int kOrderPenRun = 10;        // an empty pending polyline, no dropped point yet

// OpenRun, Started, EndRun: the output device, and what must happen just
// before the device layer's step.
constexpr int kOrderBeforeDevice = -1;  // Started: keeping the window's background;
                                        // EndRun: the z-buffer's last image into the bitmap
constexpr int kOrderDevice = 0;         // open; the screen-mode check and erase; close

// Defaults: the default step of velini and of reset("ALL"). The device is
// open, so the groups may ask it (the colour table, fine hatching).
constexpr int kOrderLines = 20;       // dash pattern and line type
constexpr int kOrderColours = 40;     // the device's colour table and current colour
constexpr int kOrderWarnings = 50;    // the warning stream: the run's error file
constexpr int kOrderPen = 60;         // origin, clipping window of the page, no pen stages
constexpr int kOrderAxes = 70;        // the axis system, from kOrderPageDerived
constexpr int kOrderLabels = 80;
constexpr int kOrderText = 90;
constexpr int kOrderFills = 100;
constexpr int kOrderCurves = 110;
constexpr int kOrderLegends = 120;
constexpr int kOrderSymbols = 130;
constexpr int kOrderShields = 140;
constexpr int kOrderVectors = 150;
constexpr int kOrderBars = 160;
constexpr int kOrderPies = 170;
constexpr int kOrderLineLooks = 180;  // line width, joins, the offset of parallel lines
constexpr int kOrderAlphabet = 190;   // the default stroke font
constexpr int kOrderContours = 200;   // contours and colour plots
constexpr int kOrderShading = 201;
constexpr int kOrderBox = 202;        // the 3-D box
constexpr int kOrderHorizon = 203;
constexpr int kOrderLighting = 204;
constexpr int kOrderSurfaces = 205;
constexpr int kOrderZBuffer = 206;
constexpr int kOrderMaps = 210;

// Fresh: every state at once, then the widget toolkit, whose windows
// close after the plot states are fresh.
constexpr int kOrderFresh = 0;
constexpr int kOrderFreshWidgets = 90;

// A step of a phase at an order key from the list above.
void register_step(Phase phase, int order, Step step);
// A parameter group that reset(keyword) restores; a keyword may have
// restores from several subsystems, run in the order of registration.
void register_reset(const char* keyword, Step restore);

void run_phase(Phase phase);
// Runs the restores of a reset keyword; false when the keyword is unknown.
bool run_reset(const char* keyword);
// Every process-wide state back to its initial values.
void reset_all_state();

// Defined where the library is composed (api/subsystems.cpp): registers
// every subsystem once, before the first plot run.
void register_library_subsystems();

}  // namespace veltra
