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

// A step of a phase; steps of one phase run by ascending order key.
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
