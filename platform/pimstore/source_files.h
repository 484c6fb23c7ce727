// The book files of one source of the store: a folder, walked for the files of its kind
// and the databases beside them, or a single book file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/pimstore/folder_files.h"
#include "platform/pimstore/pim_record.h"

namespace platform::pimstore {

struct BookFile {
    std::string path;  // on the host
    std::string name;  // relative to its source folder; a file given as a source has its own name
    FileSignature signature;
    bool database = false;  // an SQLite database, by its name (".sqlite", ".db")
};

// ".vcf" for contacts, ".ics" for events and to-dos.
const char* textSuffix(ItemKind kind);

bool isDatabaseName(std::string_view name);

// Every book file of a source, in the folder walk's order (a folder) or alone (a file). A
// source that does not exist holds nothing. What the walk passes over goes to passedOver
// when it is given; a source that is a file but no regular one is told with an empty name.
// With Signatures::Left the files of text in a folder come without their signatures (see
// listFolderFiles); databases always have theirs.
std::vector<BookFile> listSourceFiles(const std::string& source, ItemKind kind,
                                      std::vector<PassedOver>* passedOver = nullptr,
                                      Signatures signatures = Signatures::Taken);

// The status of a database's -wal file beside it, which changes when its program saves; all
// zero when there is none.
FileSignature journalSignature(const std::string& databasePath);

}  // namespace platform::pimstore
