// The five options dialogs. Check boxes and the typed file type reach searchOptions when the
// dialog closes with OK or "Done"; the date modes change at once, while it is open.
#include "core/fixed_text.h"
#include "options/options_dialog.h"
#include "platform/shell.h"
#include "shell/dialog_layout.h"
#include "shell/menu_dialogs.h"

namespace quarrix {

namespace {

// initialise and store both run over these tables, so a box listed here is loaded from its flag at
// opening and written back at closing. A box that is left out gets neither.
constexpr CheckField kFileChecks[] = {
    {kFileWordBox, &SearchOptions::fileWord},       {kFileExcelBox, &SearchOptions::fileExcel},
    {kFilePowerPointBox, &SearchOptions::filePowerPoint}, {kFilePhotoBox, &SearchOptions::filePhoto},
    {kFileVideoMusicBox, &SearchOptions::fileVideoMusic}, {kFileAllFilesBox, &SearchOptions::fileAllFiles},
    {kFileCustomTypeBox, &SearchOptions::fileCustomType},
};
constexpr CheckField kTaskChecks[] = {{kTaskNotesBox, &SearchOptions::taskNotes}};
constexpr CheckField kAppointmentChecks[] = {
    {kAppointmentNotesBox, &SearchOptions::apptNotes},
    {kAppointmentInDateBox, &SearchOptions::apptInDate},
};
constexpr CheckField kContactChecks[] = {
    {kContactPersonalBox, &SearchOptions::contactPersonal}, {kContactHomeBox, &SearchOptions::contactHome},
    {kContactWorkBox, &SearchOptions::contactWork},     {kContactEmailWebBox, &SearchOptions::contactEmailWeb},
    {kContactNotesBox, &SearchOptions::contactNotes},    {kContactCategoriesBox, &SearchOptions::contactCategories},
};
constexpr CheckField kEmailChecks[] = {
    {kEmailSenderBox, &SearchOptions::mailSender},   {kEmailRecipientsBox, &SearchOptions::mailRecipients},
    {kEmailSubjectBox, &SearchOptions::mailSubject}, {kEmailContentBox, &SearchOptions::mailContent},
    {kEmailDeliveredBox, &SearchOptions::mailDelivered},
};

// The date box stands in the check table as well: the table saves its flag, while this entry ties
// it to the combo box, the picker and the mode that depend on it.
constexpr DateFilterControls kAppointmentDate{kAppointmentInDateBox, kAppointmentDateModeList, kAppointmentDatePicker,
                                              &SearchOptions::apptDateMode, &SearchOptions::apptDate};
constexpr DateFilterControls kEmailDate{kEmailDeliveredBox, kEmailDateModeList, kEmailDatePicker,
                                        &SearchOptions::mailDateMode, &SearchOptions::mailDate};

// These constants have static storage, which lets them serve as reference template arguments of
// optionsProcedure. A null date filter or a false last member switches off the matching branches
// there.
constexpr OptionsDialog kFileOptions{kFileOptionsLayouts, kFileChecks, nullptr, true};
constexpr OptionsDialog kTaskOptions{kTaskOptionsLayouts, kTaskChecks, nullptr, false};
constexpr OptionsDialog kAppointmentOptions{kAppointmentOptionsLayouts, kAppointmentChecks, &kAppointmentDate, false};
constexpr OptionsDialog kContactOptions{kContactOptionsLayouts, kContactChecks, nullptr, false};
constexpr OptionsDialog kEmailOptions{kEmailOptionsLayouts, kEmailChecks, &kEmailDate, false};

platform::Window item(platform::Window dialog, int id) { return platform::dialogItem(dialog, id); }
// Any nonzero check state counts as ticked here, whereas store copies the state itself into the
// flag.
bool ticked(platform::Window dialog, int box) { return platform::checkState(item(dialog, box)) != 0; }

// The date mode follows the combo box while the date box is ticked, and is "no date" while
// it is not.
void applyDateBox(platform::Window dialog, const DateFilterControls& date) {
    // Reads the box on the screen, not the stored flag, because the flag is not updated until the
    // dialog closes.
    const bool on = ticked(dialog, date.box);
    platform::enableControl(item(dialog, date.combo), on);
    platform::enableControl(item(dialog, date.picker), on);
    // The position in the combo box is used directly as the DateMode value, so the order in which
    // initialise inserts "Before" (0) and "After" (1) has to agree with that enumeration.
    searchOptions.*date.mode = on ? static_cast<DateMode>(platform::comboSelected(item(dialog, date.combo)))
                                  : DateMode::NoDate;
}

void initialise(platform::Window dialog, const OptionsDialog& d) {
    commonDialogSetup(dialog);
    platform::createMenuBar(dialog, programInstance, kDoneMenuBar, platform::kMenuBarFromMenu);
    // The typed file type is entered afresh at every opening.
    if (d.customType) emptyText(searchOptions.customTypeText);
    // The boxes are set before anything below runs, since the enabling of the edit field and
    // applyDateBox both read the state of a box from its control.
    for (const CheckField& check : d.checks) {
        platform::setCheckState(item(dialog, check.box), searchOptions.*check.field != 0 ? 1 : 0);
    }
    if (d.customType) {
        platform::setControlText(item(dialog, kFileCustomTypeEdit), u"");
        // The edit field accepts typing while its box is ticked; the Command branch of
        // optionsProcedure keeps this true after each change of the box.
        platform::enableControl(item(dialog, kFileCustomTypeEdit), ticked(dialog, kFileCustomTypeBox));
    }
    // The entries must be in place before applyDateBox runs, as it may read the mode from the
    // combo box.
    if (d.dateFilter != nullptr) {
        platform::Window combo = item(dialog, d.dateFilter->combo);
        platform::comboInsert(combo, 0, u"Before");
        platform::comboInsert(combo, 1, u"After");
        platform::comboSelect(combo, -1);
        applyDateBox(dialog, *d.dateFilter);
    }
}

void store(platform::Window dialog, const OptionsDialog& d) {
    for (const CheckField& check : d.checks) searchOptions.*check.field = platform::checkState(item(dialog, check.box));
    // This tests the flag that the loop above has just stored, so it must stay below it. With the
    // box clear, customTypeText keeps the empty text given by initialise, even if something was
    // typed before the box was cleared.
    if (d.customType && searchOptions.fileCustomType == 1) {
        // 9 characters at most; the field cuts the rest.
        platform::getControlText(item(dialog, kFileCustomTypeEdit), searchOptions.customTypeText, kCustomTypeUnits);
    }
    // With the box clear, the picker is not read and the date chosen earlier stays in
    // searchOptions; the mode is what tells the search to disregard it.
    if (d.dateFilter != nullptr && ticked(dialog, d.dateFilter->box)) {
        platform::datePickerGet(item(dialog, d.dateFilter->picker), searchOptions.*d.dateFilter->date);
    }
}

// The description is a template argument because the procedure receives nothing but the window and
// the event. Every dialog thus gets a function of its own, with no shared variable saying which
// dialog is open.
template <const OptionsDialog& d>
bool optionsProcedure(platform::Window dialog, const platform::DialogEvent& event) {
    using platform::DialogEventKind;
    switch (event.kind) {
    case DialogEventKind::Initialise:
        initialise(dialog, d);
        return true;
    case DialogEventKind::SizeChanged:
        applyCurrentLayout(dialog, d.layouts);
        return true;
    case DialogEventKind::Command:
        if (event.id == kCommandOk || event.id == kCommandDone) {
            // The values are read from the controls, so this has to come before the dialog is
            // ended.
            store(dialog, d);
            platform::endDialog(dialog, event.id);
            return true;
        }
        if (d.customType && event.id == kFileCustomTypeBox) {
            platform::enableControl(item(dialog, kFileCustomTypeEdit), ticked(dialog, kFileCustomTypeBox));
            return true;
        }
        // A change of the date box takes effect at once: clearing it sets NoDate, and ticking it
        // takes the mode from the combo box again.
        if (d.dateFilter != nullptr && event.id == d.dateFilter->box) {
            applyDateBox(dialog, *d.dateFilter);
            return true;
        }
        return false;
    case DialogEventKind::Notification:
        // Keeps the mode in step with the list while the dialog is open; picking "After", for
        // example, stores position 1. store does not save the mode, so without this branch a new
        // choice would be lost.
        if (d.dateFilter != nullptr && event.id == d.dateFilter->combo) {
            searchOptions.*d.dateFilter->mode =
                static_cast<DateMode>(platform::comboSelected(item(dialog, d.dateFilter->combo)));
            return true;
        }
        return false;
    default:
        return false;
    }
}

template <const OptionsDialog& d>
void openOptionsDialog(platform::Window owner) {
    // The layouts used for opening are the same ones that SizeChanged applies, since both come
    // from d.
    openDialog(d.layouts, owner, optionsProcedure<d>);
}

}  // namespace

void openFileOptions(platform::Window owner) { openOptionsDialog<kFileOptions>(owner); }
void openTaskOptions(platform::Window owner) { openOptionsDialog<kTaskOptions>(owner); }
void openAppointmentOptions(platform::Window owner) { openOptionsDialog<kAppointmentOptions>(owner); }
void openContactOptions(platform::Window owner) { openOptionsDialog<kContactOptions>(owner); }
void openEmailOptions(platform::Window owner) { openOptionsDialog<kEmailOptions>(owner); }

}  // namespace quarrix
