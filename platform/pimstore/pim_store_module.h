// The personal-information store as a module the device host loads when a search first
// needs it (platform/linux/store_module.h): the table of its entry points.
#pragma once

#include <memory>
#include <string>

#include "platform/linux/unreadable_folders.h"
#include "platform/pim.h"
#include "platform/pimstore/pim_store_mount.h"
#include "platform/pimstore/store_check.h"

namespace platform::pimstore {

struct PimStoreEntryPoints {
    std::unique_ptr<IPOutlookApp> (*createOutlookApp)();
    void (*mountPimStore)(const PimSources& sources);
    void (*setItemDisplayHandler)(ItemDisplayHandler handler);
    FolderCheck (*checkFolder)(const std::string& source, ItemKind kind);
    void (*setUnreadableFolderHandler)(linux_host::UnreadableFolderHandler handler);
};

constexpr const char* kPimStoreModuleFile = "quarrix-pim-store.so";
// extern "C" const void* quarrix_pim_store_entry_points(): the module's PimStoreEntryPoints.
constexpr const char* kPimStoreEntrySymbol = "quarrix_pim_store_entry_points";

}  // namespace platform::pimstore
