// The owner of one GObject reference (a GMime parser, stream, message, filter...): unref'd
// exactly once when the owner goes or takes another; moved, never copied (platform::Owner).
//
//     GObjectPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream));
//     GObjectPtr<GMimeObject> part = sharedGObject(g_mime_message_get_mime_part(message));
//
// The constructor takes over a reference the caller was given (a *_new function, or a
// getter documented "transfer full"); sharedGObject adds one of its own to an object that is
// only borrowed ("transfer none").
#pragma once

#include <glib-object.h>

#include "platform/owners.h"

namespace platform::mailtext {

struct GObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};

template <class Object>
using GObjectPtr = Owner<Object, GObjectUnref>;

template <class Object>
GObjectPtr<Object> sharedGObject(Object* object) {
    if (object != nullptr) g_object_ref(object);
    return GObjectPtr<Object>(object);
}

}  // namespace platform::mailtext
