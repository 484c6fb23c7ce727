#include "device/host_text.h"

#include <cstdio>

#include "platform/linux/utf.h"

namespace device {

// Printed text is for reading: whatever is not valid is shown as U+FFFD, one for each lone
// surrogate and one for each byte outside a valid sequence.
std::string toUtf8(std::u16string_view text) { return platform::linux_host::toUtf8Replacing(text); }

std::u16string toUtf16(std::string_view text) { return platform::linux_host::toUtf16Replacing(text); }

std::string escaped(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        default: out += c;
        }
    }
    return out;
}

std::string withoutControls(std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (byte < 0x20 || byte == 0x7f) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

std::string escaped(std::u16string_view text) { return escaped(std::string_view(toUtf8(text))); }

std::string quoted(std::string_view utf8) {
    std::string out = "\"";
    out += escaped(utf8);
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
