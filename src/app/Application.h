#pragma once
// Wires the back ends into the engine and runs the frame loop, in a window or headless.
#include "app/CommandLine.h"

namespace pellix {

// Runs the game with parsed options; returns the process exit code.
int RunApplication(const CommandLineOptions& options);

}  // namespace pellix
