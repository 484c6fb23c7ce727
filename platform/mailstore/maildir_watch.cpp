/*
 * Follows files coming to and leaving new/ and cur/ through inotify, and keeps the last event that
 * counts for each unique name. The constructor starts the watches, update drains the queued events
 * into seen_, and lastSeen only looks there, so it knows nothing newer than the last update. Once
 * complete_ turns false, nothing here sets it back, and each later update returns false too.
 */
#include "platform/mailstore/maildir_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

namespace platform::mailstore {

namespace {

constexpr const char* kSubfolders[] = {"new", "cur"};
// IN_ONLYDIR makes a path that is no directory fail with ENOTDIR, which the constructor treats
// like a missing one.
constexpr uint32_t kWatched = IN_MOVED_TO | IN_CREATE | IN_MOVED_FROM | IN_DELETE | IN_ONLYDIR;

}  // namespace

std::string_view uniqueNameOf(std::string_view relativePath) {
    // The path must have its four-character prefix, as substr throws on anything shorter;
    // "cur/17.a:2,S" gives "17.a", and a name without a colon is kept whole.
    const std::string_view name = relativePath.substr(4);  // past "new/" or "cur/"
    return name.substr(0, name.find(':'));
}

// Non-blocking, so that update ends when the queue is empty instead of waiting for the next
// change.
MaildirWatch::MaildirWatch(const std::string& folderDir) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (!fd_.valid()) {
        complete_ = false;
        return;
    }
    for (std::size_t i = 0; i < watches_.size(); ++i) {
        const std::string path = folderDir + "/" + kSubfolders[i];
        watches_[i] = inotify_add_watch(fd_.get(), path.c_str(), kWatched);
        // A subfolder that is not there holds nothing to miss.
        if (watches_[i] < 0 && errno != ENOENT && errno != ENOTDIR) complete_ = false;
    }
}

bool MaildirWatch::update() {
    if (!fd_.valid()) return false;
    // Aligned because the records are read in place as inotify_event.
    alignas(inotify_event) char buffer[16 * 1024];
    std::string relative;
    for (;;) {
        const ssize_t got = read(fd_.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Stepped on before the continue below, which would otherwise meet the same record for
            // ever.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            // The overflow record has no name, so the next check skips it after this mark.
            if ((event->mask & IN_Q_OVERFLOW) != 0) complete_ = false;
            // Folders, and the mail programs' own dot files, are no messages.
            if ((event->mask & IN_ISDIR) != 0 || event->len == 0 || event->name[0] == '.') continue;
            for (std::size_t i = 0; i < watches_.size(); ++i) {
                if (event->wd != watches_[i]) continue;
                relative.assign(kSubfolders[i]).append("/").append(event->name);
                Seen& seen = seen_[std::string(uniqueNameOf(relative))];
                // A rename from "cur/a:2," to "cur/a:2,S" comes as a departure, then an arrival,
                // and ends as Arrived under the new name. If "new/a" is deleted after that, the
                // arrival stands, since the names differ.
                if ((event->mask & (IN_MOVED_TO | IN_CREATE)) != 0) {
                    seen = Seen{Seen::Arrived, relative};
                } else if (seen.what != Seen::Arrived || seen.name == relative) {
                    // What left is the message's file, not another file of its name.
                    seen = Seen{Seen::Left, relative};
                }
            }
        }
    }
    return complete_;
}

MaildirWatch::Seen MaildirWatch::lastSeen(std::string_view uniqueName) const {
    const auto found = seen_.find(std::string(uniqueName));
    // A name without events gets a default Seen.
    return found == seen_.end() ? Seen{} : found->second;
}

}  // namespace platform::mailstore
