// The depth-first walk of the device's file system that every file-system search shares.
#pragma once

#include <cstddef>

namespace quarrix {

// What a search does with each file the walk meets.
class FileStep {
public:
    virtual ~FileStep() = default;
    // path: the directory prefix (ending in "\") followed by the file's name; the name starts
    // at path + prefixLength. Both stay valid only during the call.
    virtual void visitFile(const char16_t* path, std::size_t prefixLength) = 0;
    // True once nothing more can be recorded; the walk may stop early then.
    virtual bool finished() const { return false; }
};

// Visits every file below directory in the order the platform enumerates them, entering each
// subdirectory as it is met. Directories are never visited as files. An entry whose path would
// not fit a path field is passed over.
void walkDirectory(const char16_t* directory, FileStep& step);

}  // namespace quarrix
