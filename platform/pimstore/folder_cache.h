// The items of the store's sources of one kind (folders of files, and single book files),
// read from their files. A search sees the sources as they stand when the search starts
// (which files, how many components each) and parses a file when it reaches that file's
// items. What was parsed is kept for the next search while its file stays as it is, up to a
// budget; files past the budget are parsed again at every search, so that memory stays
// bounded however many items the sources hold.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/pimstore/folder_files.h"
#include "platform/pimstore/pim_record.h"

namespace platform::pimstore {

class CalendarReader;
}  // namespace platform::pimstore

namespace platform {
class FileReadAhead;
}  // namespace platform

namespace platform::pimstore {

class FolderCache {
public:
    static constexpr std::size_t kDefaultKeptBytes = std::size_t{8} << 20;

    // keptBytes: how much parsed data is kept from one search to the next.
    explicit FolderCache(ItemKind kind, std::size_t keptBytes = kDefaultKeptBytes)
        : kind_(kind), keptBytesLimit_(keptBytes) {}

    // New host folders and book files, read in this order; everything read from the old
    // ones is dropped.
    void setSources(std::vector<std::string> sources);

    class Snapshot;
    // The folder as it stands now, for one search.
    std::unique_ptr<Snapshot> snapshot();

    // The parsed data kept now, in bytes.
    std::size_t keptBytes() const { return keptBytes_; }

    // Called with a file's host path each time the cache is about to open a vCard or iCalendar
    // file itself, between the sources' listing and the file's reading: the seam where a test
    // changes the file there. Files the read-ahead opens on its own thread do not pass it.
    void setBeforeOpening(std::function<void(const std::string& path)> hook) { beforeOpening_ = std::move(hook); }

private:
    struct FileItems;
    struct FileComponents;
    struct FileState {
        std::string path;  // on the host
        std::string name;  // what names the file in the identity of an item without a UID
        bool database = false;
        FileSignature signature;
        FileSignature journal;  // a database's -wal
        std::size_t components = 0;
        std::shared_ptr<const FileItems> kept;  // null when it is parsed at every search
    };

    std::vector<FileState> listSources() const;
    // The file's components as its reader reads them; null when it cannot be read.
    std::optional<FileComponents> read(const FileState& file, FileReadAhead* readAhead) const;
    // Takes the components' texts of an iCalendar file for the records' own.
    std::shared_ptr<const FileItems> parse(const FileState& file, FileComponents& read,
                                           std::unique_ptr<CalendarReader>& calendar) const;
    struct FileText;
    // The file standing under the name now, read whole through one descriptor.
    std::optional<FileText> readText(FileReadAhead* readAhead, const std::string& path) const;
    // Keeps a file's items parsed during a search, while there is room, when they were read
    // from the file its count of items came from.
    void offer(std::size_t index, const FileSignature& readFrom, const std::shared_ptr<const FileItems>& items);

    ItemKind kind_;
    std::size_t keptBytesLimit_;
    std::size_t keptBytes_ = 0;
    std::vector<std::string> sources_;
    std::function<void(const std::string&)> beforeOpening_;
    // In source order; a search's snapshot shares it until the next search lists the sources anew.
    std::shared_ptr<std::vector<FileState>> files_ = std::make_shared<std::vector<FileState>>();
};

// The items by position: sources in their order, the files of a folder by name, items by
// their place in their file.
class FolderCache::Snapshot {
public:
    ~Snapshot();

    std::size_t count() const { return ends_.empty() ? 0 : ends_.back(); }

    // The item at a 0-based position; null for a component that does not parse, or one that
    // its file no longer holds.
    std::shared_ptr<const PimRecord> record(std::size_t position);

private:
    friend class FolderCache;
    Snapshot(FolderCache& cache, std::shared_ptr<const std::vector<FileState>> files,
             std::unique_ptr<CalendarReader> calendar);

    FolderCache& cache_;
    const std::shared_ptr<const std::vector<FileState>> files_;
    // The items of a file parsed while the sources were listed that did not fit the budget:
    // this search reads them when it reaches the file, rather than parsing it again.
    std::size_t spareFile_ = SIZE_MAX;
    std::shared_ptr<const FileItems> spare_;
    std::vector<std::size_t> ends_;  // components up to the end of each file
    std::size_t currentFile_ = SIZE_MAX;
    std::shared_ptr<const FileItems> current_;
    std::unique_ptr<CalendarReader> calendar_;
    std::vector<std::size_t> unkept_;           // the files read ahead, by index
    std::unique_ptr<FileReadAhead> readAhead_;  // last: it reads the names above until it is gone
};

}  // namespace platform::pimstore
