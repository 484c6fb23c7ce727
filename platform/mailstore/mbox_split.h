// Where the messages of an mbox file start: at every line that begins with "From " (the
// file's first line, or one after a line break), whatever follows on the line; nothing else
// (a Content-Length field, say) is trusted. The file is looked at in consecutive pieces, as
// it is read, so a "From " that a piece boundary cuts is still found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::mailstore {

struct MboxMark {
    enum Kind : uint8_t {
        MessageStart,  // offset: the 'F' of a "From " line
        QuotedFrom,    // offset: a '>' followed by "From ", at a line start or not: the message
                       // holding it may have From quoting to undo (from_quoting.h)
    };
    uint64_t offset = 0;
    Kind kind = MessageStart;
};

class MboxSplitter {
public:
    // The widest scan the processor has (32 bytes at a time with AVX2), or the one of 16 bytes
    // every x86-64 processor has (which tests hold to the same marks).
    enum class Scan { Widest, Sixteen };
    explicit MboxSplitter(Scan scan = Scan::Widest) : scan_(scan) {}

    // The marks whose "From " ends within the pieces seen so far, in file order, appended to
    // marks. piece holds the file's bytes from where the piece before ended.
    void feed(std::string_view piece, std::vector<MboxMark>& marks);

private:
    Scan scan_;
    // The last bytes seen, whose marks need bytes of the next piece to be told; the file
    // starts as if after a line break.
    char carry_[8] = {'\n'};
    std::size_t carrySize_ = 1;
    int64_t carryStart_ = -1;  // the file offset of carry_[0]
};

}  // namespace platform::mailstore
