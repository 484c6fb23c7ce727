/*
 * Packs a store, folder or message reference into one byte string and reads it back. An id is the
 * magic, one kind byte, then the three fields, each led by a zero byte, so an unused field still
 * shows as empty. Decoding splits at the zero bytes and then checks the fields against what the
 * kind allows.
 */
#include "platform/maildir/entry_ids.h"

#include <vector>

namespace platform::maildir {

namespace {
const std::string kMagic = "QXE1";
}

std::string encodeEntryId(const EntryTarget& target) {
    std::string id = kMagic;
    id.push_back(static_cast<char>(target.kind));
    for (const std::string* field : {&target.store, &target.folder, &target.message}) {
        id.push_back('\0');
        id += *field;
    }
    return id;
}

bool decodeEntryId(const uint8_t* bytes, std::size_t size, EntryTarget& target) {
    if (bytes == nullptr) return false;
    const std::string id(reinterpret_cast<const char*>(bytes), size);
    // The length test also makes the kind byte and the substr after it exist.
    if (id.compare(0, kMagic.size(), kMagic) != 0 || id.size() < kMagic.size() + 1) return false;
    // After the kind: "\0store\0folder\0message".
    const std::string rest = id.substr(kMagic.size() + 1);
    if (rest.empty() || rest[0] != '\0') return false;
    std::vector<std::string> fields;
    for (std::size_t start = 1;;) {
        const std::size_t end = rest.find('\0', start);
        fields.push_back(rest.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // A store id ends in two zero bytes and still splits into three fields, the last two empty. A
    // zero byte within a field would make a fourth and be refused.
    if (fields.size() != 3) return false;
    // target is filled before the checks, so its content counts only when the result is true. A
    // kind byte that matches no case falls through to false.
    target.kind = static_cast<EntryKind>(id[kMagic.size()]);
    target.store = fields[0];
    target.folder = fields[1];
    target.message = fields[2];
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

}  // namespace platform::maildir
