// What `quarrix --home --check` tells of the look itself: every source found, by the program
// that keeps it, and every place looked at that gave nothing, with the reason.
#pragma once

#include <functional>
#include <string>

#include "device/home/home_sources.h"

namespace device {

// What the stores' own check says of one source, after its name: "(2 files)", "(mbox, 12
// messages)", "work (Maildir, 3 messages), home (mbox, 1 message)" for a folder of stores.
using SourceDetail = std::function<std::string(const DataSource& source)>;

// "PROGRAM: mail A (...), B (...); contacts C (...); calendar and tasks D (...)", one line per
// program in the order they were looked at, then the places that gave nothing.
std::string homeReport(const HomeSources& home, const SourceDetail& detail);

}  // namespace device
