// The host's own message box: a text over the top dialog with the title bar's OK to close it,
// which an automation run sees as the top dialog and ends like any other.
#pragma once

#include <string>

#include "platform/ui.h"

namespace device {

// Shows the text over owner until the box is closed; nothing when owner is null.
void showHostMessage(platform::Window owner, const std::string& text);

}  // namespace device
