// Email searches back to back while another process renames the Maildir under them the way
// mbsync and offlineimap do all day, to show that every message that exists from a search's
// start to its end is listed by it, and that a tap on a hit reads it.
//
//   quarrix-mail-churn DIR [SECONDS] [MESSAGES] [CHANGES_PER_SECOND]
//
// DIR is made anew (it must not exist): DIR/Churn is one store of MESSAGES messages (default
// 5 000), 200 of them "steady": never deleted, only renamed (flags changed in cur/, moved from
// new/ to cur/ and back), or rewritten through tmp/ under the same name. The writer, a process of
// its own, makes CHANGES_PER_SECOND changes (default 250) for SECONDS (default 60): besides those
// renames, deliveries of other messages through tmp/ and deletions of them. Meanwhile the
// searches look for "steady" in subjects; each must list each steady message exactly once, and
// a tap on one of its hits (the body read right after the search) must read its body.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/fixed_text.h"
#include "core/search_options.h"
#include "mail/message_body.h"
#include "mail/message_hits.h"
#include "mail/message_search.h"
#include "platform/mailstore/message_store_mount.h"
#include "shell/email_rows.h"

using namespace quarrix;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kSteady = static_cast<int>(kMessageHitCapacity);

enum Change { FlagsChanged, MovedToCur, MovedToNew, Rewritten, Delivered, Deleted, kChanges };
constexpr const char* kChangeNames[kChanges] = {"flags changed in cur/", "moved new/ -> cur/", "moved cur/ -> new/",
                                                 "rewritten through tmp/", "delivered through tmp/", "deleted"};

void fail(const std::string& what) {
    std::perror(what.c_str());
    std::exit(2);
}

std::string messageText(const std::string& subject, int revision) {
    std::string text = "From: Sync <sync@example.org>\nTo: me@example.org\nSubject: " + subject +
                       "\nDate: Wed, 10 May 2006 08:00:00 +0000\nMessage-ID: <" + subject + "@example.org>\n\n";
    text += subject + " body, revision " + std::to_string(revision) + "\n";
    for (int line = 0; line < 40; ++line) text += "A line of the message, as long as a line of mail usually is.\n";
    return text;
}

void writeFile(const std::string& path, const std::string& content) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size())) fail(path);
    ::close(fd);
}

// A message of the store as the writer keeps track of it: where it is now.
struct Placed {
    std::string unique;
    std::string subject;
    bool inCur = false;
    std::string flags;  // after ":2," when in cur/
    int revision = 0;

    std::string relative() const { return inCur ? "cur/" + unique + ":2," + flags : "new/" + unique; }
};

class Writer {
public:
    Writer(std::string store, int messages) : store_(std::move(store)), random_(20260101) {
        for (int i = 0; i < messages; ++i) {
            Placed message;
            message.unique = std::to_string(1700000000 + i) + ".M" + std::to_string(i) + "P1.bench";
            message.subject = (i % (messages / kSteady) == 0 && steady_.size() < kSteady ? "steady " : "other ") +
                              std::to_string(i);
            message.inCur = i % 2 == 0;
            message.flags.assign(i % 3 == 0 ? 1 : 0, 'S');
            writeFile(path(message), messageText(message.subject, 0));
            (message.subject.starts_with("steady") ? steady_ : others_).push_back(message);
        }
        next_ = messages;
    }

    std::size_t steadyCount() const { return steady_.size(); }

    // Makes the changes at the given rate until the time is up; returns how many of each.
    std::array<long, kChanges> run(double seconds, int perSecond) {
        std::array<long, kChanges> made{};
        const auto start = Clock::now();
        const auto end = start + std::chrono::duration<double>(seconds);
        for (long n = 0;; ++n) {
            const auto due = start + std::chrono::duration<double>(static_cast<double>(n) / perSecond);
            if (due >= end) break;
            std::this_thread::sleep_until(due);
            Change change = pick();
            makeChange(change);
            ++made[change];
        }
        return made;
    }

private:
    std::string path(const Placed& message) const { return store_ + "/" + message.relative(); }

    void rename(const std::string& from, const std::string& to) {
        if (::rename(from.c_str(), to.c_str()) != 0) fail("rename " + from);
    }

    Change pick() {
        const int roll = std::uniform_int_distribution<int>(0, 99)(random_);
        if (roll < 40) return FlagsChanged;
        if (roll < 55) return MovedToCur;
        if (roll < 62) return MovedToNew;
        if (roll < 72) return Rewritten;
        if (roll < 86) return Delivered;
        return Deleted;
    }

    Placed& anySteady() { return steady_[std::uniform_int_distribution<std::size_t>(0, steady_.size() - 1)(random_)]; }

    void makeChange(Change& change) {
        switch (change) {
        case FlagsChanged: {
            Placed& message = anySteady();
            if (!message.inCur) {
                change = MovedToCur;
                return makeChange(change);
            }
            static const char* const kFlags[] = {"", "S", "RS", "FS", "FRS", "DS"};
            const std::string from = path(message);
            std::string flags = message.flags;
            while (flags == message.flags) flags = kFlags[std::uniform_int_distribution<int>(0, 5)(random_)];
            message.flags = flags;
            rename(from, path(message));
            break;
        }
        case MovedToCur:
        case MovedToNew: {
            // Moved back to new/ too, so that moves to cur/ go on all the while.
            Placed& message = anySteady();
            const std::string from = path(message);
            change = message.inCur ? MovedToNew : MovedToCur;
            message.inCur = !message.inCur;
            if (message.inCur) message.flags = "S";
            rename(from, path(message));
            break;
        }
        case Rewritten: {
            Placed& message = anySteady();
            const std::string temporary = store_ + "/tmp/" + message.unique;
            writeFile(temporary, messageText(message.subject, ++message.revision));
            rename(temporary, path(message));
            break;
        }
        case Delivered: {
            Placed message;
            message.unique = std::to_string(1700000000 + next_) + ".M" + std::to_string(next_) + "P2.bench";
            message.subject = "other " + std::to_string(next_++);
            const std::string temporary = store_ + "/tmp/" + message.unique;
            writeFile(temporary, messageText(message.subject, 0));
            rename(temporary, path(message));
            others_.push_back(message);
            break;
        }
        case Deleted: {
            if (others_.empty()) break;
            const std::size_t i = std::uniform_int_distribution<std::size_t>(0, others_.size() - 1)(random_);
            if (::unlink(path(others_[i]).c_str()) != 0) fail("unlink");
            others_[i] = others_.back();
            others_.pop_back();
            break;
        }
        case kChanges: break;
        }
    }

    std::string store_;
    std::mt19937 random_;
    std::vector<Placed> steady_;
    std::vector<Placed> others_;
    int next_ = 0;
};

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: quarrix-mail-churn DIR [SECONDS] [MESSAGES] [CHANGES_PER_SECOND]\n");
        return 2;
    }
    const std::string dir = argv[1];
    const double seconds = argc > 2 ? std::atof(argv[2]) : 60;
    const int messages = argc > 3 ? std::atoi(argv[3]) : 5000;
    const int perSecond = argc > 4 ? std::atoi(argv[4]) : 250;
    if (messages < kSteady || perSecond <= 0) return 2;
    const std::string store = dir + "/Churn";
    if (::mkdir(dir.c_str(), 0755) != 0) fail("mkdir " + dir);
    for (const char* folder : {"", "/tmp", "/new", "/cur"})
        if (::mkdir((store + folder).c_str(), 0755) != 0) fail("mkdir " + store + folder);
    Writer writer(store, messages);
    const int steady = static_cast<int>(writer.steadyCount());

    int report[2];
    if (::pipe(report) != 0) fail("pipe");
    const pid_t child = ::fork();
    if (child < 0) fail("fork");
    if (child == 0) {
        ::close(report[0]);
        const std::array<long, kChanges> made = writer.run(seconds, perSecond);
        if (::write(report[1], made.data(), sizeof made) != static_cast<ssize_t>(sizeof made)) _exit(1);
        _exit(0);
    }
    ::close(report[1]);

    platform::mountMessageStores(platform::messageStoresIn(dir));
    searchOptions.mailSubject = 1;
    long searches = 0, missed = 0, searchesMissing = 0, twice = 0, taps = 0, emptyTaps = 0;
    std::vector<double> times;
    std::mt19937 random(7);
    const auto start = Clock::now();
    while (::waitpid(child, nullptr, WNOHANG) == 0) {
        char16_t query[30] = u"steady";
        const auto before = Clock::now();
        searchMessages(query);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
        std::vector<bool> seen(static_cast<std::size_t>(messages), false);
        int distinct = 0;
        for (int32_t i = 0; i < messageHitCount; ++i) {
            std::string subject;
            for (const char16_t* c = messageHits[i].subject; *c != 0; ++c) subject += static_cast<char>(*c);
            const int number = std::atoi(subject.c_str() + 7);
            if (number < 0 || number >= messages) continue;
            if (seen[static_cast<std::size_t>(number)]) ++twice;
            else ++distinct;
            seen[static_cast<std::size_t>(number)] = true;
        }
        ++searches;
        missed += steady - distinct;
        if (distinct < steady) ++searchesMissing;
        // The tap: a hit's body, read after whatever the writer did since the search.
        if (messageHitCount > 0) {
            const int hit = std::uniform_int_distribution<int>(0, messageHitCount - 1)(random);
            readMessageBody(hit);
            ++taps;
            if (textLength(messageBody) == 0) ++emptyTaps;
        }
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    std::array<long, kChanges> made{};
    if (::read(report[0], made.data(), sizeof made) != static_cast<ssize_t>(sizeof made)) fail("read the writer's report");
    releaseMessageHits();

    long changes = 0;
    for (const long count : made) changes += count;
    std::printf("%d messages, %d of them steady; %.0f s of searches against %ld changes (%.0f a second):\n", messages,
                steady, elapsed, changes, static_cast<double>(changes) / elapsed);
    for (int i = 0; i < kChanges; ++i) std::printf("  %-24s %ld\n", kChangeNames[i], made[static_cast<std::size_t>(i)]);
    std::printf("%ld searches (median %.1f ms): %ld steady messages missed in %ld searches, %ld listed twice\n",
                searches, median(times), missed, searchesMissing, twice);
    std::printf("%ld taps on a hit after its search: %ld with an empty body\n", taps, emptyTaps);
    return missed == 0 && twice == 0 && emptyTaps == 0 ? 0 : 1;
}
