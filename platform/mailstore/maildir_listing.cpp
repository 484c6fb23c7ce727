#include "platform/mailstore/maildir_listing.h"

#include <dirent.h>

#include <algorithm>
#include <utility>

#include "platform/linux/directory_stream.h"
#include "platform/linux/unreadable_folders.h"
#include "platform/mailstore/lent_readings.h"

namespace platform::mailstore {

namespace {

constexpr const char* kSubfolders[] = {"new", "cur"};

std::function<void(ListingSeam, const std::string&)>& listingSeam() {
    static std::function<void(ListingSeam, const std::string&)> seam;
    return seam;
}

void passSeam(ListingSeam where, const std::string& folderDir) {
    if (listingSeam()) listingSeam()(where, folderDir);
}

LentReadings<MaildirWatch>& lentWatches() {
    static LentReadings<MaildirWatch> lent;
    return lent;
}

// Calls take("sub/NAME") for every file of folderDir/sub.
template <typename Take>
void readSubfolder(const std::string& folderDir, const char* sub, Take take) {
    const std::string path = folderDir + "/" + sub;
    const linux_host::DirectoryStream stream(::opendir(path.c_str()));
    if (stream == nullptr) {
        // A missing new/ or cur/ holds nothing; one that cannot be read is told, never a silent 0.
        linux_host::tellUnreadableFolder(path, errno);
        return;
    }
    std::string relative;
    while (const dirent* entry = ::readdir(stream.get())) {
        // Dot files (and "." and "..") are the mail programs' own bookkeeping; a file of unknown
        // type is kept here and refused when opened if it is not a regular file.
        if (entry->d_name[0] == '.' || entry->d_type == DT_DIR) continue;
        relative.assign(sub).append("/").append(entry->d_name);
        take(relative);
    }
}

// Calls take("sub/NAME") for every file of new/ and cur/ as the watch begun before found them,
// passing the seams when asked; then tells the watch to look. False when it may have missed
// something: the folders are then read again.
template <typename Take>
void readMessages(const std::string& folderDir, MaildirWatch& watch, Take take, bool seams) {
    for (const char* sub : kSubfolders) {
        readSubfolder(folderDir, sub, take);
        if (seams) passSeam(sub == kSubfolders[0] ? ListingSeam::NewRead : ListingSeam::CurRead, folderDir);
    }
    if (!watch.update()) {
        for (const char* sub : kSubfolders) readSubfolder(folderDir, sub, take);
    }
}

}  // namespace

MessageList listFolderMessages(const std::string& folderDir, std::shared_ptr<MaildirWatch>* watching) {
    MessageList all;
    const auto add = [&](std::string_view relative) {
        if (all.names_.size() > UINT32_MAX - 4096) return;
        all.starts_.push_back(static_cast<uint32_t>(all.names_.size()));
        all.names_.append(relative).push_back('\0');
    };
    auto watch = std::make_shared<MaildirWatch>(folderDir);
    readMessages(folderDir, *watch, add, true);
    // Where the watch saw a message arrive last comes after what the reads met; a file it saw
    // leave is not listed.
    std::vector<bool> left(all.size(), false);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const MaildirWatch::Seen seen = watch->lastSeen(uniqueNameOf(all[i]));
        left[i] = seen.what == MaildirWatch::Seen::Left && seen.name == all[i];
    }
    watch->forEachSeen([&](std::string_view, const MaildirWatch::Seen& seen) {
        if (seen.what == MaildirWatch::Seen::Arrived) add(seen.name);
    });
    left.resize(all.size(), false);

    // Ordered by unique name, among those of one name the one added last first (the starts
    // grow as names were added); then each unique name keeps its first.
    std::vector<std::pair<std::string_view, uint32_t>> order;
    order.reserve(all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        if (!left[i]) order.emplace_back(uniqueNameOf(all[i]), all.starts_[i]);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second > b.second;
    });
    order.erase(std::unique(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                order.end());
    // The names stay where they are; only the starts of those kept take the sorted order.
    all.starts_.clear();
    for (const auto& [unique, start] : order) all.starts_.push_back(start);
    if (watching != nullptr) *watching = std::move(watch);
    passSeam(ListingSeam::Listed, folderDir);
    return all;
}

void lendWatch(std::string_view folderDir, const std::shared_ptr<MaildirWatch>& watch) {
    lentWatches().lend(folderDir, watch);
}

void withdrawWatch(const MaildirWatch& watch) { lentWatches().withdraw(watch); }

std::string findMessage(const std::string& folderDir, std::string_view uniqueName, std::string_view known) {
    // The watch of the folder's listing, while it lasts, saw every rename since.
    if (const std::shared_ptr<MaildirWatch> watch = lentWatches().lent(folderDir); watch && watch->update()) {
        const MaildirWatch::Seen seen = watch->lastSeen(uniqueName);
        if (seen.what == MaildirWatch::Seen::Arrived) return seen.name;
        if (seen.what == MaildirWatch::Seen::Left && seen.name == known) return {};
    }
    std::string found;
    const auto take = [&](std::string_view relative) {
        if (uniqueNameOf(relative) == uniqueName) found.assign(relative);
    };
    MaildirWatch watch(folderDir);
    readMessages(folderDir, watch, take, false);
    const MaildirWatch::Seen seen = watch.lastSeen(uniqueName);
    if (seen.what == MaildirWatch::Seen::Arrived) return seen.name;
    if (seen.what == MaildirWatch::Seen::Left && seen.name == found) return {};
    return found;
}

void setListingSeam(std::function<void(ListingSeam, const std::string&)> seam) { listingSeam() = std::move(seam); }

}  // namespace platform::mailstore
