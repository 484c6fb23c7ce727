// The bundled sample device's mail: every store but "SMS" is searched and its encoded
// subjects and bodies read as written.
#include <gtest/gtest.h>

#include "core/fixed_text.h"
#include "core/search_options.h"
#include "mail/message_body.h"
#include "mail/message_hits.h"
#include "mail/message_search.h"
#include "platform/mailstore/message_store_mount.h"
#include "shell/email_rows.h"

namespace {

using namespace quarrix;
using Subjects = std::vector<std::u16string>;

class SampleMail : public ::testing::Test {
protected:
    // The options go back to their start values before each test, because both tests switch
    // mailContent on and would otherwise pass that on to the next one.
    void SetUp() override {
        platform::mountMessageStores(platform::messageStoresIn(QUARRIX_SAMPLE_MAIL));
        searchOptions = startOptions();
    }
    void TearDown() override { releaseMessageHits(); }

    // Copies the subjects out of the shared hit list, so a result stays usable after the next
    // search.
    Subjects search(const char16_t* query) {
        char16_t copy[30];
        copyText(copy, query);
        searchMessages(copy);
        Subjects subjects;
        for (int32_t i = 0; i < messageHitCount; ++i) subjects.push_back(messageHits[i].subject);
        return subjects;
    }
};

TEST_F(SampleMail, BodySearchPassesOverSmsAndFindsTheUnsentDraftByItsBody) {
    searchOptions.mailContent = 1;
    EXPECT_EQ(search(u"budget"), (Subjects{u"", u"Budget review agenda", u"Re: Budget review agenda"}));
}

TEST_F(SampleMail, EncodedSubjectsAndBodies) {
    EXPECT_EQ(search(u"f\u00fcr"), (Subjects{u"Quartalszahlen f\u00fcr Q2"}));
    // Index 0 is the one hit expected from the search just above; a search put in between would
    // change which body is read.
    readMessageBody(0);
    EXPECT_EQ(std::u16string(messageBody), u"Hallo Team,\n\ndie Quartalszahlen sind fertig. Gr\u00fc\u00dfe aus M\u00fcnchen!\n\nJ\u00f6rg\n");
    searchOptions.mailContent = 1;
    // The subject lacks the searched word, so this hit has to come from the body, and mailContent
    // must be set first.
    EXPECT_EQ(search(u"cr\u00eapes"), (Subjects{u"Men\u00fc for the caf\u00e9"}));
}

}  // namespace
