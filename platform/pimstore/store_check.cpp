#include "platform/pimstore/store_check.h"

#include <algorithm>
#include <string_view>

#include "platform/pimstore/folder_files.h"

namespace platform::pimstore {

namespace {

// The store reads no file larger than this, either.
constexpr int64_t kLargestFile = int64_t{256} << 20;

bool containsIgnoringAsciiCase(std::string_view text, std::string_view upperNeedle) {
    const auto found = std::search(text.begin(), text.end(), upperNeedle.begin(), upperNeedle.end(), [](char a, char b) {
        return (a >= 'a' && a <= 'z' ? static_cast<char>(a - 'a' + 'A') : a) == b;
    });
    return found != text.end();
}

// Why a readable file gives the store nothing, or empty when it may give something. Only the
// markers are looked for: whether each card or component parses is the store's own affair,
// and the item counts show it.
std::string emptyReason(const std::string& content, ItemKind kind) {
    if (content.empty()) return "empty";
    if (kind == ItemKind::Contact) return containsIgnoringAsciiCase(content, "BEGIN:VCARD") ? "" : "no vCard in it";
    const char* component = kind == ItemKind::Appointment ? "BEGIN:VEVENT" : "BEGIN:VTODO";
    return containsIgnoringAsciiCase(content, component)
               ? ""
               : (kind == ItemKind::Appointment ? "no event in it" : "no to-do in it");
}

}  // namespace

FolderCheck checkFolder(const std::string& folder, ItemKind kind) {
    FolderCheck check;
    if (folder.empty()) return check;
    const std::vector<FolderFile> files = listFolderFiles(folder, kind == ItemKind::Contact ? ".vcf" : ".ics");
    check.files = files.size();
    for (const FolderFile& file : files) {
        const std::optional<std::string> content = readWholeFile(folder + "/" + file.name, kLargestFile);
        std::string reason;
        if (!content)
            reason = file.signature.size > kLargestFile ? "larger than 256 MiB" : "unreadable";
        else
            reason = emptyReason(*content, kind);
        if (!reason.empty()) check.passedOver.push_back({file.name, reason});
    }
    return check;
}

}  // namespace platform::pimstore
