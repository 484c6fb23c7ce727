/*
 * Mounts a fresh folder tree as the store before each test and turns a search into rows of text
 * that a test can compare. A query is copied to UTF-16 and searched, then the matching list
 * function hands its rows to a collecting sink. The search and the listing share no argument, only
 * the hits kept on the quarrix side, so the listing has to follow its own search.
 */
#include "tests/pim/pim_fixture.h"

#include "core/search_options.h"
#include "pim/appointment_search.h"
#include "pim/contact_search.h"
#include "pim/pim_session.h"
#include "pim/task_search.h"
#include "platform/pimstore/pim_store_mount.h"
#include "shell/appointment_rows.h"
#include "shell/contact_rows.h"
#include "shell/task_rows.h"
#include "tests/support/text.h"

namespace testing_support {

namespace {

class CollectingSink : public quarrix::ResultRowSink {
public:
    // The position must equal the number of rows collected so far, so a skipped or repeated
    // position fails here.
    void insertRow(int position, const char16_t* name, const char16_t* detail) override {
        EXPECT_EQ(position, static_cast<int>(rows.size())) << "rows arrive in order from the first position";
        rows.push_back(utf8(name) + " | " + utf8(detail));
    }
    std::vector<std::string> rows;
};

template <typename Search, typename List>
std::vector<std::string> runAndList(const std::string& query, Search search, List list) {
    // The search gets a pointer into this local string, which lives until the rows are listed.
    std::u16string copy = utf16(query);
    search(copy.data());
    CollectingSink sink;
    list(sink, 0);
    return sink.rows;
}

}  // namespace

void PimTest::SetUp() {
    quarrix::searchOptions = quarrix::startOptions();
    platform::mountPimStore({{tree.hostPath("contacts")}, {tree.hostPath("calendar")}, {tree.hostPath("tasks")}});
    platform::setItemDisplayHandler(
        [this](const char* kind, const std::string& identity) { displayed.push_back(std::string(kind) + " " + identity); });
    // A failure here makes GoogleTest skip the test body, but TearDown still runs.
    ASSERT_TRUE(quarrix::pimLogon());
}

void PimTest::TearDown() {
    quarrix::pimLogoff();
    // The handler captured this fixture, so it is replaced before the fixture is destroyed.
    platform::setItemDisplayHandler({});
}

std::vector<std::string> PimTest::contacts(const std::string& query) {
    return runAndList(query, quarrix::searchContacts, quarrix::listContactHits);
}

std::vector<std::string> PimTest::appointments(const std::string& query) {
    return runAndList(query, quarrix::searchAppointments, quarrix::listAppointmentHits);
}

std::vector<std::string> PimTest::tasks(const std::string& query) {
    return runAndList(query, quarrix::searchTasks, quarrix::listTaskHits);
}

std::string PimTest::vcard(const std::string& lines) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\n" + lines + "END:VCARD\r\n";
}

std::string PimTest::calendar(const std::string& components) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + components + "END:VCALENDAR\r\n";
}

}  // namespace testing_support
