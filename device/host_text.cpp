#include "device/host_text.h"

#include <cstdio>

#include "platform/linux/utf.h"

namespace device {

using platform::linux_host::appendUtf16;
using platform::linux_host::appendUtf8;
using platform::linux_host::decodeUtf16;
using platform::linux_host::decodeUtf8;
using platform::linux_host::kReplacementCharacter;

// Printed text is for reading: whatever is not valid is shown as U+FFFD, one for each lone
// surrogate and one for each byte outside a valid sequence.
std::string toUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t code;
        const int length = decodeUtf16(text.data() + i, text.size() - i, code);
        appendUtf8(out, length == 0 ? kReplacementCharacter : code);
        i += length == 0 ? 1 : static_cast<std::size_t>(length);
    }
    return out;
}

std::u16string toUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        char32_t code;
        const int length = decodeUtf8(bytes + i, text.size() - i, code);
        appendUtf16(out, length == 0 ? kReplacementCharacter : code);
        i += length == 0 ? 1 : static_cast<std::size_t>(length);
    }
    return out;
}

std::string quoted(std::string_view utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        default: out += c;
        }
    }
    out += '"';
    return out;
}

std::string quoted(std::u16string_view text) { return quoted(std::string_view(toUtf8(text))); }

void printShellExecute(std::u16string_view verb, std::u16string_view file, std::u16string_view parameters) {
    std::printf("shell-execute %s %s %s\n", toUtf8(verb).c_str(), quoted(file).c_str(), quoted(parameters).c_str());
    std::fflush(stdout);
}

void printDisplay(std::string_view kind, std::string_view uidUtf8) {
    std::printf("display %.*s %s\n", static_cast<int>(kind.size()), kind.data(), quoted(uidUtf8).c_str());
    std::fflush(stdout);
}

}  // namespace device
