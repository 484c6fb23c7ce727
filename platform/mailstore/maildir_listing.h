// The messages of a Maildir folder as a search lists them, and a message found again by its
// unique name, while a synchroniser renames files under the reader.
//
// A Maildir message is known by its unique name, the part of its file name before ":2,": a
// synchroniser renames it within cur/ when its flags change, moves it from new/ to cur/ once it
// is seen, rewrites it through tmp/ under the same name, and none of that makes it another
// message. A listing reads new/ and then cur/ with a watch on both (maildir_watch.h): an entry
// that stands in one of them throughout is read once by the directory reads, and one renamed
// while they run (which a directory read may miss, its old name not reached yet and its new one
// passed already) arrives through the watch with its new name. So every message that exists
// from the listing's start to its end is listed, under one of its names; a move from new/ to
// cur/ while they are read gives it twice, and it is kept once, under the name seen last. Should
// the watch fail or overflow, the folder is read a second time and the two readings joined.
//
// Between the listing and the reading of a message, or a search and a tap on its hit, the file
// may be renamed again: it is then looked up once more by its unique name (findMessage), in the
// same way, before the message counts as gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::mailstore {

// The messages of a folder: "new/NAME" and "cur/NAME", one per unique name, in the byte order of
// the unique names. A missing new/ or cur/ holds nothing. The names lie one after another in one
// text, each ended by a zero, so a large folder costs a few bytes a message.
class MessageList {
public:
    std::size_t size() const { return starts_.size(); }
    std::string_view operator[](std::size_t i) const { return std::string_view(names_.data() + starts_[i]); }

private:
    friend MessageList listFolderMessages(const std::string& folderDir);
    std::string names_;
    std::vector<uint32_t> starts_;
};

MessageList listFolderMessages(const std::string& folderDir);

// The unique name of a message's "new/NAME" or "cur/NAME".
std::string_view uniqueNameOf(std::string_view relativePath);

// The message with that unique name as the folder holds it now ("cur/NAME:2,RS"); empty when
// neither new/ nor cur/ holds it.
std::string findMessage(const std::string& folderDir, std::string_view uniqueName);

// Where a test changes a folder while the store reads it, on the thread that lists.
enum class ListingSeam {
    NewRead,  // new/ has been read, cur/ not yet
    CurRead,  // cur/ has been read, the watch not yet taken
    Listed,   // the listing is done: its messages are read next
};
void setListingSeam(std::function<void(ListingSeam, const std::string& folderDir)> seam);

}  // namespace platform::mailstore
