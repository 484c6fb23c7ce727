// The entry points: initialisation, log-on and the mount of the mail folder.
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
std::string mountedMailDir;
bool mounted = false;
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

void mountMessageStores(const std::string& mailDir) {
    std::lock_guard lock(state);
    mountedMailDir = mailDir;
    mounted = true;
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
    if (!mounted) return MAPI_E_CALL_FAILED;
    *session = new mailstore::Session(mountedMailDir);
    return S_OK;
}

}  // namespace platform
