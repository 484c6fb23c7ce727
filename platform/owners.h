// Owners for the handles the platform interfaces hand out, so that every enumeration, open
// file, batch of moves, message-store object, value array and row set is given back exactly
// once on every path, whichever way a function leaves. The interfaces keep their shapes (raw pointers in,
// raw pointers out); these wrap them where they are received:
//
//     platform::ObjectPtr<platform::IMAPITable> table;
//     if (!succeeded(folder->GetContentsTable(0, table.put())) || table == nullptr) return;
//
// put() hands the call the owner's own slot, so the owner holds the handle as soon as the call
// returns, within the same expression (unlike an adapter that writes back at the end of the
// full expression, after such a test has already read the owner).
#pragma once

#include <cstddef>
#include <utility>

#include "platform/filesystem.h"
#include "platform/mapi.h"
#include "platform/ui.h"

namespace platform {

// One handle and the function that gives it back. Move-only; empty (null) when there is
// nothing to give back.
template <class Handle, class GiveBack>
class Owner {
public:
    Owner() = default;
    Owner(std::nullptr_t) {}
    explicit Owner(Handle* handle) : handle_(handle) {}
    Owner(Owner&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Owner& operator=(Owner&& other) noexcept {
        reset(std::exchange(other.handle_, nullptr));
        return *this;
    }
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;
    ~Owner() { reset(); }

    Handle* get() const { return handle_; }
    Handle* operator->() const { return handle_; }
    Handle& operator*() const { return *handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    friend bool operator==(const Owner& owner, std::nullptr_t) { return owner.handle_ == nullptr; }

    // Gives back what it holds and takes handle.
    void reset(Handle* handle = nullptr) {
        Handle* const old = std::exchange(handle_, handle);
        if (old != nullptr && old != handle) GiveBack{}(old);
    }
    // Hands the handle to a caller that gives it back.
    Handle* release() { return std::exchange(handle_, nullptr); }
    // The slot a call hands a new handle out through; what the owner held goes back first.
    Handle** put() {
        reset();
        return &handle_;
    }

private:
    Handle* handle_ = nullptr;
};

struct EnumerationCloser {
    void operator()(Enumeration* enumeration) const { findClose(enumeration); }
};
using EnumerationOwner = Owner<Enumeration, EnumerationCloser>;

struct FileCloser {
    void operator()(OpenFile* file) const { closeFile(file); }
};
using FileOwner = Owner<OpenFile, FileCloser>;

// A batch of control moves: applied, which ends it, once its owner goes.
struct MovesApplier {
    void operator()(MoveBatchObject* batch) const { applyMoves(batch); }
};
using MoveBatchOwner = Owner<MoveBatchObject, MovesApplier>;

// A message-store object; one reference, given back with Release.
struct ObjectReleaser {
    void operator()(IUnknown* object) const { object->Release(); }
};
template <class Interface>
using ObjectPtr = Owner<Interface, ObjectReleaser>;

// A value array from GetProps (or any block MAPIFreeBuffer frees).
struct BufferFreer {
    void operator()(void* buffer) const { MAPIFreeBuffer(buffer); }
};
template <class Value>
using BufferPtr = Owner<Value, BufferFreer>;

struct RowSetFreer {
    void operator()(SRowSet* rows) const { FreeProws(rows); }
};
using RowSetPtr = Owner<SRowSet, RowSetFreer>;

// The reference an object was handed out as (an IUnknown from OpenEntry or OpenProperty),
// taken over as the interface its reported type promises.
template <class Interface>
ObjectPtr<Interface> objectAs(ObjectPtr<IUnknown> object) {
    return ObjectPtr<Interface>(static_cast<Interface*>(object.release()));
}

// MAPIInitialize and its MAPIUninitialize, when it succeeded.
class MapiInitialization {
public:
    MapiInitialization() : initialized_(succeeded(MAPIInitialize(nullptr))) {}
    ~MapiInitialization() {
        if (initialized_) MAPIUninitialize();
    }
    MapiInitialization(const MapiInitialization&) = delete;
    MapiInitialization& operator=(const MapiInitialization&) = delete;
    bool initialized() const { return initialized_; }

private:
    bool initialized_;
};

}  // namespace platform
