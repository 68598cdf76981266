// Start-up measurement: with MARLO_STARTUP_PROBE set in the environment, the
// program prints "shown <ns>" (CLOCK_REALTIME) once the window given is on
// screen and its events have run, and exits at once. The start-up benchmark
// runs the program this way.
#pragma once

class QWidget;

namespace marlo {

inline constexpr char kStartupProbeVariable[] = "MARLO_STARTUP_PROBE";

// Call right before the window's event loop starts.
void ArmStartupProbe();

}  // namespace marlo
