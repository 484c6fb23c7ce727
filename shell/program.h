// Start-up: what the device runs when the program starts.
#pragma once

#include "platform/ui.h"

namespace quarrix {

// Keeps the instance, runs the main search window until it ends, gives back what the last
// search holds and returns the window's result.
int startProgram(platform::Instance instance);

}  // namespace quarrix
