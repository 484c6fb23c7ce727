// Owners of what GLib and GMime hand out beside GObjects (gobject_ptr.h): a string or buffer
// allocated for the caller (g_free), a GDateTime (g_date_time_unref), and an iconv
// conversion opened by g_mime_iconv_open, which fails as (iconv_t) -1 rather than null.
// Each gives its handle back once, whichever way the function leaves; moved, never copied.
//
//     const GCharPtr encoded(g_base64_encode(bytes, size));
//     const IconvConversion converter("UTF-8", charset);
//     if (!converter.valid()) return;
#pragma once

#include <gmime/gmime.h>

#include <utility>

#include "platform/owners.h"

namespace platform::mailtext {

struct GFree {
    void operator()(void* pointer) const { g_free(pointer); }
};
using GCharPtr = Owner<char, GFree>;

struct GDateTimeUnref {
    void operator()(GDateTime* date) const { g_date_time_unref(date); }
};
using GDateTimePtr = Owner<GDateTime, GDateTimeUnref>;

class IconvConversion {
public:
    IconvConversion(const char* to, const char* from) : converter_(g_mime_iconv_open(to, from)) {}
    IconvConversion(IconvConversion&& other) noexcept : converter_(std::exchange(other.converter_, kNone)) {}
    IconvConversion& operator=(IconvConversion&& other) noexcept {
        std::swap(converter_, other.converter_);
        return *this;
    }
    IconvConversion(const IconvConversion&) = delete;
    IconvConversion& operator=(const IconvConversion&) = delete;
    ~IconvConversion() {
        if (valid()) g_mime_iconv_close(converter_);
    }

    bool valid() const { return converter_ != kNone; }
    iconv_t get() const { return converter_; }

private:
    static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
    iconv_t converter_;
};

}  // namespace platform::mailtext
