/*
 * Holds the start values of the search options and what a reset changes or leaves alone. One test
 * checks a fresh record field by field against literal values; the other fills the process-wide
 * record with different values, resets it and compares all its bytes with a record built from the
 * start values. Both read that shared record, so whatever one leaves in it the other would see.
 */
#include "core/search_options.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <type_traits>

#include "core/fixed_text.h"

using namespace quarrix;

namespace {

// The whole record is compared byte for byte below; it must have no padding.
static_assert(std::has_unique_object_representations_v<SearchOptions>);

TEST(SearchOptions, StartValuesAreTheDefaults) {
    const SearchOptions o = startOptions();
    EXPECT_EQ(o.matchCase, 0);
    EXPECT_EQ((std::array{o.fileWord, o.fileExcel, o.filePowerPoint, o.filePhoto, o.fileVideoMusic, o.fileAllFiles,
                          o.fileCustomType}),
              (std::array{1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ((std::array{o.mailSender, o.mailRecipients, o.mailSubject, o.mailContent, o.mailDelivered}),
              (std::array{1, 1, 1, 0, 0}));
    EXPECT_EQ((std::array{o.contactPersonal, o.contactHome, o.contactWork, o.contactEmailWeb, o.contactNotes,
                          o.contactCategories}),
              (std::array{1, 1, 1, 0, 0, 0}));
    EXPECT_EQ((std::array{o.apptNotes, o.apptInDate, o.taskNotes}), (std::array{0, 0, 0}));
    EXPECT_EQ(o.mailDateMode, DateMode::NoDate);
    EXPECT_EQ(o.apptDateMode, DateMode::NoDate);
    EXPECT_EQ(o.customTypeText[0], 0);
    EXPECT_EQ(o.mailDate.year, 0);
    // Holds only while nothing run earlier in this process has left the shared record changed.
    EXPECT_EQ(searchOptions.fileWord, 1);  // the process-wide record starts with them
}

TEST(SearchOptions, ResetRestoresDefaultsButKeepsTheTypedTypeAndTheDays) {
    SearchOptions& o = searchOptions;
    o = startOptions();
    o.matchCase = 1;
    o.fileWord = 0;
    o.fileAllFiles = 1;
    o.fileCustomType = 1;
    copyText(o.customTypeText, u".txt");
    o.mailContent = 1;
    o.mailDateMode = DateMode::NotChosen;
    o.mailDate = platform::SYSTEMTIME{2006, 5, 0, 10, 0, 0, 0, 0};
    o.apptDateMode = DateMode::After;
    o.apptDate = platform::SYSTEMTIME{2007, 1, 0, 2, 0, 0, 0, 0};
    o.contactPersonal = 2;
    o.taskNotes = 1;

    resetOptions();

    SearchOptions expected = startOptions();
    copyText(expected.customTypeText, u".txt");
    expected.mailDate = o.mailDate;
    expected.apptDate = o.apptDate;
    // The expected dates were copied from the record after the reset, so this comparison cannot
    // notice a lost date. The day and year checks below do that.
    EXPECT_EQ(std::memcmp(&o, &expected, sizeof o), 0);
    EXPECT_TRUE(textEquals(o.customTypeText, u".txt"));
    EXPECT_EQ(o.mailDate.day, 10);
    EXPECT_EQ(o.apptDate.year, 2007);
    EXPECT_EQ(o.matchCase, 0);
    // Puts the shared record back, so that later tests in the process meet the start values.
    o = startOptions();
}

}  // namespace
