// The bundled sample device: every item of its folders reads, and the searches find what a
// person trying the program would look for.
#include <gtest/gtest.h>

#include <memory>

#include "core/search_options.h"
#include "pim/appointment_search.h"
#include "pim/contact_search.h"
#include "pim/pim_session.h"
#include "pim/task_search.h"
#include "platform/pimstore/pim_store_mount.h"
#include "shell/contact_rows.h"
#include "tests/support/text.h"

namespace testing_support {
namespace {

// The path comes from a macro that the build has to define as a string.
const std::string kDevice = QUARRIX_SAMPLE_DEVICE;

// Mounts the bundled folders themselves instead of a temporary tree, so the tests here only read.
// The numbers they expect are tied to the sample's content and change with it.
class SampleDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        quarrix::searchOptions = quarrix::startOptions();
        platform::mountPimStore({{kDevice + "/contacts"}, {kDevice + "/calendar"}, {kDevice + "/tasks"}});
        ASSERT_TRUE(quarrix::pimLogon());
    }
    void TearDown() override { quarrix::pimLogoff(); }

    // Goes through the application object of the session, so it needs the logon made in SetUp.
    static int itemCount(int folderId) {
        auto folder = quarrix::pimApplication()->GetDefaultFolder(folderId);
        auto items = folder->get_Items();
        return items->get_Count();
    }
};

TEST_F(SampleDeviceTest, EveryItemOfEveryFolderReads) {
    EXPECT_EQ(itemCount(platform::olFolderContacts), 17);
    EXPECT_EQ(itemCount(platform::olFolderCalendar), 16);
    EXPECT_EQ(itemCount(platform::olFolderTasks), 8);
}

TEST_F(SampleDeviceTest, AnnSmithIsListedWithCompanyEmailAndBusinessPhone) {
    class Rows : public quarrix::ResultRowSink {
    public:
        // The position is ignored here; the order is still checked by comparing the whole list
        // below.
        void insertRow(int, const char16_t* name, const char16_t* detail) override {
            rows.push_back(utf8(name) + " | " + utf8(detail));
        }
        std::vector<std::string> rows;
    } sink;
    std::u16string query = u"smith";
    quarrix::searchContacts(query.data());
    quarrix::listContactHits(sink, 0);
    // "smith" also finds Smithson, as a part of a name is enough. Company, e-mail and phone are
    // joined by three blanks each, and a missing one leaves its blanks standing: Smithson's row
    // has no company before the address and no phone after it.
    EXPECT_EQ(sink.rows, (std::vector<std::string>{
                             "Smith,Ann | Acme Corporation   ann.smith@acme.example   +1 (555) 010-2000",
                             "Smithson,Robert |    bob.smithson@mail.example   ",
                         }));
}

TEST_F(SampleDeviceTest, QuotedPrintableNamesAndTheFamilyRelationsAreSearchable) {
    std::u16string query = u"jürgen";
    quarrix::searchContacts(query.data());
    // The hit counter is set by the search itself, so nothing has to be listed first.
    EXPECT_EQ(quarrix::contactHitCount, 1);
    query = u"jonas";  // a child of two contacts, and named in an appointment's notes
    // Each assignment may move the string's buffer, so data() is taken anew for every search.
    quarrix::searchContacts(query.data());
    EXPECT_EQ(quarrix::contactHitCount, 2);
    query = u"lena";
    quarrix::searchTasks(query.data());
    EXPECT_EQ(quarrix::taskHitCount, 1);
    query = u"work";
    quarrix::searchAppointments(query.data());
    EXPECT_EQ(quarrix::appointmentHitCount, 7);  // all work events but the flight
}

}  // namespace
}  // namespace testing_support
