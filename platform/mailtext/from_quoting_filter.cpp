#include "platform/mailtext/from_quoting_filter.h"

#include <cstring>

#include "platform/mailtext/from_quoting.h"

namespace platform::mailtext {

namespace {

struct FromUnquotingFilter {
    GMimeFilter parent;
    gboolean lineStart;  // the next byte in starts a line (held-back bytes always do)
};

struct FromUnquotingFilterClass {
    GMimeFilterClass parentClass;
};

// Every piece passes through the filter's own buffer, where the quoting is undone in place; a
// line start the piece cannot decide is backed up, for GMime to put before the next piece.
void unquote(GMimeFilter* filter, char* in, size_t inSize, size_t, char** out, size_t* outSize, size_t* outPrespace,
             bool last) {
    auto* self = reinterpret_cast<FromUnquotingFilter*>(filter);
    g_mime_filter_set_size(filter, inSize, FALSE);
    if (inSize > 0) std::memcpy(filter->outbuf, in, inSize);
    std::size_t undecided = 0;
    const std::size_t size = undoFromQuoting(filter->outbuf, inSize, self->lineStart != FALSE, last, undecided);
    if (undecided < size) {
        g_mime_filter_backup(filter, filter->outbuf + undecided, size - undecided);
        self->lineStart = TRUE;
    } else if (size > 0) {
        self->lineStart = filter->outbuf[size - 1] == '\n';
    }
    *out = filter->outbuf;
    *outSize = undecided;
    *outPrespace = filter->outpre;
}

void filterPiece(GMimeFilter* filter, char* in, size_t inSize, size_t prespace, char** out, size_t* outSize,
                 size_t* outPrespace) {
    unquote(filter, in, inSize, prespace, out, outSize, outPrespace, false);
}

void completePieces(GMimeFilter* filter, char* in, size_t inSize, size_t prespace, char** out, size_t* outSize,
                    size_t* outPrespace) {
    unquote(filter, in, inSize, prespace, out, outSize, outPrespace, true);
}

void resetFilter(GMimeFilter* filter) { reinterpret_cast<FromUnquotingFilter*>(filter)->lineStart = TRUE; }

GMimeFilter* copyFilter(GMimeFilter*) { return newFromUnquotingFilter(); }

// Registered once, on first use, from whichever thread gets there first.
GType fromUnquotingFilterType() {
    static const GType type = g_type_register_static_simple(
        g_mime_filter_get_type(), "QuarrixFromUnquotingFilter", sizeof(FromUnquotingFilterClass),
        [](gpointer klass, gpointer) {
            GMimeFilterClass& filterClass = static_cast<FromUnquotingFilterClass*>(klass)->parentClass;
            filterClass.copy = copyFilter;
            filterClass.filter = filterPiece;
            filterClass.complete = completePieces;
            filterClass.reset = resetFilter;
        },
        sizeof(FromUnquotingFilter),
        [](GTypeInstance* instance, gpointer) { reinterpret_cast<FromUnquotingFilter*>(instance)->lineStart = TRUE; },
        GTypeFlags{});
    return type;
}

}  // namespace

GMimeFilter* newFromUnquotingFilter() {
    return static_cast<GMimeFilter*>(g_object_new(fromUnquotingFilterType(), nullptr));
}

}  // namespace platform::mailtext
