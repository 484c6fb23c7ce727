// While a folder's contents table lives, it lends what it reads ahead for the messages of its
// folder: loads of them on the thread that made the table (its one taker), through any session
// (a search opens a folder's table through one session and its messages through another),
// take them from there instead of reading them. Each folder's messages come from its own
// table's reading, whatever other tables are open; of two live tables over the same folder,
// the one made last lends. The table withdraws it before it goes.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform::mailstore {

// Every thread's tables lend here, so the list is read and written only under its lock; each
// thread takes only its own tables' readings.
template <class Reading>
class LentReadings {
public:
    void lend(std::string_view folder, const std::shared_ptr<Reading>& reading) {
        const std::lock_guard lock(mutex_);
        lent_.push_back(Entry{std::string(folder), std::this_thread::get_id(), reading, reading.get()});
    }

    void withdraw(const Reading& reading) {
        const std::lock_guard lock(mutex_);
        std::erase_if(lent_, [&](const Entry& entry) { return entry.identity == &reading; });
    }

    // The reading lent for the folder to this thread, newest first; null when there is none.
    std::shared_ptr<Reading> lent(std::string_view folder) {
        const std::thread::id self = std::this_thread::get_id();
        const std::lock_guard lock(mutex_);
        for (auto it = lent_.rbegin(); it != lent_.rend(); ++it)
            if (it->taker == self && it->folder == folder) return it->reading.lock();
        return nullptr;
    }

private:
    struct Entry {
        std::string folder;
        std::thread::id taker;
        std::weak_ptr<Reading> reading;
        const Reading* identity;
    };

    std::mutex mutex_;
    std::vector<Entry> lent_;
};

}  // namespace platform::mailstore
