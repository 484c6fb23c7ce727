#include "platform/pimstore/folder_cache.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <ctime>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "platform/pimstore/calendar_reader.h"
#include "platform/pimstore/component_chunks.h"
#include "platform/pimstore/contact_reader.h"
#include "platform/pimstore/database_books.h"
#include "platform/pimstore/folder_files.h"
#include "platform/pimstore/source_files.h"
#include "platform/pimstore/qt_text.h"
#include "platform/readahead/file_read_ahead.h"

namespace platform::pimstore {

// The records parsed from one file, and which component each came from.
struct FolderCache::FileItems {
    std::vector<PimRecord> records;
    std::vector<int> recordOfComponent;  // -1 for a component that does not parse
    std::size_t bytes = 0;               // the memory they take, near enough
};

// What a file holds for its reader: the components of a vCard or iCalendar file, or the
// items of a database as such components, with each one's key in its book.
struct FolderCache::FileComponents {
    FileSignature signature;  // of the file read, which may have replaced the one listed
    std::vector<std::string> components;
    std::vector<std::string> keys;  // a database's; empty for a file of text
    std::string timeZones;
    std::size_t bytes = 0;
};

namespace {

const char* componentOf(ItemKind kind) {
    switch (kind) {
    case ItemKind::Contact: return "VCARD";
    case ItemKind::Appointment: return "VEVENT";
    case ItemKind::Task: return "VTODO";
    }
    return "";
}

// "name.vcf#3": the file and the item's place in it, or "abook.sqlite#KEY": the book and
// the item's key in it, for an item without a UID.
std::u16string fallbackIdentity(const std::string& fileName, const QString& place) {
    return toU16(QFile::decodeName(QByteArray::fromStdString(fileName)) + QLatin1Char('#') + place);
}

// From how many cards in one file on, their reading is shared by two cores.
constexpr std::size_t kCardsReadOnTwoCores = 256;

// The heap a block of that many bytes takes, with the allocator's own share.
std::size_t heapBytes(std::size_t bytes) { return bytes == 0 ? 0 : (bytes + 8 + 15) / 16 * 16; }

template <typename Text>
std::size_t textBytes(const Text& text) {
    // A short text lives inside its string, with nothing on the heap.
    return text.capacity() < sizeof(Text) / sizeof(typename Text::value_type)
               ? 0
               : heapBytes((text.capacity() + 1) * sizeof(typename Text::value_type));
}

std::size_t bytesOf(const PimRecord& record) {
    std::size_t bytes = sizeof record + textBytes(record.identity) + textBytes(record.source) +
                        heapBytes(record.texts.capacity() * sizeof(std::u16string));
    for (const std::u16string& text : record.texts) bytes += textBytes(text);
    return bytes;
}

}  // namespace

void FolderCache::setSources(std::vector<std::string> sources) {
    sources_ = std::move(sources);
    files_ = std::make_shared<std::vector<FileState>>();
    keptBytes_ = 0;
}

std::vector<FolderCache::FileState> FolderCache::listSources() const {
    std::vector<FileState> files;
    for (const std::string& source : sources_) {
        for (BookFile& book : listSourceFiles(source, kind_)) {
            FileState state;
            // With several sources the same name may stand in two of them: the whole path
            // keeps every item's identity its own.
            state.name = sources_.size() > 1 ? book.path : std::move(book.name);
            state.path = std::move(book.path);
            state.database = book.database;
            state.signature = book.signature;
            if (state.database) state.journal = journalSignature(state.path);
            files.push_back(std::move(state));
        }
    }
    return files;
}

// What the read-ahead read when it could open the file and knew its size; else the file is
// read now, and one gone since the listing is looked up again once: a writer may remove the
// old file before it puts the new one in its place.
std::optional<FileContent> FolderCache::readText(FileReadAhead* readAhead, const std::string& path) const {
    int attempts = 2;
    if (readAhead != nullptr) {
        if (std::unique_ptr<ReadAheadFile> file = readAhead->take(path)) {
            if (file->opened && file->info.st_size > kMaxFileBytes) return std::nullopt;
            if (file->opened && file->info.st_size > 0)
                return FileContent{std::string(file->bytes.begin(), file->bytes.end()), signatureOf(file->info)};
            if (!file->opened) attempts = 1;
        }
    }
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (beforeOpening_) beforeOpening_(path);
        std::optional<FileContent> content = readWholeFile(path, kMaxFileBytes);
        if (content || errno != ENOENT) return content;
    }
    return std::nullopt;
}

std::optional<FolderCache::FileComponents> FolderCache::read(const FileState& file, FileReadAhead* readAhead) const {
    FileComponents read;
    read.signature = file.signature;
    if (file.database) {
        BookRead book = readDatabaseBook(file.path, kind_);
        if (!book.items) return std::nullopt;
        read.components = std::move(book.items->components);
        read.keys = std::move(book.items->keys);
    } else {
        const std::optional<FileContent> content = readText(readAhead, file.path);
        if (!content) return std::nullopt;
        read.signature = content->signature;
        read.components =
            splitComponents(content->bytes, componentOf(kind_), kind_ == ItemKind::Contact ? nullptr : &read.timeZones);
    }
    for (const std::string& component : read.components) read.bytes += component.size();
    return read;
}

std::unique_ptr<FolderCache::Snapshot> FolderCache::snapshot() {
    auto current = std::make_shared<std::vector<FileState>>(listSources());
    std::unique_ptr<CalendarReader> calendar;
    std::size_t spareFile = SIZE_MAX;
    std::shared_ptr<const FileItems> spare;
    keptBytes_ = 0;
    // What stays as it was keeps its kept items; the rest is read below, while the budget
    // lasts parsed and kept at once.
    std::unordered_map<std::string_view, const FileState*> known;
    for (const FileState& file : *files_) known.emplace(file.path, &file);
    std::vector<std::size_t> changed;
    std::vector<std::string> textPaths;
    for (std::size_t i = 0; i < current->size(); ++i) {
        FileState& state = (*current)[i];
        const auto found = known.find(state.path);
        if (found == known.end() || found->second->signature != state.signature ||
            found->second->journal != state.journal) {
            changed.push_back(i);
            if (!state.database) textPaths.push_back(state.path);
            continue;
        }
        state.components = found->second->components;
        state.kept = found->second->kept;
        keptBytes_ += state.kept ? state.kept->bytes : 0;
    }
    // The files are opened and read on another core while the ones before are parsed.
    std::optional<FileReadAhead> readAhead;
    if (textPaths.size() > 1)
        readAhead.emplace(std::move(textPaths), static_cast<std::size_t>(kMaxFileBytes), LargeFiles::Unread);
    for (const std::size_t index : changed) {
        FileState& state = (*current)[index];
        const std::optional<FileComponents> content = read(state, readAhead ? &*readAhead : nullptr);
        if (!content) continue;
        // The file read, which may have replaced the one listed.
        state.signature = content->signature;
        // Past the budget only the components are counted; the file is parsed when reached.
        // What is kept holds each component's text, so a file larger than the room left
        // cannot fit, and is not parsed now only to be parsed again.
        if (spare || keptBytes_ + content->bytes > keptBytesLimit_) {
            state.components = content->components.size();
            continue;
        }
        std::shared_ptr<const FileItems> items = parse(state, *content, calendar);
        state.components = items->recordOfComponent.size();
        if (keptBytes_ + items->bytes <= keptBytesLimit_) {
            state.kept = std::move(items);
            keptBytes_ += state.kept->bytes;
        } else {
            spareFile = index;
            spare = std::move(items);
        }
    }
    files_ = current;
    auto snapshot = std::unique_ptr<Snapshot>(new Snapshot(*this, std::move(current), std::move(calendar)));
    snapshot->spareFile_ = spareFile;
    snapshot->spare_ = std::move(spare);
    return snapshot;
}

std::shared_ptr<const FolderCache::FileItems> FolderCache::parse(const FileState& file, const FileComponents& read,
                                                                 std::unique_ptr<CalendarReader>& calendar) const {
    if (kind_ != ItemKind::Contact && !calendar) {
        // The system's time zone as it is now, looked up once for the whole search.
        tzset();
        calendar = std::make_unique<CalendarReader>();
    }
    const std::vector<std::string>& components = read.components;
    std::vector<std::optional<PimRecord>> parsed(components.size());
    const auto parseRange = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const std::u16string fallback = fallbackIdentity(
                file.name, i < read.keys.size()
                               ? QString::fromUtf8(read.keys[i].data(), static_cast<int>(read.keys[i].size()))
                               : QString::number(i + 1));
            switch (kind_) {
            case ItemKind::Contact: parsed[i] = readContact(components[i], fallback); break;
            case ItemKind::Appointment: parsed[i] = calendar->readAppointment(components[i], read.timeZones, fallback); break;
            case ItemKind::Task: parsed[i] = calendar->readTask(components[i], read.timeZones, fallback); break;
            }
        }
    };
    // A vCard costs the parser some hundred times what an event costs: a book of many cards
    // (an address book kept in a database, or a whole book exported to one file) has its
    // second half read on another core. The helper reads only the components and writes only
    // the slots of its half of `parsed`; the contact reader keeps no state between cards.
    const std::size_t half = components.size() / 2;
    if (kind_ == ItemKind::Contact && half >= kCardsReadOnTwoCores / 2 && std::thread::hardware_concurrency() > 1) {
        std::jthread helper(parseRange, half, components.size());
        parseRange(0, half);
    } else {
        parseRange(0, components.size());
    }
    auto items = std::make_shared<FileItems>();
    for (std::optional<PimRecord>& record : parsed) {
        items->recordOfComponent.push_back(record ? static_cast<int>(items->records.size()) : -1);
        if (record) {
            items->bytes += bytesOf(*record);
            items->records.push_back(std::move(*record));
        }
    }
    return items;
}

void FolderCache::offer(std::size_t index, const FileSignature& readFrom, const std::shared_ptr<const FileItems>& items) {
    if (index >= files_->size() || keptBytes_ + items->bytes > keptBytesLimit_) return;
    FileState& state = (*files_)[index];
    if (state.kept || state.signature != readFrom) return;
    state.kept = items;
    keptBytes_ += items->bytes;
}

FolderCache::Snapshot::Snapshot(FolderCache& cache, std::shared_ptr<const std::vector<FileState>> files,
                                std::unique_ptr<CalendarReader> calendar)
    : cache_(cache), files_(std::move(files)), calendar_(std::move(calendar)) {
    std::size_t total = 0;
    for (const FileState& file : *files_) ends_.push_back(total += file.components);
}

FolderCache::Snapshot::~Snapshot() = default;

std::shared_ptr<const PimRecord> FolderCache::Snapshot::record(std::size_t position) {
    const auto end = std::upper_bound(ends_.begin(), ends_.end(), position);
    if (end == ends_.end()) return nullptr;
    const std::size_t file = static_cast<std::size_t>(end - ends_.begin());
    if (file != currentFile_) {
        // One file parsed at a time: the search goes through the folder in order.
        const FileState& state = (*files_)[file];
        if (!state.kept && currentFile_ != SIZE_MAX && file > currentFile_ && !readAhead_) {
            // A search on its way through files that were not kept: the rest of them are read
            // ahead (an item opened on its own reads only its file). Databases are read by
            // SQLite itself, when reached.
            for (std::size_t i = file; i < files_->size(); ++i) {
                if (!(*files_)[i].kept && !(*files_)[i].database) unkept_.push_back(i);
            }
            readAhead_ = std::make_unique<FileReadAhead>(
                unkept_.size(), [this](std::size_t i) { return (*files_)[unkept_[i]].path; },
                static_cast<std::size_t>(kMaxFileBytes), LargeFiles::Unread);
        }
        // Kept for the next search while there is room, unless the sources were read anew since.
        const bool offered = !state.kept && cache_.files_ == files_;
        if (state.kept) {
            current_ = state.kept;
        } else if (file == spareFile_ && spare_) {
            current_ = std::move(spare_);
            if (offered) cache_.offer(file, state.signature, current_);
        } else {
            // Read again: a file replaced since it was counted gives the items it holds now,
            // each whole, and they are not kept under the count of the one before.
            const std::optional<FileComponents> content = cache_.read(state, readAhead_.get());
            current_ = content ? cache_.parse(state, *content, calendar_) : std::make_shared<FileItems>();
            if (content && offered) cache_.offer(file, content->signature, current_);
        }
        currentFile_ = file;
    }
    const std::size_t component = position - (file == 0 ? 0 : ends_[file - 1]);
    if (component >= current_->recordOfComponent.size() || current_->recordOfComponent[component] < 0) return nullptr;
    const auto record = static_cast<std::size_t>(current_->recordOfComponent[component]);  // not negative
    return std::shared_ptr<const PimRecord>(current_, &current_->records[record]);
}

}  // namespace platform::pimstore
