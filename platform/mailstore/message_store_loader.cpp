// The stores' entry points in the device host, which loads the stores' module when a search
// first asks for a session. Until then the mount is only kept, and handed to the module as
// it loads.
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/linux/store_module.h"
#include "platform/mailstore/message_store_module.h"
#include "platform/mailstore/message_store_mount.h"

namespace platform {

namespace {

// Forwards mail calls to a table of entry points that is fetched once and shared by all threads. A
// mount or a handler that arrives before the load is parked under a mutex and passed on by the
// thread that loads; one that arrives later goes straight to the module. Calls that open or check
// something trigger the load, while calls that release something do not.
struct Pending {
    std::mutex mutex;
    // Read and written only with mutex held.
    bool loaded = false;
    // Unset means no mount was asked for, which differs from a mount of an empty list: that one is
    // still passed on. A second mount before the load replaces the first.
    std::optional<std::vector<MessageStoreSource>> stores;
    std::function<void(const std::string&)> messageGone;
};

Pending& pending() {
    static Pending instance;
    return instance;
}

const mailstore::MessageStoreEntryPoints* module() {
    // The static's initializer runs once and other threads wait for it, so a failed load is
    // remembered as null and not tried again.
    static const auto* const entryPoints = [] {
        const auto* loaded = static_cast<const mailstore::MessageStoreEntryPoints*>(
            linux_host::loadStoreModule(mailstore::kMessageStoreModuleFile, mailstore::kMessageStoreEntrySymbol));
        Pending& state = pending();
        // Held through the hand-over, so a concurrent setter either parks its value in time or
        // sees loaded and waits in module(). The mutex is not recursive: nothing called under it
        // may come back to the setters here.
        std::lock_guard lock(state.mutex);
        // Set after a failed load too; setters then stop parking values, and drop them on the null
        // table.
        state.loaded = true;
        if (loaded != nullptr) loaded->setUnreadableFolderHandler(linux_host::tellTheHost);
        if (loaded != nullptr && state.stores) loaded->mountMessageStores(std::move(*state.stores));
        if (loaded != nullptr && state.messageGone) loaded->setMessageGoneHandler(std::move(state.messageGone));
        return loaded;
    }();
    return entryPoints;
}

// For what gives back what the module handed out: nothing was, until it loaded.
const mailstore::MessageStoreEntryPoints* loadedModule() {
    {
        Pending& state = pending();
        std::lock_guard lock(state.mutex);
        if (!state.loaded) return nullptr;
    }
    return module();
}

}  // namespace

void mountMessageStores(std::vector<MessageStoreSource> stores) {
    {
        Pending& state = pending();
        std::lock_guard lock(state.mutex);
        if (!state.loaded) {
            state.stores = std::move(stores);
            return;
        }
    }
    if (const mailstore::MessageStoreEntryPoints* loaded = module()) loaded->mountMessageStores(std::move(stores));
}

void setMessageGoneHandler(std::function<void(const std::string& hostPath)> handler) {
    {
        Pending& state = pending();
        std::lock_guard lock(state.mutex);
        if (!state.loaded) {
            state.messageGone = std::move(handler);
            return;
        }
    }
    if (const mailstore::MessageStoreEntryPoints* stores = module()) stores->setMessageGoneHandler(std::move(handler));
}

HRESULT MAPIInitialize(void* init) {
    const mailstore::MessageStoreEntryPoints* stores = module();
    return stores != nullptr ? stores->initialize(init) : MAPI_E_CALL_FAILED;
}

void MAPIUninitialize() {
    if (const mailstore::MessageStoreEntryPoints* stores = loadedModule()) stores->uninitialize();
}

HRESULT MAPILogonEx(uintptr_t uiParam, const char16_t* profileName, const char16_t* password, ULONG flags,
                    IMAPISession** session) {
    const mailstore::MessageStoreEntryPoints* stores = module();
    if (stores != nullptr) return stores->logonEx(uiParam, profileName, password, flags, session);
    // The caller's pointer is cleared on failure, so it never keeps a stale session.
    if (session != nullptr) *session = nullptr;
    return MAPI_E_CALL_FAILED;
}

void MAPIFreeBuffer(void* buffer) {
    if (const mailstore::MessageStoreEntryPoints* stores = loadedModule(); stores != nullptr && buffer != nullptr)
        stores->freeBuffer(buffer);
}

void FreeProws(SRowSet* rows) {
    if (const mailstore::MessageStoreEntryPoints* stores = loadedModule(); stores != nullptr && rows != nullptr)
        stores->freeProws(rows);
}

namespace mailstore {

MailCheck checkMailFolder(const std::string& mailDir) {
    // Loads the module if need be, which also mounts the parked stores; a failed load gives a
    // default MailCheck.
    const MessageStoreEntryPoints* stores = module();
    return stores != nullptr ? stores->checkMailFolder(mailDir) : MailCheck{};
}

}  // namespace mailstore

}  // namespace platform
