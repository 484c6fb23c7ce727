#include "platform/pimstore/folder_cache.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <ctime>

#include "platform/pimstore/calendar_reader.h"
#include "platform/pimstore/component_chunks.h"
#include "platform/pimstore/contact_reader.h"
#include "platform/pimstore/folder_files.h"
#include "platform/pimstore/qt_text.h"
#include "platform/readahead/file_read_ahead.h"

namespace platform::pimstore {

// The records parsed from one file, and which component each came from.
struct FolderCache::FileItems {
    std::vector<PimRecord> records;
    std::vector<int> recordOfComponent;  // -1 for a component that does not parse
    std::size_t bytes = 0;               // the memory they take, near enough
};

namespace {

const char* suffixOf(ItemKind kind) { return kind == ItemKind::Contact ? ".vcf" : ".ics"; }

const char* componentOf(ItemKind kind) {
    switch (kind) {
    case ItemKind::Contact: return "VCARD";
    case ItemKind::Appointment: return "VEVENT";
    case ItemKind::Task: return "VTODO";
    }
    return "";
}

// "name.vcf#3": the file and the item's place in it, for an item without a UID.
std::u16string positionIdentity(const std::string& fileName, std::size_t index) {
    return toU16(QFile::decodeName(QByteArray::fromStdString(fileName)) + QLatin1Char('#') +
                 QString::number(index + 1));
}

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

// What the read-ahead read when it could open the file and knew its size; else the file is
// read now, and one gone since the listing is looked up again once: a writer may remove the
// old file before it puts the new one in its place.
std::optional<FileContent> FolderCache::read(FileReadAhead* readAhead, const std::string& path) const {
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

void FolderCache::setFolder(const std::string& folder) {
    folder_ = folder;
    files_ = std::make_shared<std::vector<FileState>>();
    keptBytes_ = 0;
}

std::unique_ptr<FolderCache::Snapshot> FolderCache::snapshot() {
    auto current = std::make_shared<std::vector<FileState>>();
    std::unique_ptr<CalendarReader> calendar;
    keptBytes_ = 0;
    if (!folder_.empty()) {
        std::vector<FolderFile> listed = listFolderFiles(folder_, suffixOf(kind_));
        current->resize(listed.size());
        // What stays as it was keeps its kept items; the rest is read below, while the
        // budget lasts parsed and kept at once.
        std::vector<std::size_t> changed;
        auto known = files_->begin();
        for (std::size_t i = 0; i < listed.size(); ++i) {
            FileState& state = (*current)[i];
            state.name = std::move(listed[i].name);
            state.signature = listed[i].signature;
            while (known != files_->end() && known->name < state.name) ++known;
            if (known == files_->end() || known->name != state.name || known->signature != state.signature) {
                changed.push_back(i);
                continue;
            }
            state.components = known->components;
            state.kept = known->kept;
            keptBytes_ += state.kept ? state.kept->bytes : 0;
        }
        // The files are opened and read on another core while the ones before are parsed.
        const auto pathOf = [&](std::size_t i) { return folder_ + "/" + (*current)[changed[i]].name; };
        std::optional<FileReadAhead> readAhead;
        if (changed.size() > 1) readAhead.emplace(changed.size(), pathOf, static_cast<std::size_t>(kMaxFileBytes));
        for (std::size_t n = 0; n < changed.size(); ++n) {
            FileState& state = (*current)[changed[n]];
            const std::optional<FileContent> content = read(readAhead ? &*readAhead : nullptr, pathOf(n));
            if (!content) continue;
            // The file read, which may have replaced the one listed.
            state.signature = content->signature;
            if (keptBytes_ >= keptBytesLimit_) {
                // Past the budget only the components are counted; the file is parsed when reached.
                state.components = splitComponents(content->bytes, componentOf(kind_)).size();
                continue;
            }
            std::shared_ptr<const FileItems> items = parse(state.name, content->bytes, calendar);
            state.components = items->recordOfComponent.size();
            if (keptBytes_ + items->bytes <= keptBytesLimit_) {
                state.kept = std::move(items);
                keptBytes_ += state.kept->bytes;
            }
        }
    }
    files_ = current;
    return std::unique_ptr<Snapshot>(new Snapshot(*this, folder_, std::move(current), std::move(calendar)));
}

std::shared_ptr<const FolderCache::FileItems> FolderCache::parse(const std::string& fileName,
                                                                 const std::string& content,
                                                                 std::unique_ptr<CalendarReader>& calendar) const {
    auto items = std::make_shared<FileItems>();
    std::string timeZones;
    const std::vector<std::string> components =
        splitComponents(content, componentOf(kind_), kind_ == ItemKind::Contact ? nullptr : &timeZones);
    if (kind_ != ItemKind::Contact && !calendar) {
        // The system's time zone as it is now, looked up once for the whole search.
        tzset();
        calendar = std::make_unique<CalendarReader>();
    }
    for (std::size_t i = 0; i < components.size(); ++i) {
        const std::u16string fallback = positionIdentity(fileName, i);
        std::optional<PimRecord> record;
        switch (kind_) {
        case ItemKind::Contact: record = readContact(components[i], fallback); break;
        case ItemKind::Appointment: record = calendar->readAppointment(components[i], timeZones, fallback); break;
        case ItemKind::Task: record = calendar->readTask(components[i], timeZones, fallback); break;
        }
        items->recordOfComponent.push_back(record ? static_cast<int>(items->records.size()) : -1);
        if (record) {
            items->bytes += bytesOf(*record);
            items->records.push_back(std::move(*record));
        }
    }
    return items;
}

void FolderCache::offer(const std::string& folder, std::size_t index, const FileSignature& readFrom,
                        const std::shared_ptr<const FileItems>& items) {
    if (folder != folder_ || index >= files_->size() || keptBytes_ + items->bytes > keptBytesLimit_) return;
    FileState& state = (*files_)[index];
    if (state.kept || state.signature != readFrom) return;
    state.kept = items;
    keptBytes_ += items->bytes;
}

FolderCache::Snapshot::Snapshot(FolderCache& cache, std::string folder,
                                std::shared_ptr<const std::vector<FileState>> files,
                                std::unique_ptr<CalendarReader> calendar)
    : cache_(cache), folder_(std::move(folder)), files_(std::move(files)), calendar_(std::move(calendar)) {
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
            // ahead (an item opened on its own reads only its file).
            for (std::size_t i = file; i < files_->size(); ++i) {
                if (!(*files_)[i].kept) unkept_.push_back(i);
            }
            readAhead_ = std::make_unique<FileReadAhead>(
                unkept_.size(), [this](std::size_t i) { return folder_ + "/" + (*files_)[unkept_[i]].name; },
                static_cast<std::size_t>(kMaxFileBytes));
        }
        if (state.kept) {
            current_ = state.kept;
        } else {
            // Read again: a file replaced since it was counted gives the items it holds now,
            // each whole, and they are not kept under the count of the one before.
            const std::optional<FileContent> content = cache_.read(readAhead_.get(), folder_ + "/" + state.name);
            current_ = content ? cache_.parse(state.name, content->bytes, calendar_) : std::make_shared<FileItems>();
            // Kept for the next search while there is room, unless the folder was read anew since.
            if (content && cache_.files_ == files_) cache_.offer(folder_, file, content->signature, current_);
        }
        currentFile_ = file;
    }
    const std::size_t component = position - (file == 0 ? 0 : ends_[file - 1]);
    if (component >= current_->recordOfComponent.size() || current_->recordOfComponent[component] < 0) return nullptr;
    return std::shared_ptr<const PimRecord>(current_, &current_->records[current_->recordOfComponent[component]]);
}

}  // namespace platform::pimstore
