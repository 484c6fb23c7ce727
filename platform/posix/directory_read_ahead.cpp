#include "platform/posix/directory_read_ahead.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/linux/disk_wait.h"
#include "platform/linux/unique_fd.h"

namespace platform {

namespace {

// Listings read ahead and not yet taken, in number and in bytes: enough to keep the reader
// busy for a while, and a bound on memory whatever the tree.
constexpr std::size_t kMostReady = 2048;
constexpr std::size_t kMostReadyBytes = std::size_t{2} << 20;
// A walk that catches up with the reader sleeps until this many listings are ready, so that
// the two wake each other once a batch instead of once a directory.
constexpr std::size_t kBatch = 32;
// Listings ready ahead of the walk past which the reader counts as well ahead.
constexpr std::size_t kLead = 64;
// Deeper than this below the top of its subtree the reader leaves the directories to the
// walk (it holds a descriptor for every level).
constexpr std::size_t kDeepest = 64;
constexpr int kOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW;
// Readers at most once a directory has had to wait for the disk: more than the cores, so that
// the disk has that many reads at once. Until then one, as reading from memory is work for a
// core and the walk keeps the other.
constexpr std::size_t kMostReaders = 8;

// The order of a depth-first walk that enters subdirectories in byte order of their names:
// component by component, a directory before everything below it.
bool walksBefore(const std::string& a, const std::string& b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned ca = a[i] == '/' ? 0u : static_cast<unsigned char>(a[i]);
        const unsigned cb = b[i] == '/' ? 0u : static_cast<unsigned char>(b[i]);
        if (ca != cb) return ca < cb;
    }
    return a.size() < b.size();
}

bool isChildOf(const std::string& path, const std::string& parent) {
    return path.size() > parent.size() + 1 && path.compare(0, parent.size(), parent) == 0 &&
           path[parent.size()] == '/' && path.find('/', parent.size() + 1) == std::string::npos;
}

// The host names of a directory's subdirectories, packed.
struct Subdirectories {
    std::string names;
    std::vector<std::size_t> ends;

    void copyFrom(const DirectoryListing& listing) {
        names.clear();
        ends.clear();
        listing.forEachSubdirectory([this](const char* name, std::size_t length) {
            names.append(name, length);
            ends.push_back(names.size());
        });
    }
    std::size_t size() const { return ends.size(); }
    std::string_view operator[](std::size_t i) const {
        const std::size_t start = i == 0 ? 0 : ends[i - 1];
        return std::string_view(names).substr(start, ends[i] - start);
    }
};

}  // namespace

// A subtree the reader lists, in walk order. Shared by both threads: root never changes once
// made; the rest is read and written only with mutex_ held.
struct DirectoryReadAhead::Claim {
    explicit Claim(std::string subtree) : root(std::move(subtree)) {}
    const std::string root;
    std::deque<std::unique_ptr<DirectoryListing>> ready;
    bool done = false;       // the reader has listed all it will of it
    bool abandoned = false;  // the walk passed it over, or went past it
};

// A directory the walk read itself and whose subdirectories are still to come, or a claimed
// subtree the walk has entered (claim set). Kept in scopes_, so read and written only with
// mutex_ held: the walk changes it, the reader picks its next claim from it.
struct DirectoryReadAhead::Scope {
    std::string hostDir;
    int fd = -1;
    Subdirectories subdirectories;
    std::size_t nextUnclaimed = 0;
    std::size_t afterReaderClaim = 0;  // the subdirectory after the reader's newest claim here
    std::deque<std::shared_ptr<Claim>> claims;  // the reader's, among the subdirectories, in order
    std::shared_ptr<Claim> claim;
};

DirectoryReadAhead::DirectoryReadAhead(bool allReaders) {
    std::lock_guard lock(mutex_);
    readFromDisk_ = allReaders;
    readers_.emplace_back(&DirectoryReadAhead::readOnThread, this);
    while (allReaders && readers_.size() < kMostReaders) readers_.emplace_back(&DirectoryReadAhead::readOnThread, this);
}

DirectoryReadAhead::~DirectoryReadAhead() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    readersWake_.notify_all();
    for (std::thread& reader : readers_) reader.join();
}

void DirectoryReadAhead::addReaderIfSlow() {
    if (readFromDisk_ && readers_.size() < kMostReaders && !stopping_)
        readers_.emplace_back(&DirectoryReadAhead::readOnThread, this);
}

std::unique_ptr<DirectoryListing> DirectoryReadAhead::spareListing() {
    if (spare_.empty()) return std::make_unique<DirectoryListing>();
    std::unique_ptr<DirectoryListing> listing = std::move(spare_.back());
    spare_.pop_back();
    return listing;
}

std::unique_ptr<DirectoryListing> DirectoryReadAhead::lockedSpareListing() {
    std::lock_guard lock(mutex_);
    return spareListing();
}

void DirectoryReadAhead::abandon(Claim& claim) {
    if (claim.abandoned) return;
    claim.abandoned = true;
    while (!claim.ready.empty()) spare_.push_back(popReady(claim));
    if (readersBlocked_ > 0 || readersWaiting_ > 0) readersWake_.notify_all();
}

bool DirectoryReadAhead::hasRoom() const {
    return buffered_ < kMostReady && bufferedBytes_ < kMostReadyBytes;
}

std::unique_ptr<DirectoryListing> DirectoryReadAhead::popReady(Claim& claim) {
    std::unique_ptr<DirectoryListing> listing = std::move(claim.ready.front());
    claim.ready.pop_front();
    buffered_ -= 1;
    bufferedBytes_ -= listing->footprint();
    // Woken once a batch has room again, not for every listing taken.
    if (readersBlocked_ > 0 && buffered_ + kBatch <= kMostReady &&
        bufferedBytes_ + kMostReadyBytes / 16 <= kMostReadyBytes)
        readersWake_.notify_all();
    return listing;
}

bool DirectoryReadAhead::take(const std::string& hostDir, std::unique_ptr<DirectoryListing>& listing) {
    std::unique_lock lock(mutex_);
    if (scopes_.empty()) return false;
    if (scopes_.back().claim) return takeFromClaim(*scopes_.back().claim, hostDir, listing, lock);
    Scope& top = scopes_.back();
    if (!isChildOf(hostDir, top.hostDir)) return false;
    while (!top.claims.empty() && walksBefore(top.claims.front()->root, hostDir)) {
        abandon(*top.claims.front());  // a subdirectory the walk passed over
        top.claims.pop_front();
    }
    if (!top.claims.empty() && top.claims.front()->root == hostDir) {
        std::shared_ptr<Claim> claim = top.claims.front();
        scopes_.push_back(Scope{});
        scopes_.back().claim = claim;
        return takeFromClaim(*claim, hostDir, listing, lock);
    }
    // The walk reads it itself: neither it nor anything before it is for the reader now.
    const std::size_t parentLength = top.hostDir.size() + 1;
    const std::string_view name = std::string_view(hostDir).substr(parentLength);
    while (top.nextUnclaimed < top.subdirectories.size() && top.subdirectories[top.nextUnclaimed] <= name)
        ++top.nextUnclaimed;
    return false;
}

bool DirectoryReadAhead::takeFromClaim(Claim& claim, const std::string& hostDir,
                                       std::unique_ptr<DirectoryListing>& listing, std::unique_lock<std::mutex>& lock) {
    for (;;) {
        while (!claim.ready.empty() && walksBefore(claim.ready.front()->hostDir(), hostDir)) {
            spare_.push_back(popReady(claim));  // a directory the walk passed over
        }
        if (!claim.ready.empty() && claim.ready.front()->hostDir() == hostDir) {
            std::unique_ptr<DirectoryListing> taken = popReady(claim);
            listing.swap(taken);
            spare_.push_back(std::move(taken));
            return true;
        }
        // Not read ahead after all (too deep, or out of descriptors): the walk reads it.
        if (!claim.ready.empty() || claim.done) return false;
        addReaderIfSlow();
        // The reader of this claim may be waiting for room, which the claim the walk waits
        // for always has: readers ahead of it must not hold the walk up.
        walkWaiting_ = true;
        walkWaitsFor_ = &claim;
        if (readersBlocked_ > 0) readersWake_.notify_all();
        walkWakes_.wait(lock);
        walkWaitsFor_ = nullptr;
        walkWaiting_ = false;
    }
}

void DirectoryReadAhead::readByWalk(const DirectoryListing& listing, int fd) {
    if (!listing.hasSubdirectories()) return;
    std::lock_guard lock(mutex_);
    scopes_.push_back(Scope{});
    Scope& scope = scopes_.back();
    scope.hostDir = listing.hostDir();
    scope.fd = fd;
    scope.subdirectories.copyFrom(listing);
    addReaderIfSlow();
    if (readersWaiting_ > 0) readersWake_.notify_all();
}

void DirectoryReadAhead::left(const std::string& hostDir) {
    std::lock_guard lock(mutex_);
    while (!scopes_.empty()) {
        Scope& top = scopes_.back();
        if (top.claim) {
            if (top.claim->root != hostDir) break;
            // Taken to its end: the claim leaves the directory it came from.
            std::shared_ptr<Claim> claim = std::move(top.claim);
            scopes_.pop_back();
            if (!scopes_.empty() && !scopes_.back().claims.empty() && scopes_.back().claims.front() == claim)
                scopes_.back().claims.pop_front();
            abandon(*claim);
        } else {
            if (top.hostDir != hostDir) break;
            for (auto& claim : top.claims) abandon(*claim);
            scopes_.pop_back();
        }
    }
}

bool DirectoryReadAhead::pickClaim(std::shared_ptr<Claim>& claim, int& fd) {
    // Claims must come in walk order, which the walk takes them in: a claim in an outer scope
    // comes after everything in the scopes inside it. So while claims are outstanding, a new
    // one comes from the outermost scope that holds some, or one further out; the deepest
    // such scope, to stay close to the walk. With none outstanding, the outermost scope gives
    // the largest subtrees.
    auto claimable = [](const Scope& s) { return !s.claim && s.nextUnclaimed < s.subdirectories.size(); };
    std::size_t holder = scopes_.size();
    for (std::size_t i = 0; i < scopes_.size() && holder == scopes_.size(); ++i) {
        if (!scopes_[i].claims.empty()) holder = i;
    }
    std::size_t depth = scopes_.size();
    if (holder < scopes_.size()) {
        for (std::size_t i = holder + 1; i-- > 0 && depth == scopes_.size();) {
            if (claimable(scopes_[i])) depth = i;
        }
    } else {
        for (std::size_t i = 0; i < scopes_.size() && depth == scopes_.size(); ++i) {
            if (claimable(scopes_[i])) depth = i;
        }
    }
    if (depth == scopes_.size()) return false;
    Scope& scope = scopes_[depth];
    // Unless the reader is well ahead, the subdirectory after its last claim here is left to
    // the walk, so that both read at once instead of the walk waiting for the reader's next
    // subtree; once well ahead, the reader takes more of the work, and so do the readers of
    // directories that come from the disk, which have no core's work to share.
    if (!readFromDisk_ && buffered_ < kLead && scope.nextUnclaimed == scope.afterReaderClaim &&
        scope.nextUnclaimed + 1 < scope.subdirectories.size())
        ++scope.nextUnclaimed;
    const std::string name(scope.subdirectories[scope.nextUnclaimed++]);
    scope.afterReaderClaim = scope.nextUnclaimed;
    // Opened while the walk cannot close the parent.
    fd = openat(scope.fd, name.c_str(), kOpenFlags);
    if (fd < 0 && (errno == EMFILE || errno == ENFILE)) outOfDescriptors_ = true;
    claim = std::make_shared<Claim>(scope.hostDir + "/" + name);
    scope.claims.push_back(claim);
    return true;
}

void DirectoryReadAhead::readOnThread() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        std::shared_ptr<Claim> claim;
        int fd = -1;
        if (outOfDescriptors_ || !hasRoom() || !pickClaim(claim, fd)) {
            ++readersWaiting_;
            readersWake_.wait(lock);
            --readersWaiting_;
            continue;
        }
        lock.unlock();
        // A subtree that cannot be opened is left to the walk, which finds its listing missing.
        if (const linux_host::UniqueFd subtree(fd); subtree.valid()) {
            std::string hostDir = claim->root;
            readSubtree(*claim, subtree.get(), hostDir, 0);
        }
        lock.lock();
        claim->done = true;
        if (walkWaiting_) walkWakes_.notify_one();
    }
}

bool DirectoryReadAhead::readSubtree(Claim& claim, int fd, std::string& hostDir, std::size_t depth) {
    thread_local std::vector<char> buffer;
    thread_local std::vector<Subdirectories> levels(kDeepest);
    std::unique_ptr<DirectoryListing> listing = lockedSpareListing();
    const linux_host::DiskWaitTimer timer;
    if (!listing->read(fd, hostDir, buffer)) listing->markUnreadable(hostDir);
    const bool fromDisk = timer.waitedForDisk();
    Subdirectories& below = levels[depth];
    below.copyFrom(*listing);
    if (!publish(claim, std::move(listing), fromDisk)) return false;
    if (depth + 1 >= kDeepest) return true;  // the walk reads what lies deeper
    const std::size_t length = hostDir.size();
    for (std::size_t i = 0; i < below.size(); ++i) {
        hostDir.resize(length);
        hostDir.append(1, '/').append(below[i]);
        const linux_host::UniqueFd child(openat(fd, hostDir.c_str() + length + 1, kOpenFlags));
        if (!child.valid()) {
            if (errno == EMFILE || errno == ENFILE) {
                outOfDescriptors_ = true;  // the walk reads the rest, with descriptors to spare
                return false;
            }
            std::unique_ptr<DirectoryListing> unreadable = lockedSpareListing();
            unreadable->markUnreadable(hostDir);
            if (!publish(claim, std::move(unreadable), false)) return false;
            continue;
        }
        if (!readSubtree(claim, child.get(), hostDir, depth + 1)) return false;
    }
    hostDir.resize(length);
    return true;
}

bool DirectoryReadAhead::publish(Claim& claim, std::unique_ptr<DirectoryListing> listing, bool fromDisk) {
    std::unique_lock lock(mutex_);
    if (stopping_ || claim.abandoned) {
        spare_.push_back(std::move(listing));
        return false;
    }
    buffered_ += 1;
    bufferedBytes_ += listing->footprint();
    readFromDisk_ = readFromDisk_ || fromDisk;
    claim.ready.push_back(std::move(listing));
    if (walkWaiting_ && claim.ready.size() >= kBatch) walkWakes_.notify_one();
    while (!hasRoom() && !stopping_ && !claim.abandoned && walkWaitsFor_ != &claim) {
        ++readersBlocked_;
        if (walkWaiting_) walkWakes_.notify_one();
        readersWake_.wait(lock);
        --readersBlocked_;
    }
    return !stopping_ && !claim.abandoned;
}

}  // namespace platform
