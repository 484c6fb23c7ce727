/*
 * Initialises GMime on the first call; later calls do nothing.
 */
#include "platform/mailtext/gmime_setup.h"

#include <gmime/gmime.h>

#include <mutex>

namespace platform::mailtext {

void ensureGMime() {
    static std::once_flag once;
    // Threads racing here wait until g_mime_init has returned.
    std::call_once(once, [] { g_mime_init(); });
}

}  // namespace platform::mailtext
