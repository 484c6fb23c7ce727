// A mail folder for the email search, with the options at their start values and the hits
// given back after each test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fixed_text.h"
#include "core/search_options.h"
#include "mail/message_hits.h"
#include "mail/message_search.h"
#include "mail_fixture.h"

namespace testing_support {

class EmailSearchTest : public ::testing::Test {
protected:
    void SetUp() override { quarrix::searchOptions = quarrix::startOptions(); }
    void TearDown() override { quarrix::releaseMessageHits(); }

    // Runs the search and returns the subjects of the hits in order.
    std::vector<std::u16string> search(const char16_t* query) {
        char16_t copy[30];
        quarrix::copyText(copy, query);
        quarrix::searchMessages(copy);
        std::vector<std::u16string> subjects;
        for (int32_t i = 0; i < quarrix::messageHitCount; ++i) subjects.push_back(quarrix::messageHits[i].subject);
        return subjects;
    }

    // Only the given field flags set (sender, recipients, subject, content).
    void onlyFields(int sender, int recipients, int subject, int content) {
        quarrix::searchOptions.mailSender = sender;
        quarrix::searchOptions.mailRecipients = recipients;
        quarrix::searchOptions.mailSubject = subject;
        quarrix::searchOptions.mailContent = content;
    }

    MailFolder mail;
};

using Subjects = std::vector<std::u16string>;

}  // namespace testing_support
