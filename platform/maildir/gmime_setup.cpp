/*
 * std::call_once makes threads that arrive during g_mime_init wait until it is done.
 */
#include "platform/maildir/gmime_setup.h"

#include <gmime/gmime.h>

#include <mutex>

namespace platform::maildir {

void ensureGMime() {
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

}  // namespace platform::maildir
