// A tap on an email hit after a synchroniser renamed or deleted its message since the search:
// the view shows the message under whatever name it has now; one that is gone shows an empty
// body, and the host says on standard error that it is gone. The script comes through a FIFO,
// so the test changes the folder after the search has run (its screenshot is written) and
// before the tap is read.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "tests/support/fixture_tree.h"
#include "tests/support/guarded_host.h"

namespace testing_support {
namespace {

void writeAll(int fd, const std::string& text) {
    ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

TEST(RenamedMessageTapTest, TheTappedMessageOpensUnderItsNameNowOrIsSaidToBeGone) {
    struct Case {
        const char* what;
        const char* after;  // the message's name after the change, below the store; empty: gone
        const char* body;   // what the view's body shows, as dump quotes it
    } cases[] = {
        {"flags changed", "cur/1.a:2,RS", "Tapped body.\\n"},
        {"moved from new/ to cur/", "cur/1.a:2,S", "Tapped body.\\n"},
        {"deleted", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureTree tree;
        const std::string before = c.what == std::string("moved from new/ to cur/") ? "new/1.a" : "cur/1.a:2,S";
        tree.file("mail/Home/" + before,
                  "From: sync@example.org\nSubject: tapped\nDate: Wed, 10 May 2006 08:00:00 +0000\n\nTapped body.\n");
        tree.folder("mail/Home/cur");
        const std::string script = tree.hostPath("script");
        const std::string shot = tree.hostPath("searched.png");
        ASSERT_EQ(::mkfifo(script.c_str(), 0600), 0);

        GuardedRun run;
        std::thread host([&] { run = runGuardedHost({"--mail", tree.hostPath("mail"), "--script", script}, {}); });
        const int fd = ::open(script.c_str(), O_WRONLY | O_CLOEXEC);  // once the host opens it
        ASSERT_GE(fd, 0);
        writeAll(fd, "select 1062 6\ntype 1041 tapped\ncommand 40013\nshot " + shot + "\n");
        // The screenshot is the host's word that the search has run.
        for (int wait = 0; wait < 600 && ::access(shot.c_str(), F_OK) != 0; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::string from = tree.hostPath("mail/Home/" + before);
        if (*c.after != 0) EXPECT_EQ(std::rename(from.c_str(), tree.hostPath(std::string("mail/Home/") + c.after).c_str()), 0);
        else EXPECT_EQ(std::remove(from.c_str()), 0);
        writeAll(fd, "tap-row 1051 0\ndump\ncommand 1\n");
        ::close(fd);
        host.join();

        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_NE(run.out.find("control 1014 edit \"tapped\""), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(std::string("control 1139 edit \"") + c.body + "\""), std::string::npos) << run.out;
        EXPECT_EQ(run.err, *c.after != 0 ? std::string()
                                         : "quarrix: the message " + from +
                                               " is gone: it was deleted after the search listed it\n");
    }
}

}  // namespace
}  // namespace testing_support
