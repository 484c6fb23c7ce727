// The names that arrive in a Maildir's new/ and cur/ while a reader lists them: a file renamed
// into one of them (a delivery, a move from new/ to cur/, a change of flags, a rewrite) or made
// there. A directory read while its entries are renamed may miss an entry whose old name it has
// not reached yet and whose new one it has passed already; that rename then arrives here.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/linux/unique_fd.h"

namespace platform::mailstore {

// Watched from the making; one thread. Move-only: it owns the watch's descriptor.
class MaildirWatch {
public:
    explicit MaildirWatch(const std::string& folderDir);
    MaildirWatch(MaildirWatch&&) noexcept = default;
    MaildirWatch& operator=(MaildirWatch&&) noexcept = default;

    // Appends every name that arrived since the watch began, as "new/NAME" or "cur/NAME", in the
    // order they arrived. False when some may be missing: the watch could not be set on a
    // folder that exists, or more arrived than the system kept.
    bool takeArrivals(std::vector<std::string>& names);

private:
    linux_host::UniqueFd fd_;
    std::array<int, 2> watches_{-1, -1};  // new/, cur/
    bool complete_ = true;
};

}  // namespace platform::mailstore
