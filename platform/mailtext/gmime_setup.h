// GMime is set up once per process, before the first message is read.
#pragma once

namespace platform::mailtext {

void ensureGMime();

}  // namespace platform::mailtext
