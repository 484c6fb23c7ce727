// Every handle an owner takes is given back exactly once, whichever way the owner ends:
// going out of scope, reset, moved over, or handed on with release (then not at all). A call
// that hands a handle out through put() leaves it with the owner as soon as it returns, so
// the same expression can test it. Counted by a fake store object that records each Release.
#include "platform/owners.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace platform;

namespace {

// Records its releases in a log shared by the test's objects.
class LoggedObject : public IMAPITable {
public:
    LoggedObject(int name, std::vector<int>& log) : name_(name), log_(log) {}
    ULONG AddRef() override { return 1; }
    ULONG Release() override {
        log_.push_back(name_);
        return 0;
    }
    HRESULT SetColumns(const SPropTagArray*, ULONG) override { return S_OK; }
    HRESULT QueryRows(LONG, ULONG, SRowSet**) override { return S_OK; }

private:
    int name_;
    std::vector<int>& log_;
};

// A call shaped like the store's: hands out object through out.
HRESULT handOut(IMAPITable* object, IMAPITable** out) {
    *out = object;
    return S_OK;
}

TEST(Owners, EachHandleIsGivenBackOnceWhicheverWayItsOwnerEnds) {
    std::vector<int> log;
    LoggedObject a(1, log), b(2, log), c(3, log), d(4, log);
    {
        ObjectPtr<IMAPITable> first(&a);
        ObjectPtr<IMAPITable> second(&b);
        second = std::move(first);  // b goes back; a moves over
        EXPECT_EQ(log, (std::vector<int>{2}));
        EXPECT_TRUE(first == nullptr);
        ObjectPtr<IMAPITable> third(std::move(second));
        third.reset(&c);  // a goes back
        third.reset(&c);  // the same handle again: kept, not given back
        EXPECT_EQ(log, (std::vector<int>{2, 1}));
        ObjectPtr<IMAPITable> handedOn(&d);
        EXPECT_EQ(handedOn.release(), &d);
    }  // c goes back; d was handed on
    EXPECT_EQ(log, (std::vector<int>{2, 1, 3}));
}

TEST(Owners, PutGivesBackWhatWasHeldAndHoldsTheNewHandleAtOnce) {
    std::vector<int> log;
    LoggedObject a(1, log), b(2, log);
    ObjectPtr<IMAPITable> owner(&a);
    // Tested within the same expression as the call, as the engines do.
    EXPECT_TRUE(succeeded(handOut(&b, owner.put())) && owner != nullptr && owner.get() == &b);
    EXPECT_EQ(log, (std::vector<int>{1}));
    // A call that hands out nothing leaves the owner empty, with nothing to give back.
    EXPECT_TRUE(succeeded(handOut(nullptr, owner.put())) && owner == nullptr);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
}

TEST(Owners, ObjectHandedOutAsIUnknownIsTakenOverWithItsOneReference) {
    std::vector<int> log;
    LoggedObject a(1, log);
    {
        ObjectPtr<IUnknown> opened(&a);
        const ObjectPtr<IMAPITable> table = objectAs<IMAPITable>(std::move(opened));
        EXPECT_TRUE(opened == nullptr);
        EXPECT_EQ(table.get(), &a);
        EXPECT_TRUE(log.empty());
    }
    EXPECT_EQ(log, (std::vector<int>{1}));
}

}  // namespace
