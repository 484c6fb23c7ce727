// GMime is set up once per process, before the first message is read.
#pragma once

namespace platform::maildir {

void ensureGMime();

}  // namespace platform::maildir
