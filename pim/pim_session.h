// The one log-on to the personal-information store that serves the program's life.
#pragma once

#include "platform/pim.h"

namespace quarrix {

// Creates the store's application object and logs on. True when both succeed; without a
// log-on every personal-information search ends with no hits.
bool pimLogon();

// Logs off and lets the application object go, if there is one.
void pimLogoff();

// The logged-on application object, or null.
platform::IPOutlookApp* pimApplication();

}  // namespace quarrix
