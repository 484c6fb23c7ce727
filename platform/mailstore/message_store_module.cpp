// What the stores' module gives the host: their entry points, and nothing else of their own
// or of the libraries they are linked with.
#include "platform/mailstore/message_store_mount.h"
#include "platform/mailstore/message_store_module.h"

extern "C" __attribute__((visibility("default"))) const void* quarrix_message_store_entry_points() {
    static const platform::mailstore::MessageStoreEntryPoints entryPoints{
        &platform::mountMessageStores, &platform::MAPIInitialize, &platform::MAPIUninitialize,
        &platform::MAPILogonEx,        &platform::MAPIFreeBuffer, &platform::FreeProws,
        &platform::mailstore::checkMailFolder, &platform::setMessageGoneHandler,
        &platform::linux_host::setUnreadableFolderHandler};
    return &entryPoints;
}
