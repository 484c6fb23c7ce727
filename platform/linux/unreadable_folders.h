// A folder of the person's contacts, calendars or mail that a search meets and cannot read is
// told to the host, once a folder: an empty result must never hide it. Nothing is told until
// the host sets a handler (a check tells these folders in its own report instead). Each store
// module has this state of its own, and its loader sets the module's handler to tellTheHost.
//
// Any thread: the stores read on threads of their own as well. The handler runs under the lock.
#pragma once

#include <cerrno>
#include <cstring>
#include <functional>
#include <mutex>
#include <set>
#include <string>

namespace platform::linux_host {

using UnreadableFolderHandler = std::function<void(const std::string& folder, const std::string& reason)>;

struct UnreadableFolders {
    std::mutex lock;
    UnreadableFolderHandler handler;  // under lock
    std::set<std::string> told;       // under lock
};

inline UnreadableFolders& unreadableFolders() {
    static UnreadableFolders state;
    return state;
}

inline void setUnreadableFolderHandler(UnreadableFolderHandler handler) {
    UnreadableFolders& state = unreadableFolders();
    const std::lock_guard<std::mutex> guard(state.lock);
    state.handler = std::move(handler);
    state.told.clear();
}

// The folder and why it cannot be read, to the handler, unless told already.
inline void tellUnreadableFolder(const std::string& folder, const std::string& reason) {
    UnreadableFolders& state = unreadableFolders();
    const std::lock_guard<std::mutex> guard(state.lock);
    if (!state.handler || !state.told.insert(folder).second) return;
    state.handler(folder, reason);
}

// After a failed open of the folder, with the error it gave. A folder that is not there is an
// empty one, not a fault: nothing is told of it.
inline void tellUnreadableFolder(const std::string& folder, int error) {
    if (error == ENOENT || error == ENOTDIR || error == 0) return;
    tellUnreadableFolder(folder, std::strerror(error));
}

// A store loaded as a module (store_module.h) keeps a state of its own: the host hands it this
// handler, which tells the host's.
inline void tellTheHost(const std::string& folder, const std::string& reason) { tellUnreadableFolder(folder, reason); }

}  // namespace platform::linux_host
