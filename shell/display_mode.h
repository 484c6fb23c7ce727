// The screen's shape, and the layout of a dialog that fits it.
#pragma once

#include "resources/resource_ids.h"

namespace quarrix {

enum class DisplayMode { Portrait, Landscape, Square };

// Read afresh from the screen's size at every call.
DisplayMode currentDisplayMode();

// The layout of the dialog for the current display mode.
int layoutForCurrentMode(const LayoutNumbers& layouts);

}  // namespace quarrix
