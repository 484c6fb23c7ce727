#include "device/host_text.h"

#include <cstdio>

#include "platform/linux/utf.h"

namespace device {

// Printed text is for reading: whatever is not valid is shown as U+FFFD, one for each lone
// surrogate and one for each byte outside a valid sequence.
std::string toUtf8(std::u16string_view text) { return platform::linux_host::toUtf8Replacing(text); }

std::u16string toUtf16(std::string_view text) { return platform::linux_host::toUtf16Replacing(text); }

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
