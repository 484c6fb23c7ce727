// Loading a store's implementation when its first search needs it. The message and the
// personal-information stores are modules of their own (lib/quarrix/ beside the program's
// bin/, in the build tree as installed): their libraries (GMime, KDE's contacts, libical)
// are then loaded only by a run that reads mail, contacts or a calendar, not by every start.
#pragma once

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace platform::linux_host {

// The folder the program's modules are in: lib/quarrix/ beside the folder of the running
// executable.
inline std::string moduleFolder() {
    std::string self(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= self.size()) return "lib/quarrix/";
    self.resize(static_cast<std::size_t>(length));
    return self.substr(0, self.rfind('/') + 1) + "../lib/quarrix/";
}

// The entry table that the module fileName gives through its function entrySymbol. The module
// is loaded on the first call and stays until the process ends, as the objects it hands out
// do. Null, and said on standard error, when it cannot be loaded: its store then reads as
// having nothing in it.
inline const void* loadStoreModule(const char* fileName, const char* entrySymbol) {
    const std::string path = moduleFolder() + fileName;
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        std::fprintf(stderr, "quarrix: cannot load %s: %s\n", path.c_str(), ::dlerror());
        return nullptr;
    }
    using EntryFunction = const void* (*)();
    const auto entry = reinterpret_cast<EntryFunction>(::dlsym(module, entrySymbol));
    if (entry == nullptr) {
        std::fprintf(stderr, "quarrix: %s has no %s\n", path.c_str(), entrySymbol);
        return nullptr;
    }
    return entry();
}

}  // namespace platform::linux_host
