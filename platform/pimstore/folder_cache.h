// The items of one store folder, read from its files and kept while the files stay as
// they are: a search reads only the files that changed since the last one.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/pimstore/calendar_reader.h"
#include "platform/pimstore/folder_files.h"
#include "platform/pimstore/pim_record.h"

namespace platform::pimstore {

class FolderCache {
public:
    explicit FolderCache(ItemKind kind) : kind_(kind) {}

    // A new host folder; everything read from the old one is dropped.
    void setFolder(const std::string& folder);

    // Every item of the folder as it stands now, in folder order: files by name, items by
    // their place in the file.
    std::vector<std::shared_ptr<const PimRecord>> items();

private:
    struct FileItems {
        FileSignature signature;
        std::vector<PimRecord> records;
    };

    // calendar: the reader of a calendar or task folder, null for contacts.
    std::shared_ptr<const FileItems> readFile(const FolderFile& file, CalendarReader* calendar) const;

    ItemKind kind_;
    std::string folder_;
    std::map<std::string, std::shared_ptr<const FileItems>> files_;
};

}  // namespace platform::pimstore
