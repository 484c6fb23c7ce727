// Where an mbox file's messages start: at every line that begins with "From ", wherever the
// reads of the file happen to cut it, and nowhere else; and the messages the store's reader
// hands out, whatever the size of the blocks it reads.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/linux/regular_file.h"
#include "platform/mailstore/mbox_read_ahead.h"
#include "platform/mailstore/mbox_reader.h"
#include "platform/mailstore/mbox_split.h"
#include "tests/support/fixture_tree.h"

namespace {

using platform::mailstore::MboxMark;
using platform::mailstore::MboxSplitter;

struct Marks {
    std::vector<uint64_t> starts;
    std::vector<uint64_t> quotes;
    bool operator==(const Marks&) const = default;
};

void PrintTo(const Marks& marks, std::ostream* out) {
    *out << "starts";
    for (uint64_t at : marks.starts) *out << ' ' << at;
    *out << ", quotes";
    for (uint64_t at : marks.quotes) *out << ' ' << at;
}

// The marks of the text fed in pieces of the given sizes (the last piece is the rest), by
// the widest scan the processor has, or by the one of 16 bytes.
Marks split(const std::string& text, const std::vector<std::size_t>& pieces,
            MboxSplitter::Scan scan = MboxSplitter::Scan::Widest) {
    MboxSplitter splitter(scan);
    std::vector<MboxMark> marks;
    std::size_t at = 0;
    for (std::size_t size : pieces) {
        size = std::min(size, text.size() - at);
        splitter.feed(std::string_view(text).substr(at, size), marks);
        at += size;
    }
    splitter.feed(std::string_view(text).substr(at), marks);
    Marks found;
    for (const MboxMark& mark : marks) (mark.kind == MboxMark::MessageStart ? found.starts : found.quotes).push_back(mark.offset);
    return found;
}

TEST(MboxSplit, MessagesStartAtFromLinesOnly) {
    const struct {
        const char* what;
        std::string text;
        Marks expected;  // offsets counted by hand
    } cases[] = {
        {"two messages", "From a\nx\n\nFrom b\ny\n", {{0, 10}, {}}},
        {"CR LF line ends", "From a\r\nx\r\n\r\nFrom b\r\n", {{0, 13}, {}}},
        {"a From not at a line start", "From a\nsee From b\n", {{0}, {}}},
        {"From without its space, or in other letter cases", "From a\nFromage\nfrom b\nFROM c\n", {{0}, {}}},
        {"a line that is no more than From", "From a\nFrom\n", {{0}, {}}},
        {"From at the very end of the file", "From a\nx\nFrom ", {{0, 9}, {}}},
        {"a file that starts with something else", "junk\nFrom a\n", {{5}, {}}},
        {"an empty file", "", {{}, {}}},
        {"quoted From lines, at a line start or not", "From a\n>From b\n>>From c\nx >From d\n", {{0}, {7, 16, 26}}},
        {"a blank line before each message", "From a\n\n\nFrom b\n\nFrom c\n", {{0, 9, 17}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(split(c.text, {}), c.expected);
        EXPECT_EQ(split(c.text, {}, MboxSplitter::Scan::Sixteen), c.expected);
        // Cut anywhere into two pieces, into three, or fed a byte at a time: the same marks.
        for (std::size_t cut = 0; cut <= c.text.size(); ++cut) {
            EXPECT_EQ(split(c.text, {cut}), c.expected) << "cut at " << cut;
            EXPECT_EQ(split(c.text, {cut, 3}), c.expected) << "cut at " << cut << " and 3 further";
        }
        EXPECT_EQ(split(c.text, std::vector<std::size_t>(c.text.size(), 1)), c.expected);
    }
}

TEST(MboxSplit, LongTextsAreScannedWholeInEveryPosition) {
    // The scans test sixteen or thirty-two bytes at a time: a From line at every place within
    // such a run, and at the run's edges, is found.
    for (std::size_t padding = 0; padding < 80; ++padding) {
        const std::string text = "From a\n" + std::string(padding, 'x') + "\nFrom b\n" + std::string(padding, 'y') + ">From c";
        const uint64_t second = 7 + padding + 1;
        const Marks expected{{0, second}, {second + 7 + padding}};
        EXPECT_EQ(split(text, {}), expected) << padding;
        EXPECT_EQ(split(text, {}, MboxSplitter::Scan::Sixteen), expected) << padding;
    }
}

struct Read {
    uint64_t offset;
    uint64_t length;
    std::string start;
    bool expunged;
    bool operator==(const Read&) const = default;
};

void PrintTo(const Read& read, std::ostream* out) {
    *out << read.offset << "+" << read.length << (read.expunged ? " expunged " : " ") << ::testing::PrintToString(read.start);
}

std::vector<Read> readMessages(const std::string& path, std::size_t size, std::size_t blockSize, std::size_t limit) {
    const platform::linux_host::UniqueFd fd = platform::linux_host::openRegularFile(path);
    platform::mailstore::MboxReader reader(fd.get(), 0, size, limit,
                                           std::make_shared<platform::mailstore::MboxBlockPool>(SIZE_MAX, blockSize));
    std::vector<Read> read;
    for (platform::mailstore::MboxMessage m; reader.next(m);)
        read.push_back({m.offset, m.length, std::string(m.start), m.facts.expunged});
    return read;
}

TEST(MboxReader, EveryBlockSizeGivesTheSameMessages) {
    // Each message as written, and the blank line after it that is the file's, not the message's.
    const std::string big(40000, 'b');  // longer than the start a message crossing blocks keeps
    const std::pair<std::string, std::string> written[] = {
        {"From a\nSubject: one\n\nx\n", "\n"},
        {"From b\r\nX-Mozilla-Status: 0009\r\n\r\ny\r\n", "\r\n"},
        {"From c\nSubject: three\n\n" + big + "\n", "\n"},
        {"From d\nSubject: four", ""},
    };
    std::string text;
    std::vector<Read> expected;
    for (const auto& [message, blank] : written) {
        expected.push_back({text.size(), message.size(), message, message.find("0009") != std::string::npos});
        text += message + blank;
    }
    testing_support::FixtureTree tree;
    tree.file("mbox", text);
    const std::size_t span = platform::mailstore::kMboxFactsSpan;
    EXPECT_EQ(readMessages(tree.hostPath("mbox"), text.size(), 1 << 20, span), expected);
    // In small blocks a message that crosses one keeps as much of its start as the limit says.
    for (std::size_t block = 16; block <= 80; ++block) {
        SCOPED_TRACE(block);
        std::vector<Read> small = expected;
        small[2].start.resize(span);
        EXPECT_EQ(readMessages(tree.hostPath("mbox"), text.size(), block, span), small);
    }
    // A file read only as far as it went when it was opened: the last message ends there.
    const uint64_t cut = expected[2].offset + 30000;
    std::vector<Read> shorter(expected.begin(), expected.begin() + 3);
    shorter[2].length = 30000;
    shorter[2].start.resize(30000);
    EXPECT_EQ(readMessages(tree.hostPath("mbox"), cut, 1 << 20, span), shorter);
}

// Read ahead on another thread, in blocks so small that a few messages hold them all, by a
// taker that keeps each message until it takes the next (as a contents table and the message
// opened from its row do): every message comes, in order, and the reading never waits for a
// block the taker could only give back after the next message.
TEST(MboxReader, AheadOnAThreadEveryMessageComes) {
    std::string text;
    std::vector<uint64_t> offsets;
    for (int i = 0; i < 2000; ++i) {
        offsets.push_back(text.size());
        text += "From x\nSubject: " + std::to_string(i) + "\n\n" + std::string(i % 100 == 0 ? 5000 : i % 7, 'b') + "\n\n";
    }
    testing_support::FixtureTree tree;
    tree.file("mbox", text);
    for (const std::size_t block : {16, 40, 256, 4096}) {
        SCOPED_TRACE(block);
        platform::linux_host::UniqueFd fd = platform::linux_host::openRegularFile(tree.hostPath("mbox"));
        platform::mailstore::MboxReadAhead ahead(std::move(fd), text.size(), platform::mailstore::kMboxFactsSpan, block);
        std::vector<uint64_t> read;
        platform::mailstore::MboxMessage held, next;
        while (ahead.next(next)) {
            read.push_back(next.offset);
            held = std::move(next);
        }
        EXPECT_EQ(read, offsets);
    }
}

}  // namespace
