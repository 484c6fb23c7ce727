// The program's resource module: every layout and menu bar, handed to the program as its
// instance at start-up.
#pragma once

#include "platform/ui.h"

namespace quarrix {

const platform::ResourceModule& resourceModule();

}  // namespace quarrix
