#include "platform/pimstore/folder_cache.h"

#include <QFile>
#include <ctime>

#include "platform/pimstore/calendar_reader.h"
#include "platform/pimstore/component_chunks.h"
#include "platform/pimstore/contact_reader.h"
#include "platform/pimstore/qt_text.h"

namespace platform::pimstore {

namespace {

// Larger files are passed over: no address book or calendar a person keeps comes near it,
// and reading one whole would cost memory out of all proportion.
constexpr int64_t kMaxFileBytes = int64_t{256} << 20;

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

}  // namespace

void FolderCache::setFolder(const std::string& folder) {
    folder_ = folder;
    files_.clear();
}

std::vector<std::shared_ptr<const PimRecord>> FolderCache::items() {
    std::map<std::string, std::shared_ptr<const FileItems>> current;
    std::vector<std::shared_ptr<const PimRecord>> items;
    if (folder_.empty()) {
        files_.clear();
        return items;
    }
    // The system's time zone as it is now, looked up once for the whole folder.
    tzset();
    std::optional<CalendarReader> calendar;
    if (kind_ != ItemKind::Contact) calendar.emplace(QTimeZone::systemTimeZone());
    for (const FolderFile& file : listFolderFiles(folder_, suffixOf(kind_))) {
        auto known = files_.find(file.name);
        std::shared_ptr<const FileItems> fileItems =
            known != files_.end() && known->second->signature == file.signature ? known->second : readFile(file, calendar ? &*calendar : nullptr);
        for (const PimRecord& record : fileItems->records)
            items.push_back(std::shared_ptr<const PimRecord>(fileItems, &record));
        current.emplace(file.name, std::move(fileItems));
    }
    files_ = std::move(current);
    return items;
}

std::shared_ptr<const FolderCache::FileItems> FolderCache::readFile(const FolderFile& file,
                                                                    CalendarReader* calendar) const {
    auto fileItems = std::make_shared<FileItems>();
    fileItems->signature = file.signature;
    const std::optional<std::string> content = readWholeFile(folder_ + "/" + file.name, kMaxFileBytes);
    if (!content) return fileItems;

    std::string timeZones;
    const std::vector<std::string> components =
        splitComponents(*content, componentOf(kind_), kind_ == ItemKind::Contact ? nullptr : &timeZones);
    for (std::size_t i = 0; i < components.size(); ++i) {
        const std::u16string fallback = positionIdentity(file.name, i);
        std::optional<PimRecord> record;
        switch (kind_) {
        case ItemKind::Contact: record = readContact(components[i], fallback); break;
        case ItemKind::Appointment: record = calendar->readAppointment(components[i], timeZones, fallback); break;
        case ItemKind::Task: record = calendar->readTask(components[i], timeZones, fallback); break;
        }
        if (record) fileItems->records.push_back(std::move(*record));
    }
    return fileItems;
}

}  // namespace platform::pimstore
