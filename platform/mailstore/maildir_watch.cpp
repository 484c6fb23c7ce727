#include "platform/mailstore/maildir_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace platform::mailstore {

namespace {

constexpr const char* kSubfolders[] = {"new", "cur"};
constexpr uint32_t kArrivals = IN_MOVED_TO | IN_CREATE | IN_ONLYDIR | IN_EXCL_UNLINK;

}  // namespace

MaildirWatch::MaildirWatch(const std::string& folderDir)
    : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (!fd_.valid()) {
        complete_ = false;
        return;
    }
    for (std::size_t i = 0; i < watches_.size(); ++i) {
        const std::string path = folderDir + "/" + kSubfolders[i];
        watches_[i] = inotify_add_watch(fd_.get(), path.c_str(), kArrivals);
        // A subfolder that is not there holds nothing to miss.
        if (watches_[i] < 0 && errno != ENOENT && errno != ENOTDIR) complete_ = false;
    }
}

bool MaildirWatch::takeArrivals(std::vector<std::string>& names) {
    if (!fd_.valid()) return false;
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t got = read(fd_.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if ((event->mask & IN_Q_OVERFLOW) != 0) complete_ = false;
            if ((event->mask & IN_ISDIR) != 0 || event->len == 0) continue;
            for (std::size_t i = 0; i < watches_.size(); ++i) {
                if (event->wd == watches_[i]) names.push_back(std::string(kSubfolders[i]) + "/" + event->name);
            }
        }
    }
    return complete_;
}

}  // namespace platform::mailstore
