// The message stores as a module the device host loads when a search first needs them
// (platform/linux/store_module.h): the table of their entry points.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/linux/unreadable_folders.h"
#include "platform/mailstore/store_check.h"
#include "platform/mapi.h"

namespace platform::mailstore {

struct MessageStoreEntryPoints {
    void (*mountMessageStores)(std::vector<MessageStoreSource> stores);
    HRESULT (*initialize)(void* init);
    void (*uninitialize)();
    HRESULT (*logonEx)(uintptr_t uiParam, const char16_t* profileName, const char16_t* password, ULONG flags,
                       IMAPISession** session);
    void (*freeBuffer)(void* buffer);
    void (*freeProws)(SRowSet* rows);
    MailCheck (*checkMailFolder)(const std::string& mailDir);
    void (*setMessageGoneHandler)(std::function<void(const std::string& hostPath)> handler);
    void (*setUnreadableFolderHandler)(linux_host::UnreadableFolderHandler handler);
};

constexpr const char* kMessageStoreModuleFile = "quarrix-message-store.so";
// extern "C" const void* quarrix_message_store_entry_points(): the module's MessageStoreEntryPoints.
constexpr const char* kMessageStoreEntrySymbol = "quarrix_message_store_entry_points";

}  // namespace platform::mailstore
