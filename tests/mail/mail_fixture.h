// Message stores written by the tests into a temporary device mail folder, and a reader that walks
// the stores through the MAPI operations as any caller would.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/mapi.h"
#include "platform/owners.h"

namespace testing_support {

// 10 May 2006 12:00:00 UTC.
constexpr std::time_t kFixedTime = 1147262400;

class MailFolder {
public:
    MailFolder();
    ~MailFolder();
    MailFolder(const MailFolder&) = delete;
    MailFolder& operator=(const MailFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // Writes mail/<store>/<folder>/<file> ("" folder is the Inbox, file as "cur/1:2,S"),
    // with a fixed modification time. Returns the host path.
    std::filesystem::path add(const std::string& store, const std::string& folder, const std::string& file,
                              const std::string& content, std::time_t modified = kFixedTime);
    // An empty store folder, for stores without messages.
    void addStore(const std::string& store);
    // Mounts the stores the mail folder holds now as the device's (add and addStore do).
    void mount() const;

private:
    std::filesystem::path root_;
};

// A message as the store hands it out.
struct MessageView {
    std::u16string store;
    int folder = 0;  // 0 Inbox, 1 Outbox, 2 Drafts, 3 Sent, 4 Deleted Items
    bool hasSubject = false;
    std::u16string subject;
    bool hasSender = false;
    std::u16string sender;
    bool hasTime = false;
    platform::FILETIME time{};
    uint32_t flags = 0;
    std::vector<std::u16string> recipients;  // "type|name|address" per row
    bool hasBody = false;
    std::u16string body;
};

// A message's properties, recipients and body as read through its interface (store and
// folder left empty).
MessageView viewOf(platform::IMessage* message);

// Every message of every store, in store, folder and contents order.
std::vector<MessageView> readAllMessages();

// The whole of a body stream as it hands it out, in reads of readSize bytes (UTF-16LE
// bytes); "no body" for no stream, and "<read failed>" after what was read when a read fails.
std::string streamBytes(platform::ObjectPtr<platform::IStream> stream, platform::ULONG readSize);

// A message text with the given header lines and body, lines joined with "\n".
std::string mailText(const std::vector<std::string>& headers, const std::string& body);

// The FILETIME of a UTC calendar time.
platform::FILETIME fileTimeOf(int year, int month, int day, int hour, int minute, int second);

}  // namespace testing_support
