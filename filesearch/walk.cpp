/*
 * Walks a directory tree depth first, building every path in one buffer that all levels share.
 * Each level appends an entry's name, visits or enters it, then cuts the path back to its own
 * prefix.
 */
#include "filesearch/walk.h"

#include <cstring>

#include "core/fixed_text.h"
#include "platform/filesystem.h"
#include "platform/owners.h"

namespace quarrix {

namespace {

using platform::kMaxPathUnits;

// Entering "." or ".." would walk the same directory or its parent again.
bool isDotName(const char16_t* name) {
    return name[0] == u'.' && (name[1] == 0 || (name[1] == u'.' && name[2] == 0));
}

// path holds the directory (length units); the buffer is kMaxPathUnits wide and shared by
// every level of the walk.
void walkInto(char16_t* path, std::size_t length, FileStep& step) {
    if (length == 0 || path[length - 1] != u'\\') {
        if (length + 1 >= kMaxPathUnits) return;
        path[length++] = u'\\';
    }
    // Leaves room for the asterisk and the terminator.
    if (length + 1 >= kMaxPathUnits) return;
    path[length] = u'*';
    path[length + 1] = 0;
    platform::FindEntry entry;
    const platform::EnumerationOwner enumeration(platform::findFirstFile(path, entry));
    // Drops the asterisk: "\Docs" became "\Docs\*", and names now go in at index 6.
    path[length] = 0;
    if (enumeration == nullptr) return;
    do {
        // Checked again after a subdirectory returns, so a full table ends every level in turn.
        if (step.finished()) break;
        if (isDotName(entry.name)) continue;
        const std::size_t nameLength = textLength(entry.name);
        if (length + nameLength >= kMaxPathUnits) continue;
        std::memcpy(path + length, entry.name, (nameLength + 1) * sizeof(char16_t));
        if ((entry.attributes & platform::kAttributeDirectory) != 0) {
            walkInto(path, length + nameLength, step);
        } else {
            step.visitFile(path, length);
        }
        path[length] = 0;
    } while (platform::findNextFile(enumeration.get(), entry));
}

}  // namespace

void walkDirectory(const char16_t* directory, FileStep& step) {
    char16_t path[kMaxPathUnits];
    const std::size_t length = copyText(path, directory);
    if (length != textLength(directory)) return;  // a directory path that does not fit
    walkInto(path, length, step);
}

}  // namespace quarrix
