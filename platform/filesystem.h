// The device's file system: directory enumeration and read-only file access over device
// paths ("\My Documents\a.doc"). Every operation is read only.
//
// One thread only: every function here is called from the one thread that mounted the
// device (the program's). The implementation keeps the mount, the enumerations in progress
// and their read-ahead in state of its own without a lock; the threads it starts itself
// are its business, and nothing handed out here is touched by them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/time.h"

namespace platform {

constexpr uint32_t kAttributeDirectory = 0x10;

// Widest name and path, in UTF-16 units with the terminator. A host name (at most 255
// bytes) always fits a name. A path is as wide as the longest path the host takes in one call
// (PATH_MAX, 4096 bytes with the terminator): a host name never has fewer bytes than its
// device name has units, so every file that a program on the host can open by its path has a
// device path that fits, and a tap hands the opener a path it can open. A file deeper than
// that is never delivered or opened; the host's --check names it.
constexpr std::size_t kMaxNameUnits = 256;
constexpr std::size_t kMaxPathUnits = 4096;

struct FindEntry {
    uint32_t attributes;  // kAttributeDirectory for a directory, 0 for anything else
    char16_t name[kMaxNameUnits];
};

class Enumeration;
class OpenFile;

// Starts the enumeration of a directory. The pattern is the directory's path followed by
// "\*". Entries come in the byte order of their host names, without "." and "..". Returns
// null, with no entry delivered, when the directory cannot be read or is empty.
Enumeration* findFirstFile(const char16_t* pattern, FindEntry& entry);

// Delivers the next entry; false at the end or on any error.
bool findNextFile(Enumeration* enumeration, FindEntry& entry);

void findClose(Enumeration* enumeration);

// Opens an existing regular file for reading (shared, never blocking). Returns null for
// anything else: a missing file, a directory, a device, a FIFO, an unreadable file.
OpenFile* openFileForReading(const char16_t* path);

// Size in bytes; -1 on failure.
int64_t fileSize(OpenFile* file);

// Last-write time in UTC; false on failure.
bool fileLastWriteTime(OpenFile* file, FILETIME& utc);

bool setFilePosition(OpenFile* file, int64_t offset);

// Reads up to size bytes at the current position; returns the count read, 0 at the end,
// -1 on error.
int64_t readFile(OpenFile* file, void* buffer, std::size_t size);

void closeFile(OpenFile* file);

}  // namespace platform
