// The entry points: initialisation, log-on and the mount of the stores.
#include <functional>
#include <mutex>
#include <string>
#include <utility>

#include "platform/mailstore/message_store_mount.h"
#include "platform/mailstore/store_objects.h"
#include "platform/mapi.h"

namespace platform {

namespace {

std::mutex state;
mailstore::MessageStores mountedStores;  // null until mounted
int initializations = 0;
// Set by the host before the program starts and called on the program's thread: no lock.
std::function<void(const std::string&)> messageGoneHandler;

}  // namespace

namespace mailstore {

void tellMessageGone(const std::string& hostPath) {
    if (messageGoneHandler) messageGoneHandler(hostPath);
}

}  // namespace mailstore

void setMessageGoneHandler(std::function<void(const std::string& hostPath)> handler) {
    messageGoneHandler = std::move(handler);
}

void mountMessageStores(std::vector<MessageStoreSource> stores) {
    auto mounted = std::make_shared<const std::vector<MessageStoreSource>>(std::move(stores));
    std::lock_guard lock(state);
    mountedStores = std::move(mounted);
}

HRESULT MAPIInitialize(void*) {
    std::lock_guard lock(state);
    ++initializations;
    return S_OK;
}

void MAPIUninitialize() {
    std::lock_guard lock(state);
    if (initializations > 0) --initializations;
}

HRESULT MAPILogonEx(uintptr_t, const char16_t*, const char16_t*, ULONG, IMAPISession** session) {
    if (session == nullptr) return MAPI_E_INVALID_PARAMETER;
    *session = nullptr;
    std::lock_guard lock(state);
    if (initializations == 0) return MAPI_E_NOT_INITIALIZED;
    if (mountedStores == nullptr) return MAPI_E_CALL_FAILED;
    *session = new mailstore::Session(mountedStores);
    return S_OK;
}

}  // namespace platform
