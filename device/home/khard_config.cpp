/*
 * Builds the address book list from the flat values readIniValues gives, starting a book whenever
 * the name under [addressbooks] changes and dropping pathless books at the end.
 */
#include "device/home/khard_config.h"

#include "device/home/ini_text.h"

namespace device {

std::vector<KhardAddressBook> readKhardConfig(std::string_view text) {
    std::vector<KhardAddressBook> books;
    for (const IniValue& value : readIniValues(text)) {
        if (value.sections.size() != 2 || value.sections[0] != "addressbooks") continue;
        // The other keys then fill books.back(), so their order within a section does not matter.
        if (books.empty() || books.back().name != value.sections[1]) books.push_back({value.sections[1], {}, false});
        if (value.key == "path") books.back().path = configObjValue(value.value);
        if (value.key == "type") books.back().discover = configObjValue(value.value) == "discover";
    }
    std::erase_if(books, [](const KhardAddressBook& book) { return book.path.empty(); });
    return books;
}

}  // namespace device
