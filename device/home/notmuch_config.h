// notmuch's configuration: where the mail it indexes lies.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace device {

// database.mail_root, else database.path, escapes undone; none when neither is given.
// notmuch takes a relative one as relative to the home.
std::optional<std::string> readNotmuchMailRoot(std::string_view text);

}  // namespace device
