// Where an mbox file's messages start: at every line that begins with "From ", wherever the
// reads of the file happen to cut it, and nowhere else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mailstore/mbox_split.h"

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

// The marks of the text fed in pieces of the given sizes (the last piece is the rest).
Marks split(const std::string& text, const std::vector<std::size_t>& pieces) {
    MboxSplitter splitter;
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
        // Cut anywhere into two pieces, into three, or fed a byte at a time: the same marks.
        for (std::size_t cut = 0; cut <= c.text.size(); ++cut) {
            EXPECT_EQ(split(c.text, {cut}), c.expected) << "cut at " << cut;
            EXPECT_EQ(split(c.text, {cut, 3}), c.expected) << "cut at " << cut << " and 3 further";
        }
        EXPECT_EQ(split(c.text, std::vector<std::size_t>(c.text.size(), 1)), c.expected);
    }
}

TEST(MboxSplit, LongTextsAreScannedWholeInEveryPosition) {
    // The scan tests sixteen bytes at a time: a From line at every place within such a run,
    // and at the run's edges, is found.
    for (std::size_t padding = 0; padding < 40; ++padding) {
        const std::string text = "From a\n" + std::string(padding, 'x') + "\nFrom b\n" + std::string(padding, 'y') + ">From c";
        const uint64_t second = 7 + padding + 1;
        EXPECT_EQ(split(text, {}), (Marks{{0, second}, {second + 7 + padding}})) << padding;
    }
}

}  // namespace
