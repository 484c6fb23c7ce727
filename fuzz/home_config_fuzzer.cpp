// The readers of the person's programs' configuration files, on any bytes: each reads the text
// as its program's file would be read, and every path it gives expands to an absolute path with
// no "/" at its end (or to nothing, for an empty one).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "device/home/home_environment.h"
#include "device/home/khal_config.h"
#include "device/home/khard_config.h"
#include "device/home/mbsync_config.h"
#include "device/home/notmuch_config.h"
#include "device/home/offlineimap_config.h"
#include "device/home/thunderbird_profiles.h"
#include "device/home/todoman_config.h"
#include "device/home/vdirsyncer_config.h"

namespace {

const device::HomeEnvironment kHome{"/home/ann", {{"HOME", "/home/ann"}, {"MAIL", "/var/mail/ann"}, {"EMPTY", ""}}};

void expands(const std::string& path) {
    const std::string expanded = kHome.expand(path, "/home/ann");
    if (expanded.empty()) {
        if (!path.empty()) std::abort();
        return;
    }
    if (expanded.front() != '/' || (expanded.size() > 1 && expanded.back() == '/')) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto& storage : device::readVdirsyncerConfig(text)) expands(storage.path);
    for (const auto& book : device::readKhardConfig(text)) expands(book.path);
    for (const auto& calendar : device::readKhalConfig(text)) expands(calendar.path);
    if (const auto path = device::readTodomanPath(text)) expands(*path);
    for (const auto& store : device::readMbsyncConfig(text)) {
        if (store.path) expands(*store.path);
        if (store.inbox) expands(*store.inbox);
    }
    for (const auto& repository : device::readOfflineimapConfig(text)) expands(repository.localfolders);
    if (const auto root = device::readNotmuchMailRoot(text)) expands(*root);
    for (const auto& profile : device::readThunderbirdProfiles(text)) expands(profile.path);
    return 0;
}
