#include "platform/mailstore/maildir_listing.h"

#include <dirent.h>

#include <algorithm>
#include <utility>

#include "platform/linux/directory_stream.h"
#include "platform/mailstore/maildir_watch.h"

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

// Calls take("sub/NAME") for every file of folderDir/sub.
template <typename Take>
void readSubfolder(const std::string& folderDir, const char* sub, Take take) {
    const linux_host::DirectoryStream stream(::opendir((folderDir + "/" + sub).c_str()));
    if (stream == nullptr) return;
    std::string relative;
    while (const dirent* entry = ::readdir(stream.get())) {
        // Dot files (and "." and "..") are the mail programs' own bookkeeping; a file of unknown
        // type is kept here and refused when opened if it is not a regular file.
        if (entry->d_name[0] == '.' || entry->d_type == DT_DIR) continue;
        relative.assign(sub).append("/").append(entry->d_name);
        take(relative);
    }
}

// Calls take("sub/NAME") for every file that stood in new/ or cur/ from the start of the reading
// to its end, or arrived there meanwhile: a name the folder holds now comes after the others of
// its unique name. The seams are passed when given.
template <typename Take>
void readMessages(const std::string& folderDir, Take take, bool seams) {
    MaildirWatch watch(folderDir);
    for (const char* sub : kSubfolders) {
        readSubfolder(folderDir, sub, take);
        if (seams) passSeam(sub == kSubfolders[0] ? ListingSeam::NewRead : ListingSeam::CurRead, folderDir);
    }
    std::vector<std::string> arrived;
    if (!watch.takeArrivals(arrived)) {
        for (const char* sub : kSubfolders) readSubfolder(folderDir, sub, take);
    }
    for (const std::string& relative : arrived)
        if (relative[4] != '.') take(relative);
}

}  // namespace

std::string_view uniqueNameOf(std::string_view relativePath) {
    const std::string_view name = relativePath.substr(4);  // past "new/" or "cur/"
    return name.substr(0, name.find(':'));
}

MessageList listFolderMessages(const std::string& folderDir) {
    MessageList all;
    const auto add = [&](std::string_view relative) {
        if (all.names_.size() > UINT32_MAX - 4096) return;
        all.starts_.push_back(static_cast<uint32_t>(all.names_.size()));
        all.names_.append(relative).push_back('\0');
    };
    readMessages(folderDir, add, true);

    // Ordered by unique name, the one seen last first among those of one name (the starts grow
    // as names were seen); then each unique name keeps its first.
    std::vector<std::pair<std::string_view, uint32_t>> order;
    order.reserve(all.size());
    for (const uint32_t start : all.starts_) order.emplace_back(uniqueNameOf(all.names_.data() + start), start);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second > b.second;
    });
    order.erase(std::unique(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                order.end());
    // The names stay where they are; only the starts of those kept take the sorted order.
    all.starts_.clear();
    for (const auto& [unique, start] : order) all.starts_.push_back(start);
    passSeam(ListingSeam::Listed, folderDir);
    return all;
}

std::string findMessage(const std::string& folderDir, std::string_view uniqueName) {
    std::string found;
    const auto take = [&](std::string_view relative) {
        if (uniqueNameOf(relative) == uniqueName) found.assign(relative);
    };
    readMessages(folderDir, take, false);
    return found;
}

void setListingSeam(std::function<void(ListingSeam, const std::string&)> seam) { listingSeam() = std::move(seam); }

}  // namespace platform::mailstore
