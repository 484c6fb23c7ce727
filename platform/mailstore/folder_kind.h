// The five folders of a store that the email search reads.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::mailstore {

// In the order the stores hand out their entry ids.
enum class FolderKind { Inbox, Outbox, Drafts, Sent, Deleted };
constexpr std::size_t kFolderCount = 5;

// The MSGFLAG_* bits every message of a folder of that kind has: unsent and from me in the
// Outbox and Drafts, from me in Sent.
uint32_t folderMessageFlags(FolderKind kind);

}  // namespace platform::mailstore
