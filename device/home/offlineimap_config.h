// offlineimap's configuration (.offlineimaprc): the local Maildir repositories it fills.
// Its Python hooks (pythonfile, the *eval settings) are text like the rest: never run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace device {

struct OfflineimapRepository {
    std::string name;          // "[Repository NAME]"
    std::string localfolders;  // as written
};

// The repositories of type Maildir that name their localfolders, in the order written.
std::vector<OfflineimapRepository> readOfflineimapConfig(std::string_view text);

}  // namespace device
