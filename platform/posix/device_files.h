// Host side of the device's file system: which host folder is the device's root "\".
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Whether the host's hidden entries (names starting with ".": programs' settings, caches, a
// repository's insides) are part of the device's file system.
enum class HiddenEntries { Shown, LeftOut };

// The host folder that device paths resolve under. Until it is set, nothing can be opened.
// With hidden entries left out, no enumeration lists them and no path through one opens.
void mountDeviceFiles(const std::string& hostRoot, HiddenEntries hidden = HiddenEntries::Shown);

// The host path of a device path ("\a\b" -> "<root>/a/b"), with mapped names mapped back;
// empty when the path cannot be mapped (no root mounted, not absolute, too long).
std::string hostPathOf(const char16_t* devicePath);

// How many directories the walks have taken from the reading ahead since the process
// started, rather than reading them themselves: how a test sees that it takes part.
std::size_t directoriesTakenFromReadAhead();

// How many threads read directories ahead of a walk: one, and more once a directory has had
// to wait for the disk (as the program runs); or all of them from the start, which the tests
// use to show that many readers give the walk what one does.
enum class DirectoryReaders { AsTheDiskNeeds, AllFromTheStart };
void setDirectoryReaders(DirectoryReaders readers);

}  // namespace platform
