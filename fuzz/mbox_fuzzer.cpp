// One mbox file with the input as its bytes. Its split, read in pieces of sizes the input
// chooses and by the store's reader in blocks, must find exactly the From lines a plain scan
// of the whole text finds; its From quoting, undone in pieces, what a line-by-line reading
// gives; and the store must read it as the email search reads it. A difference aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/scratch_folder.h"
#include "platform/linux/regular_file.h"
#include "platform/mailstore/mbox_reader.h"
#include "platform/mailstore/mbox_split.h"
#include "platform/mailstore/message_store_mount.h"
#include "platform/mailtext/from_quoting.h"
#include "tests/mail/mail_fixture.h"

namespace {

using namespace platform::mailstore;

void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Every message start and every '>' before "From ", by looking at each position in turn.
void plainMarks(std::string_view text, std::vector<uint64_t>& starts, std::vector<uint64_t>& quotes) {
    for (std::size_t at = 0; at + 5 <= text.size(); ++at) {
        if (text.substr(at, 5) != "From ") continue;
        if (at == 0 || text[at - 1] == '\n') starts.push_back(at);
        if (at > 0 && text[at - 1] == '>') quotes.push_back(at - 1);
    }
}

void checkSplit(std::string_view text, unsigned seed) {
    std::vector<uint64_t> starts, quotes;
    plainMarks(text, starts, quotes);
    MboxSplitter splitter(seed % 2 == 0 ? MboxSplitter::Scan::Widest : MboxSplitter::Scan::Sixteen);
    std::vector<MboxMark> marks;
    for (std::size_t at = 0; at < text.size();) {
        seed = seed * 1103515245u + 12345u;
        const std::size_t piece = std::min<std::size_t>(text.size() - at, 1 + (seed >> 16) % 40);
        splitter.feed(text.substr(at, piece), marks);
        at += piece;
    }
    std::vector<uint64_t> splitStarts, splitQuotes;
    for (const MboxMark& mark : marks) (mark.kind == MboxMark::MessageStart ? splitStarts : splitQuotes).push_back(mark.offset);
    if (splitStarts != starts || splitQuotes != quotes) fail("the split in pieces differs from a plain scan");
}

// One '>' fewer on each line that is '>'s then "From ", a line at a time.
std::string plainlyUnquoted(std::string_view text) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
        std::string_view line = text.substr(at, end - at);
        const std::size_t quotes = line.find_first_not_of('>');
        if (quotes != 0 && quotes != std::string_view::npos && line.substr(quotes).starts_with("From ")) line.remove_prefix(1);
        out += line;
        at = end;
    }
    return out;
}

void checkUnquoting(std::string_view text, unsigned seed) {
    const std::string expected = plainlyUnquoted(text);
    std::string whole(text);
    whole.resize(platform::mailtext::undoFromQuoting(whole.data(), whole.size()));
    if (whole != expected) fail("undoing the quoting in place differs from a line-by-line reading");
    platform::mailtext::FromUnquoting unquoting;
    std::string pieces;
    for (std::size_t at = 0; at < text.size();) {
        seed = seed * 1103515245u + 12345u;
        const std::size_t piece = std::min<std::size_t>(text.size() - at, 1 + (seed >> 16) % 16);
        pieces += unquoting.feed(text.substr(at, piece));
        at += piece;
    }
    pieces += unquoting.finish();
    if (pieces != expected) fail("undoing the quoting in pieces differs from a line-by-line reading");
}

// The store's reader over the file, in blocks of the size given: one message per start, each
// up to the next.
void checkReader(const std::string& path, std::string_view text, std::size_t blockSize) {
    std::vector<uint64_t> starts, quotes;
    plainMarks(text, starts, quotes);
    struct stat info {};
    const platform::linux_host::UniqueFd fd = platform::linux_host::openRegularFile(path, &info);
    if (!fd.valid()) fail("the file written cannot be opened");
    MboxReader reader(fd.get(), 0, text.size(), kMboxFactsSpan, std::make_shared<MboxBlockPool>(SIZE_MAX, blockSize));
    std::size_t i = 0;
    for (MboxMessage message; reader.next(message); ++i) {
        const uint64_t end = i + 1 < starts.size() ? starts[i + 1] : text.size();
        if (i >= starts.size() || message.offset != starts[i] || message.length > end - starts[i] ||
            message.length + 2 < end - starts[i] || text.substr(message.offset, message.start.size()) != message.start)
            fail("the reader's messages differ from a plain scan");
    }
    if (i != starts.size()) fail("the reader found another number of messages");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const std::string store = [] {
        const std::string folder = fuzzing::scratchFolder() + "/mbox";
        platform::mountMessageStores({{"Store", folder}});
        return folder;
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const unsigned seed = size > 0 ? data[0] : 0;
    checkSplit(text, seed);
    checkUnquoting(text, seed);
    fuzzing::writeWholeFile(store + "/Inbox", data, size);
    checkReader(store + "/Inbox", text, seed % 48);
    checkReader(store + "/Inbox", text, kMboxBlockSize);
    testing_support::readAllMessages();
    return 0;
}
