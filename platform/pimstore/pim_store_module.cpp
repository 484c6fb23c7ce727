// What the store's module gives the host: its entry points, and nothing else of its own or
// of the libraries it is linked with.
#include "platform/pimstore/pim_store_module.h"

extern "C" __attribute__((visibility("default"))) const void* quarrix_pim_store_entry_points() {
    static const platform::pimstore::PimStoreEntryPoints entryPoints{
        &platform::createOutlookApp, &platform::mountPimStore, &platform::setItemDisplayHandler,
        &platform::pimstore::checkFolder, &platform::linux_host::setUnreadableFolderHandler};
    return &entryPoints;
}
