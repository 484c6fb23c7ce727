// The owner of one GObject reference (a GMime parser, stream, message, filter...): unref'd
// exactly once when the owner goes or takes another; moved, never copied.
//
//     GObjectPtr<GMimeParser> parser = GObjectPtr<GMimeParser>::adopt(g_mime_parser_new_with_stream(stream));
//     GObjectPtr<GMimeObject> part = GObjectPtr<GMimeObject>::share(g_mime_message_get_mime_part(message));
//
// adopt() takes over a reference the caller was given (a *_new function, or a getter
// documented "transfer full"); share() adds one of its own to an object that is only
// borrowed ("transfer none").
#pragma once

#include <glib-object.h>

#include <cstddef>
#include <utility>

namespace platform::maildir {

template <class Object>
class GObjectPtr {
public:
    GObjectPtr() = default;
    GObjectPtr(std::nullptr_t) {}
    GObjectPtr(GObjectPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    GObjectPtr& operator=(GObjectPtr&& other) noexcept {
        reset(std::exchange(other.object_, nullptr));
        return *this;
    }
    GObjectPtr(const GObjectPtr&) = delete;
    GObjectPtr& operator=(const GObjectPtr&) = delete;
    ~GObjectPtr() { reset(); }

    static GObjectPtr adopt(Object* object) { return GObjectPtr(object); }
    static GObjectPtr share(Object* object) {
        if (object != nullptr) g_object_ref(object);
        return GObjectPtr(object);
    }

    Object* get() const { return object_; }
    Object* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    friend bool operator==(const GObjectPtr& owner, std::nullptr_t) { return owner.object_ == nullptr; }

    // Drops the reference held and takes over object's.
    void reset(Object* object = nullptr) {
        Object* const old = std::exchange(object_, object);
        if (old != nullptr) g_object_unref(old);
    }
    // Hands the reference to a caller that unrefs it.
    Object* release() { return std::exchange(object_, nullptr); }

private:
    explicit GObjectPtr(Object* object) : object_(object) {}

    Object* object_ = nullptr;
};

}  // namespace platform::maildir
