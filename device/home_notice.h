// A start with --home that finds none of the person's data says so, where it looked and how to
// name folders: on standard error, and in a box over the program's window once it is up. The
// window still opens.
#pragma once

#include <string>

#include "device/command_line.h"
#include "device/home/home_sources.h"

namespace device {

// True when the home gave nothing at all: no file or folder but hidden ones at its top, no
// contacts, calendar, tasks or mail, and the command line named no folder of its own.
bool foundNothing(const HomeSources& home, const CommandLine& commandLine);

std::string nothingFoundText(const HomeSources& home);

// Prints the text now and shows it over the first dialog when it opens.
void noticeNothingFound(const HomeSources& home);

}  // namespace device
