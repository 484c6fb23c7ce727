// What a look at a contacts, calendar or tasks source finds before any search: the files the
// store reads there, the databases among them with the program that keeps each, and the files
// and folders it reads nothing from, with the reason.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/pimstore/pim_record.h"

namespace platform::pimstore {

struct PassedOverFile {
    std::string name;    // relative to the folder; a folder's ends with "/"
    std::string reason;  // "unreadable", "no vCard in it", ...
};

// An address book or calendar kept in a database, which the store reads.
struct BookCheck {
    std::string name;     // relative to the folder
    std::string program;  // "Thunderbird", "Evolution"
    std::size_t items = 0;
};

struct FolderCheck {
    std::size_t files = 0;  // the files the store lists, passed-over ones included
    std::vector<BookCheck> books;
    std::vector<PassedOverFile> passedOver;
};

// Lists the source as the store does and reads each file once. A source that does not exist
// holds no file; a source that is one file holds that one.
FolderCheck checkFolder(const std::string& source, ItemKind kind);

}  // namespace platform::pimstore
