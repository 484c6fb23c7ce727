/*
 * Keeps one list of reset values and uses it twice, on the new record that initialises the global
 * options and on that global when the options are reset, so start and reset cannot drift apart.
 */
#include "core/search_options.h"

namespace quarrix {

namespace {

void writeResetValues(SearchOptions& o) {
    o.fileWord = 1;
    o.fileExcel = 1;
    o.filePowerPoint = 0;
    o.filePhoto = 0;
    o.fileVideoMusic = 0;
    o.fileAllFiles = 0;
    o.fileCustomType = 0;
    o.mailSender = 1;
    o.mailRecipients = 1;
    o.mailSubject = 1;
    o.mailContent = 0;
    o.mailDelivered = 0;
    o.mailDateMode = DateMode::NoDate;
    o.taskNotes = 0;
    o.apptNotes = 0;
    o.apptInDate = 0;
    o.apptDateMode = DateMode::NoDate;
    o.contactPersonal = 1;
    o.contactHome = 1;
    o.contactWork = 1;
    o.contactEmailWeb = 0;
    o.contactNotes = 0;
    o.contactCategories = 0;
    o.matchCase = 0;
}

}  // namespace

SearchOptions startOptions() {
    // Zeroed first because the reset skips customTypeText, mailDate and apptDate, which would
    // otherwise hold indeterminate values.
    SearchOptions options{};
    writeResetValues(options);
    return options;
}

SearchOptions searchOptions = startOptions();

void resetOptions() { writeResetValues(searchOptions); }

}  // namespace quarrix
