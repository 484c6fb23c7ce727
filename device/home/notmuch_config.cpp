/*
 * Picks the mail folder from the [database] values, where mail_root wins over path whichever comes
 * first.
 */
#include "device/home/notmuch_config.h"

#include "device/home/ini_text.h"

namespace device {

std::optional<std::string> readNotmuchMailRoot(std::string_view text) {
    std::optional<std::string> mailRoot, path;
    for (const IniValue& value : readIniValues(text)) {
        // Empty values are skipped, so an empty mail_root does not hide a path.
        if (value.sections != std::vector<std::string>{"database"} || value.value.empty()) continue;
        if (value.key == "mail_root") mailRoot = keyFileValue(value.value);
        if (value.key == "path") path = keyFileValue(value.value);
    }
    return mailRoot ? mailRoot : path;
}

}  // namespace device
