#include "device/host_text.h"

#include <cstdio>

#include "platform/linux/utf.h"

namespace device {

// Printed text is for reading: whatever is not valid is shown as U+FFFD, one for each lone
// surrogate and one for each byte outside a valid sequence.
std::string toUtf8(std::u16string_view text) { return platform::linux_host::toUtf8Replacing(text); }

std::u16string toUtf16(std::string_view text) { return platform::linux_host::toUtf16Replacing(text); }

// One escaping for everything the host prints from the device: a name or text may hold any
// character, and none of them may reach a terminal as a control (an escape sequence in a file
// name would otherwise rewrite the screen the user reads).
std::string escaped(std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(utf8.size());
    auto hexByte = [&out](unsigned char byte) {
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xf];
    };
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (byte < 0x20 || byte == 0x7f) {
            hexByte(byte);
        } else if (byte == 0xc2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0x80 && static_cast<unsigned char>(utf8[i + 1]) < 0xa0) {
            // U+0080 to U+009F, the C1 controls, in UTF-8.
            hexByte(byte);
            hexByte(static_cast<unsigned char>(utf8[++i]));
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
