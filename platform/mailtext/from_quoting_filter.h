// The From quoting of an mbox message undone in a GMime stream (see from_quoting.h).
#pragma once

#include <gmime/gmime.h>

namespace platform::mailtext {

// A new filter that undoes the quoting in what passes through it, whose first byte starts a line.
GMimeFilter* newFromUnquotingFilter();

}  // namespace platform::mailtext
