/*
 * Packs an entry target into a byte string and unpacks it again: magic, kind letter, then store
 * number, folder and message, each led by a zero byte. The last field is a name for Maildir
 * messages and three hexadecimal numbers for mbox ones. Decoding checks the frame first, then the
 * fields by kind. It fills the target as it goes, so after a false result the target's contents
 * mean nothing.
 */
#include "platform/mailstore/entry_ids.h"

#include <charconv>
#include <string_view>

#include "platform/mailstore/maildir_layout.h"

namespace platform::mailstore {

namespace {

constexpr std::string_view kMagic = "QXE2";

// An mbox message's position as three hexadecimal numbers, "OFFSET-LENGTH-FINGERPRINT".
std::string mboxText(const MboxPosition& position) {
    // Offset 4096, length 255 and fingerprint 10 give "1000-ff-a".
    std::string text;
    for (const uint64_t number : {position.offset, position.length, position.fingerprint}) {
        // Sixteen hexadecimal digits hold any 64-bit value, so to_chars cannot run out of room; it
        // writes no closing zero, hence the append up to result.ptr.
        char digits[16];
        const auto result = std::to_chars(digits, digits + sizeof digits, number, 16);
        if (!text.empty()) text.push_back('-');
        text.append(digits, result.ptr);
    }
    return text;
}

bool readMboxText(std::string_view text, MboxPosition& position) {
    uint64_t* numbers[] = {&position.offset, &position.length, &position.fingerprint};
    for (std::size_t i = 0; i < 3; ++i) {
        // The first two numbers end at a dash and the third takes all that is left, so a further
        // dash fails the full-length check below.
        const std::size_t end = i < 2 ? text.find('-') : text.size();
        if (end == 0 || end == std::string_view::npos) return false;
        const auto result = std::from_chars(text.data(), text.data() + end, *numbers[i], 16);
        // from_chars stops quietly at the first character that is no digit; comparing the end
        // refuses "1f?" while ec catches a number too large for 64 bits.
        if (result.ec != std::errc() || result.ptr != text.data() + end) return false;
        text.remove_prefix(i < 2 ? end + 1 : end);
    }
    return true;
}

bool readStore(std::string_view text, uint32_t& store) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), store);
    // The whole field must be the number: "3x", an empty field and values past 32 bits are
    // refused.
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

}  // namespace

std::string encodeEntryId(const EntryTarget& target) {
    std::string id(kMagic);
    id.push_back(static_cast<char>(target.kind));
    // Ids contain zero bytes, so their length has to travel with them; read as a C string, one
    // would end after the kind.
    id.push_back('\0');
    id += std::to_string(target.store);
    id.push_back('\0');
    // A zero byte inside the folder or message would make a fourth field, and decoding would
    // refuse the id.
    id += target.folder;
    id.push_back('\0');
    id += target.kind == EntryKind::MboxMessage ? mboxText(target.mbox) : target.message;
    return id;
}

bool decodeEntryId(const uint8_t* bytes, std::size_t size, EntryTarget& target) {
    if (bytes == nullptr) return false;
    const std::string_view id(reinterpret_cast<const char*>(bytes), size);
    // The two extra bytes are the kind and the zero after it, so rest below has at least one byte
    // to look at.
    if (id.size() < kMagic.size() + 2 || id.substr(0, kMagic.size()) != kMagic) return false;
    // After the kind: "\0store\0folder\0message".
    std::string_view rest = id.substr(kMagic.size() + 1);
    if (rest[0] != '\0') return false;
    rest.remove_prefix(1);
    std::string_view fields[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t end = rest.find('\0');
        // Exactly three fields: the first two must end at a zero, and the last must not contain
        // one.
        if ((end == std::string_view::npos) != (i == 2)) return false;
        fields[i] = rest.substr(0, end);
        if (end != std::string_view::npos) rest.remove_prefix(end + 1);
    }
    if (!readStore(fields[0], target.store)) return false;
    target.folder.assign(fields[1]);
    target.message.clear();
    target.mbox = MboxPosition{};
    // The letter may be none of the known kinds; it then matches no case and ends at the final
    // false.
    target.kind = static_cast<EntryKind>(id[kMagic.size()]);
    FolderKind folderKind;
    switch (target.kind) {
    case EntryKind::Store:
        return target.folder.empty() && fields[2].empty();
    case EntryKind::Folder:
        return folderKindOf(target.folder, folderKind) && fields[2].empty();
    case EntryKind::Message:
        target.message.assign(fields[2]);
        // The prefix test comes before substr(4), which would throw on a message shorter than four
        // characters.
        return folderKindOf(target.folder, folderKind) &&
               (target.message.compare(0, 4, "new/") == 0 || target.message.compare(0, 4, "cur/") == 0) &&
               isPlainName(target.message.substr(4));
    case EntryKind::MboxMessage:
        return folderKindOf(target.folder, folderKind) && readMboxText(fields[2], target.mbox);
    }
    return false;
}

}  // namespace platform::mailstore
