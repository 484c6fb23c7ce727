// The message detail view: sender, subject, time and body of an email hit.
#pragma once

#include "platform/ui.h"

namespace quarrix {

// Reads the body of email hit `index` and shows the message, modal over owner, until the view
// is closed.
void showMessage(platform::Window owner, int index);

}  // namespace quarrix
