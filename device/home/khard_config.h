// khard's configuration: its address books, each a folder of vCard files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace device {

struct KhardAddressBook {
    std::string name;
    std::string path;       // as written, quotes undone
    bool discover = false;  // "type = discover": the path is a pattern of folders
};

// The books of [addressbooks], in the order written.
std::vector<KhardAddressBook> readKhardConfig(std::string_view text);

}  // namespace device
