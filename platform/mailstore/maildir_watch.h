// What happens in a Maildir's new/ and cur/ while the store reads them: a file renamed into one
// of them (a delivery, a move from new/ to cur/, a change of flags, a rewrite over the old file)
// or made there arrives; one renamed out of them or deleted leaves. A directory read while its
// entries are renamed may miss an entry whose old name it has not reached yet and whose new one
// it has passed already: that rename arrives here. Kept from the listing of a folder to the end
// of its reading, it also tells where a message has gone since, by its unique name.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/linux/unique_fd.h"

namespace platform::mailstore {

// Watched from its making; one thread at a time. Move-only: it owns the watch's descriptor.
class MaildirWatch {
public:
    explicit MaildirWatch(const std::string& folderDir);
    MaildirWatch(MaildirWatch&&) noexcept = default;
    MaildirWatch& operator=(MaildirWatch&&) noexcept = default;

    // Takes in what happened since the last look. False when something may have been missed:
    // no watch could be set on a folder that exists, or more happened than the system kept.
    bool update();

    // The last thing seen happen to the message of a unique name since the watch began.
    struct Seen {
        enum What { Nothing, Arrived, Left } what = Nothing;
        std::string name;  // "new/NAME" or "cur/NAME": where it arrived, or what left
    };
    Seen lastSeen(std::string_view uniqueName) const;

    // Calls visit(uniqueName, seen) for every message something was seen happen to.
    template <typename Visit>
    void forEachSeen(Visit visit) const {
        for (const auto& [unique, seen] : seen_) visit(std::string_view(unique), seen);
    }

private:
    linux_host::UniqueFd fd_;
    std::array<int, 2> watches_{-1, -1};  // new/, cur/
    bool complete_ = true;
    std::unordered_map<std::string, Seen> seen_;  // by unique name
};

// The unique name of a message's "new/NAME" or "cur/NAME": NAME up to its ":2," info.
std::string_view uniqueNameOf(std::string_view relativePath);

}  // namespace platform::mailstore
