// Reference counting shared by every object the message stores hand out: the object is
// deleted at its last Release.
#pragma once

#include "platform/mapi.h"

namespace platform::mailtext {

// Shared only by reference: never copied or moved, so that no copy can outlive a Release.
template <typename Interface>
class Counted : public Interface {
public:
    Counted() = default;
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

protected:
    ~Counted() override = default;

private:
    ULONG references_ = 1;
};

}  // namespace platform::mailtext
