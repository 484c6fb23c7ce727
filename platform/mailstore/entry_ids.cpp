#include "platform/mailstore/entry_ids.h"

#include <string_view>

namespace platform::mailstore {

namespace {
constexpr std::string_view kMagic = "QXE1";
}

std::string encodeEntryId(const EntryTarget& target) {
    std::string id(kMagic);
    id.push_back(static_cast<char>(target.kind));
    for (const std::string* field : {&target.store, &target.folder, &target.message}) {
        id.push_back('\0');
        id += *field;
    }
    return id;
}

bool decodeEntryId(const uint8_t* bytes, std::size_t size, EntryTarget& target) {
    if (bytes == nullptr) return false;
    const std::string_view id(reinterpret_cast<const char*>(bytes), size);
    if (id.size() < kMagic.size() + 2 || id.substr(0, kMagic.size()) != kMagic) return false;
    // After the kind: "\0store\0folder\0message".
    std::string_view rest = id.substr(kMagic.size() + 1);
    if (rest[0] != '\0') return false;
    rest.remove_prefix(1);
    std::string_view fields[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t end = rest.find('\0');
        if ((end == std::string_view::npos) != (i == 2)) return false;
        fields[i] = rest.substr(0, end);
        if (end != std::string_view::npos) rest.remove_prefix(end + 1);
    }
    target.store.assign(fields[0]);
    target.folder.assign(fields[1]);
    target.message.assign(fields[2]);
    target.kind = static_cast<EntryKind>(id[kMagic.size()]);
    FolderKind folderKind;
    switch (target.kind) {
    case EntryKind::Store:
        return isPlainName(target.store) && target.folder.empty() && target.message.empty();
    case EntryKind::Folder:
        return isPlainName(target.store) && folderKindOf(target.folder, folderKind) && target.message.empty();
    case EntryKind::Message:
        return isPlainName(target.store) && folderKindOf(target.folder, folderKind) &&
               (target.message.compare(0, 4, "new/") == 0 || target.message.compare(0, 4, "cur/") == 0) &&
               isPlainName(target.message.substr(4));
    }
    return false;
}

}  // namespace platform::mailstore
