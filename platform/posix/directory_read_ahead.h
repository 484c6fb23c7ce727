// Reads directories ahead of a depth-first walk on a second core. The walk enters
// subdirectories in byte order of their names; whole subtrees further on in that order are
// claimed by a reader thread, which lists every directory in them while the walk reads the
// ones before by itself. The walk then takes the reader's listings in its own order, so what
// it delivers is the same, and the kernel's work of opening and reading directories is
// shared between two cores. Once a directory has had to be fetched from the disk (a cold
// cache), more readers join, each claiming the next subtree, so that the disk is given many
// reads at once. Listings read ahead are bounded in number and bytes, whatever the tree.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/directory_listing.h"

namespace platform {

class DirectoryReadAhead {
public:
    // allReaders: every reader from the start, as if the directories came from the disk.
    explicit DirectoryReadAhead(bool allReaders = false);
    ~DirectoryReadAhead();  // stops the reader and waits for it

    DirectoryReadAhead(const DirectoryReadAhead&) = delete;
    DirectoryReadAhead& operator=(const DirectoryReadAhead&) = delete;

    // The walk is about to enter hostDir. True, with its listing swapped into listing (the
    // one given back is reused), when the reader has it; false when the walk is to read it
    // itself and then say so with readByWalk.
    bool take(const std::string& hostDir, std::unique_ptr<DirectoryListing>& listing);

    // The walk has read listing itself from fd, which stays open until it calls left for it.
    void readByWalk(const DirectoryListing& listing, int fd);

    // The walk has enumerated hostDir to its end, or given it up.
    void left(const std::string& hostDir);

private:
    struct Claim;
    struct Scope;

    void readOnThread();
    // Starts one more reader once directories come from the disk; with mutex_ held.
    void addReaderIfSlow();
    bool pickClaim(std::shared_ptr<Claim>& claim, int& fd);
    // Reads the claimed subtree below the directory open as fd; false when the reader stops.
    bool readSubtree(Claim& claim, int fd, std::string& hostDir, std::size_t depth);
    // fromDisk: reading it waited for the disk.
    bool publish(Claim& claim, std::unique_ptr<DirectoryListing> listing, bool fromDisk);
    void abandon(Claim& claim);
    bool takeFromClaim(Claim& claim, const std::string& hostDir, std::unique_ptr<DirectoryListing>& listing,
                       std::unique_lock<std::mutex>& lock);
    std::unique_ptr<DirectoryListing> spareListing();        // with the lock held
    std::unique_ptr<DirectoryListing> lockedSpareListing();  // taking the lock
    bool hasRoom() const;
    // Takes the oldest listing out of the claim.
    std::unique_ptr<DirectoryListing> popReady(Claim& claim);

    std::mutex mutex_;
    std::condition_variable walkWakes_;
    std::condition_variable readersWake_;

    // Shared by the walk and the reader: read and written only with mutex_ held.
    // What the walk is inside, outermost first: directories it read itself that have
    // subdirectories, and the reader's subtrees it has entered.
    std::vector<Scope> scopes_;
    std::size_t buffered_ = 0;        // listings read ahead and not yet taken
    std::size_t bufferedBytes_ = 0;   // and their names' bytes
    std::vector<std::unique_ptr<DirectoryListing>> spare_;
    bool stopping_ = false;
    bool walkWaiting_ = false;
    const Claim* walkWaitsFor_ = nullptr;  // the claim whose next listing the walk waits for
    std::size_t readersWaiting_ = 0;
    std::size_t readersBlocked_ = 0;  // waiting for room
    bool readFromDisk_ = false;       // a directory has had to be fetched from the disk

    // Set by any reader, read by the readers: once the process runs out of descriptors no
    // reader claims anything more.
    std::atomic<bool> outOfDescriptors_ = false;

    // The walk's (the thread that made this object): the first started in the constructor,
    // the others under the lock as the walk comes by; all joined in the destructor.
    std::vector<std::thread> readers_;
};

}  // namespace platform
