// Host names round-trip through their device form, into fields of any width; and any device
// text that maps to host bytes maps back to a device text that gives the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/posix/name_mapping.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

void hostRoundTrip(const char* name, std::size_t size) {
    // One unit per byte at most, plus the terminator.
    std::vector<char16_t> device(size + 1);
    const long units = platform::hostNameToDevice(name, size, device.data(), device.size());
    check(units >= 0 && static_cast<std::size_t>(units) <= size && device[static_cast<std::size_t>(units)] == 0);
    for (long i = 0; i < units; ++i) check(device[static_cast<std::size_t>(i)] != u'\\');
    std::string back;
    check(platform::deviceTextToHost(device.data(), static_cast<std::size_t>(units), back));
    check(back == std::string(name, size));

    // A field one unit too narrow: refused, with nothing written past its end.
    if (units > 0) {
        std::vector<char16_t> narrow(static_cast<std::size_t>(units));
        check(platform::hostNameToDevice(name, size, narrow.data(), narrow.size()) == -1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const auto* bytes = reinterpret_cast<const char*>(data);
    // A host name never holds a zero byte or a "/"; such inputs still go the device way.
    bool hostName = true;
    for (std::size_t i = 0; i < size; ++i) hostName = hostName && data[i] != 0 && data[i] != '/';
    if (hostName) hostRoundTrip(bytes, size);

    std::vector<char16_t> text(size / 2);
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
    std::string host;
    if (platform::deviceTextToHost(text.data(), text.size(), host)) {
        std::vector<char16_t> device(host.size() + 1);
        const long units = platform::hostNameToDevice(host.data(), host.size(), device.data(), device.size());
        check(units >= 0);
        std::string again;
        check(platform::deviceTextToHost(device.data(), static_cast<std::size_t>(units), again) && again == host);
    }
    return 0;
}
