// mbsync's configuration (isyncrc, .mbsyncrc): the Maildir stores it fills.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace device {

struct MbsyncMaildirStore {
    std::string name;
    std::optional<std::string> path;   // the folder the mailboxes lie in
    std::optional<std::string> inbox;  // the Inbox; mbsync's default is ~/Maildir
    std::string subFolders;            // "Verbatim", "Maildir++", "Legacy" or empty
};

// Every "MaildirStore NAME" section, in the order written. A section ends at the next
// section's keyword or at an empty line; keywords are read in any letter case and values
// may be quoted.
std::vector<MbsyncMaildirStore> readMbsyncConfig(std::string_view text);

}  // namespace device
