// The one record of every search option, with its start values and its reset.
#pragma once

#include <cstdint>

#include "platform/time.h"

namespace quarrix {

// The date filter of the email and appointment searches. A stored value outside the four
// named ones filters out every item.
enum class DateMode : int32_t {
    NotChosen = -1,  // the filter is on but no choice was made: nothing is listed
    Before = 0,      // on or before the reference day
    After = 1,       // a later day than the reference day
    NoDate = 2,      // no filter
};

constexpr std::size_t kCustomTypeUnits = 10;

// Flags hold the state of the check box that edits them: 0, 1, or 2 for the third state of
// the one three-state box (contactPersonal).
struct SearchOptions {
    int32_t matchCase;
    int32_t fileWord;
    int32_t fileExcel;
    int32_t filePowerPoint;
    int32_t filePhoto;
    int32_t fileVideoMusic;
    int32_t fileAllFiles;
    int32_t fileCustomType;
    char16_t customTypeText[kCustomTypeUnits];
    int32_t mailSender;
    int32_t mailRecipients;
    int32_t mailSubject;
    int32_t mailContent;
    int32_t mailDelivered;
    DateMode mailDateMode;
    platform::SYSTEMTIME mailDate;
    int32_t contactPersonal;
    int32_t contactHome;
    int32_t contactWork;
    int32_t contactEmailWeb;
    int32_t contactNotes;
    int32_t contactCategories;
    int32_t apptNotes;
    int32_t apptInDate;
    DateMode apptDateMode;
    platform::SYSTEMTIME apptDate;
    int32_t taskNotes;
};

// The start values: the reset values, an empty custom type and zero reference days.
SearchOptions startOptions();

// The process-wide options, holding the start values until something changes them.
extern SearchOptions searchOptions;

// Writes the reset value into every field that has one; customTypeText, mailDate and
// apptDate keep what they hold.
void resetOptions();

}  // namespace quarrix
