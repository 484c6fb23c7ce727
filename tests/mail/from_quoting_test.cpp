// The From quoting of mbox bodies undone: one '>' fewer on every line that starts with '>'s and
// "From ", whatever pieces the body comes in, in memory and when the parser reads a message
// from a range of its file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mailtext/body_stream.h"
#include "platform/mailtext/from_quoting.h"
#include "platform/owners.h"
#include "tests/mail/mail_fixture.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/text.h"

namespace {

using namespace platform::mailtext;

const struct {
    const char* what;
    std::string quoted;
    std::string body;  // written by hand
} kCases[] = {
    {"one quoted line", "a\n>From here\nb\n", "a\nFrom here\nb\n"},
    {"at the very start", ">From here\n", "From here\n"},
    {"quoted twice and three times", ">>From x\n>>>From y\n", ">From x\n>>From y\n"},
    {"CR LF line ends", "a\r\n>From x\r\n", "a\r\nFrom x\r\n"},
    {"not at a line start", "a >From x\n", "a >From x\n"},
    {"a reply's quote marks", "> From x\n>> From y\n>Fromage\n>\n", "> From x\n>> From y\n>Fromage\n>\n"},
    {"at the very end, without a line break", "a\n>From", "a\n>From"},
    {"at the very end, with its space", "a\n>From ", "a\nFrom "},
    {"nothing to undo", "plain text\n", "plain text\n"},
    {"empty", "", ""},
};

std::string unquotedInPlace(std::string text) {
    text.resize(undoFromQuoting(text.data(), text.size()));
    return text;
}

std::string unquotedInPieces(const std::string& text, const std::vector<std::size_t>& cuts) {
    FromUnquoting unquoting;
    std::string out;
    std::size_t at = 0;
    for (std::size_t cut : cuts) {
        out += unquoting.feed(std::string_view(text).substr(at, cut - at));
        at = cut;
    }
    out += unquoting.feed(std::string_view(text).substr(at));
    out += unquoting.finish();
    return out;
}

TEST(FromQuoting, OneQuoteFewerOnEveryQuotedFromLine) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(unquotedInPlace(c.quoted), c.body);
        EXPECT_EQ(holdsQuotedFromLine(c.quoted), c.quoted != c.body);
        for (std::size_t cut = 0; cut <= c.quoted.size(); ++cut) {
            EXPECT_EQ(unquotedInPieces(c.quoted, {cut}), c.body) << "cut at " << cut;
            for (std::size_t second = cut; second <= c.quoted.size(); ++second)
                EXPECT_EQ(unquotedInPieces(c.quoted, {cut, second}), c.body) << "cut at " << cut << " and " << second;
        }
    }
}

TEST(FromQuoting, PiecesThatEndWithinALineStartWait) {
    FromUnquoting unquoting;
    // ">Fr" could still be a quoted From line: it waits for what follows.
    EXPECT_EQ(unquoting.feed("x\n>Fr"), "x\n");
    EXPECT_EQ(unquoting.feed("om y\n"), "From y\n");
    EXPECT_TRUE(unquoting.undidAny());
    EXPECT_EQ(unquoting.feed(">F"), "");
    EXPECT_EQ(unquoting.finish(), ">F");
}

// The body of a message that lies in a file between others, as the parser reads it from there
// (what the store falls back to for a message larger than it loads): only that range, with the
// quoting undone through a stream filter that sees the body in the parser's own pieces.
TEST(FromQuoting, TheParserReadsAMessageFromARangeOfItsFileUnquoted) {
    const std::string header = "Subject: s\nContent-Type: multipart/mixed; boundary=b\n\n";
    std::string body = "--b\nContent-Type: text/plain\n\n";
    std::string expected;
    for (int i = 0; i < 300; ++i) {  // more than one piece of the parser's reading
        body += ">From line " + std::to_string(i) + "\n>>From x\n> From y\n";
        expected += "From line " + std::to_string(i) + "\n>From x\n> From y\n";
    }
    body += "--b--\n";
    expected.pop_back();  // the line break before a boundary is the boundary's
    const std::string message = header + body;
    testing_support::FixtureTree tree;
    const std::string before = "From a\nSubject: before\n\nnot this\n\n", after = "\nFrom c\nSubject: after\n\nnor this\n";
    tree.file("mbox", before + message + after);

    MessageStart start{header, false};  // only the header loaded
    start.offset = before.size();
    start.length = message.size();
    start.fromQuoted = true;
    const std::string read =
        testing_support::streamBytes(platform::ObjectPtr<platform::IStream>(openParsedBodyStream(start, tree.hostPath("mbox"))), 1023);
    std::u16string units;
    for (std::size_t i = 0; i + 1 < read.size(); i += 2)
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(read[i]) | (static_cast<unsigned char>(read[i + 1]) << 8)));
    EXPECT_EQ(testing_support::utf8(units), expected);

    // A range that no longer starts with the header loaded (the file was rewritten) gives no body.
    start.offset = 0;
    EXPECT_EQ(openParsedBodyStream(start, tree.hostPath("mbox")), nullptr);
}

}  // namespace
