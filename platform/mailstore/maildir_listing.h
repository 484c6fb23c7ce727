// The messages of a Maildir folder as a search lists them, and a message found again by its
// unique name, while a synchroniser renames files under the reader.
//
// A Maildir message is known by its unique name, the part of its file name before ":2,": a
// synchroniser renames it within cur/ when its flags change, moves it from new/ to cur/ once it
// is seen, rewrites it through tmp/ under the same name, and none of that makes it another
// message.
//
// A listing sets a watch on new/ and cur/ (maildir_watch.h), then reads new/ and then cur/. An
// entry that stands in them throughout is met by the directory reads; one renamed while they run
// (which a directory read may miss, its old name not reached yet and its new one passed
// already; and a move from cur/ to new/ after new/ was read would leave it in neither) has
// arrived at the watch under its new name by the end. So every message that exists from the
// listing's start to its end is listed, once, under the name the watch saw it arrive at last,
// or else the name the reads met last (a move from new/ to cur/ between the two reads meets it
// twice). Should the watch be lost or overflow, both folders are read a second time and the
// readings joined.
//
// The watch goes on while the folder's contents table lives: a message renamed between the
// listing and its reading is looked up by its unique name there (findMessage), and one that
// left is known to be gone, without reading the folder again; without that (a tap on a hit,
// after its search), the folder is read again, watched in the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mailstore/maildir_watch.h"

namespace platform::mailstore {

// The messages of a folder: "new/NAME" and "cur/NAME", one per unique name, in the byte order of
// the unique names. A missing new/ or cur/ holds nothing. The names lie one after another in one
// text, each ended by a zero, so a large folder costs a few bytes a message.
class MessageList {
public:
    std::size_t size() const { return starts_.size(); }
    std::string_view operator[](std::size_t i) const { return std::string_view(names_.data() + starts_[i]); }

private:
    friend MessageList listFolderMessages(const std::string& folderDir, std::shared_ptr<MaildirWatch>* watching);
    std::string names_;
    std::vector<uint32_t> starts_;
};

// The listing; the watch it began goes on in *watching when asked for.
MessageList listFolderMessages(const std::string& folderDir, std::shared_ptr<MaildirWatch>* watching = nullptr);

// While a folder's contents table lives, the watch its listing began tells lookups in that folder
// on the table's thread where its messages went (lent_readings.h); withdrawn before it goes.
void lendWatch(std::string_view folderDir, const std::shared_ptr<MaildirWatch>& watch);
void withdrawWatch(const MaildirWatch& watch);

// The message with that unique name as the folder holds it now ("cur/NAME:2,RS"), last known as
// `known`; empty when neither new/ nor cur/ holds it.
std::string findMessage(const std::string& folderDir, std::string_view uniqueName, std::string_view known);

// Where a test changes a folder while the store reads it, on the thread that lists.
enum class ListingSeam {
    NewRead,  // new/ has been read, cur/ not yet
    CurRead,  // cur/ has been read, the watch not yet taken
    Listed,   // the listing is done: its messages are read next
};
void setListingSeam(std::function<void(ListingSeam, const std::string& folderDir)> seam);

}  // namespace platform::mailstore
