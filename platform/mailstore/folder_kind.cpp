/*
 * Maps a folder's kind to the flag bits its messages share; Inbox and Deleted add none.
 */
#include "platform/mailstore/folder_kind.h"

#include "platform/mapi.h"

namespace platform::mailstore {

uint32_t folderMessageFlags(FolderKind kind) {
    if (kind == FolderKind::Drafts || kind == FolderKind::Outbox) return MSGFLAG_UNSENT | MSGFLAG_FROMME;
    if (kind == FolderKind::Sent) return MSGFLAG_FROMME;
    return 0;
}

}  // namespace platform::mailstore
