// The five option dialogs and the reset confirmation.
#include "resources/layout_tables.h"
#include "resources/resource_ids.h"

namespace quarrix::resources {

namespace {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;
using namespace style;

// Shared by the five option dialogs' layouts, so one edit changes the heading of fifteen layouts;
// the reset confirmation has its own texts.
constexpr const char16_t* includeLabel = u"Include in search:";

// The caption and style are fixed, so a layout gives only the id and the rectangle. applyLayout
// looks controls up by id, so a label numbered 1044 or 1047 must carry that number in all three
// layouts of its dialog to be found again.
constexpr ControlTemplate labelAt(int id, int x, int y, int w, int h) {
    // The order is kind, id, text, style, extended style, then left, top, width and height. The
    // last two are sizes and not corners: 9, 5, 59, 8 covers 9 to 68 across and 5 to 13 down, in
    // dialog units.
    return {ControlKind::Static, id, includeLabel, label, 0, x, y, w, h};
}
// boxStyle takes effect when the dialog is created. A later applyLayout moves a check box but sets
// styles on Static controls only, so the box keeps the style and caption of the layout it was
// created from.
constexpr ControlTemplate checkAt(int id, const char16_t* text, int x, int y, int w, int h,
                                  uint32_t boxStyle = checkBox) {
    return {ControlKind::CheckBox, id, text, boxStyle, 0, x, y, w, h};
}
constexpr ControlTemplate editAt(int id, int x, int y, int w, int h) {
    return {ControlKind::Edit, id, u"", lineEdit, 0, x, y, w, h};
}
// For a drop-down combo box, Windows counts the opened list in the template height. That is why h
// may reach past the control below: in appointmentPortrait the box runs from 43 to 90 although the
// date picker starts at 58.
constexpr ControlTemplate choiceAt(int id, int x, int y, int w, int h) {
    return {ControlKind::ComboBox, id, u"", choiceList, 0, x, y, w, h};
}
constexpr ControlTemplate dateAt(int id, int x, int y, int w, int h) {
    return {ControlKind::DatePicker, id, u"", datePicker, 0, x, y, w, h};
}
// Unlike labelAt this takes its caption from the caller; the reset confirmation builds its two
// texts with it.
constexpr ControlTemplate staticAt(int id, const char16_t* text, int x, int y, int w, int h) {
    return {ControlKind::Static, id, text, label, 0, x, y, w, h};
}

// File options.
constexpr const char16_t* photo = u"Photo(.bmp .JPEG .GIF)";
// Kept in one place because three layouts show it beside kFileCustomTypeBox, with the edit field
// always 12 units further down.
constexpr const char16_t* typed = u"Enter file type(.doc, .bmp):";
// The check boxes stand 12 units apart, from 15 to 87, and the edit field follows at 99, ending at
// 113 of 151. A new row has to push down those after it, since positions are absolute.
constexpr ControlTemplate filePortrait[] = {
    labelAt(platform::kNoControlId, 9, 5, 59, 8),
    checkAt(kFileWordBox, u"Word", 9, 15, 34, 10),          checkAt(kFileExcelBox, u"Excel", 9, 27, 33, 10),
    checkAt(kFilePowerPointBox, u"PowerPoint", 9, 39, 53, 10),    checkAt(kFilePhotoBox, photo, 9, 51, 92, 10),
    checkAt(kFileVideoMusicBox, u"Video/Music", 9, 63, 55, 10),   checkAt(kFileAllFilesBox, u"All Files", 9, 75, 41, 10),
    checkAt(kFileCustomTypeBox, typed, 9, 87, 105, 10),           editAt(kFileCustomTypeEdit, 9, 99, 100, 14),
};
// The lower dialog packs the rows 10 units apart, exactly the height of a box, so they touch
// without overlapping. The edit field ends at 84 + 12 = 96 of 109.
constexpr ControlTemplate fileLandscape[] = {
    labelAt(platform::kNoControlId, 8, 3, 59, 8),
    checkAt(kFileWordBox, u"Word", 8, 12, 34, 10),          checkAt(kFileExcelBox, u"Excel", 8, 22, 33, 10),
    checkAt(kFilePowerPointBox, u"PowerPoint", 8, 32, 53, 10),    checkAt(kFilePhotoBox, photo, 8, 42, 92, 10),
    checkAt(kFileVideoMusicBox, u"Video/Music", 8, 52, 55, 10),   checkAt(kFileAllFilesBox, u"All Files", 8, 62, 41, 10),
    checkAt(kFileCustomTypeBox, typed, 8, 72, 105, 10),           editAt(kFileCustomTypeEdit, 8, 84, 94, 12),
};
// Rows are 10 units apart down to Video/Music at 52, then 11, at 63 and 74. The edit field ends at
// 98 of 103, which leaves 5 units for anything added below.
constexpr ControlTemplate fileSquare[] = {
    labelAt(platform::kNoControlId, 8, 3, 59, 8),
    checkAt(kFileWordBox, u"Word", 8, 12, 34, 10),          checkAt(kFileExcelBox, u"Excel", 8, 22, 33, 10),
    checkAt(kFilePowerPointBox, u"PowerPoint", 8, 32, 50, 10),    checkAt(kFilePhotoBox, photo, 8, 42, 92, 10),
    checkAt(kFileVideoMusicBox, u"Video/Music", 8, 52, 55, 10),   checkAt(kFileAllFilesBox, u"All Files", 8, 63, 41, 10),
    checkAt(kFileCustomTypeBox, typed, 8, 74, 105, 10),           editAt(kFileCustomTypeEdit, 8, 86, 94, 12),
};

// Task options.
constexpr ControlTemplate taskPortrait[] = {
    labelAt(platform::kNoControlId, 11, 10, 59, 8), checkAt(kTaskNotesBox, u"Notes", 11, 24, 34, 10)};
// The positions equal those of taskPortrait, but the array is separate because the table below
// pairs it with another number and size, 213 by 120 against 147 by 149.
constexpr ControlTemplate taskLandscape[] = {
    labelAt(platform::kNoControlId, 11, 10, 59, 8), checkAt(kTaskNotesBox, u"Notes", 11, 24, 34, 10)};
// Only the label differs from the other two, one unit higher at 9; the check box stays at 24.
constexpr ControlTemplate taskSquare[] = {
    labelAt(platform::kNoControlId, 11, 9, 59, 8), checkAt(kTaskNotesBox, u"Notes", 11, 24, 34, 10)};

// Appointment options.
constexpr const char16_t* inDate = u"Appointments in date:";
// The date picker follows the closed mode list by 15 units, 43 to 58. The ids must match the two
// layouts below, since a re-layout finds the existing controls by them.
constexpr ControlTemplate appointmentPortrait[] = {
    labelAt(1047, 9, 6, 59, 8),   checkAt(kAppointmentNotesBox, u"Notes", 9, 17, 34, 10), checkAt(kAppointmentInDateBox, inDate, 9, 30, 88, 10),
    choiceAt(kAppointmentDateModeList, 9, 43, 95, 47), dateAt(kAppointmentDatePicker, 9, 58, 95, 15)};
// Each control sits one unit lower than in portrait. The list height is 30 here, so its opened
// part ends at 74, well inside the 120 of the dialog.
constexpr ControlTemplate appointmentLandscape[] = {
    labelAt(1047, 9, 7, 59, 8),   checkAt(kAppointmentNotesBox, u"Notes", 9, 18, 34, 10), checkAt(kAppointmentInDateBox, inDate, 9, 31, 88, 10),
    choiceAt(kAppointmentDateModeList, 9, 44, 95, 30), dateAt(kAppointmentDatePicker, 9, 59, 95, 12)};
// Each control sits one unit higher and one further left than in portrait, and the opened list
// ends at 42 + 45 = 87 of 117.
constexpr ControlTemplate appointmentSquare[] = {
    labelAt(1047, 8, 5, 59, 8),   checkAt(kAppointmentNotesBox, u"Notes", 8, 16, 34, 10), checkAt(kAppointmentInDateBox, inDate, 8, 29, 88, 10),
    choiceAt(kAppointmentDateModeList, 8, 42, 95, 45), dateAt(kAppointmentDatePicker, 8, 57, 95, 12)};

// Contact options.
constexpr const char16_t* personal = u"Personal information Firstname,Lastname,title, spouse,children......";
constexpr const char16_t* home = u"Home Information   Home and other address";
constexpr const char16_t* work = u"Work information       Company,work address,assistant.......";
// Differs from work only in the blanks before "Company". Re-layout never changes captions, so this
// wording appears only when the dialog is created in square mode.
constexpr const char16_t* workSquare = u"Work information Company,work address,assistant.......";
constexpr const char16_t* emailWeb = u"Email and web page";
// The style is a set of bits: a button that steps through three states by itself, a caption that
// wraps, and a stop for the Tab key. Only contactPortrait uses it; the other two layouts give the
// same control multiLineCheckBox.
constexpr uint32_t personalPortrait = platform::kButtonAutoThreeState | platform::kButtonMultiLine | platform::kStyleTabStop;
// The label is written out but equals what labelAt would build with a height of 10. From the first
// box on, rows are 3 units apart whatever their height: the personal box ends at 19 + 25 = 44 and
// the next starts at 47. Changing the height of a wrapped caption means shifting the rows after
// it.
constexpr ControlTemplate contactPortrait[] = {
    {ControlKind::Static, 1044, includeLabel, label, 0, 10, 6, 59, 10},
    checkAt(kContactPersonalBox, personal, 10, 19, 103, 25, personalPortrait),
    checkAt(kContactHomeBox, home, 10, 47, 95, 17, multiLineCheckBox),
    checkAt(kContactWorkBox, work, 10, 67, 101, 25, multiLineCheckBox),
    checkAt(kContactEmailWebBox, emailWeb, 10, 95, 82, 9),
    checkAt(kContactNotesBox, u"Notes", 10, 107, 34, 9),
    checkAt(kContactCategoriesBox, u"Categories", 10, 119, 51, 10)};
// The wider boxes need less height for the same captions, 184 by 18 for the personal one against
// 103 by 25 in portrait. The gap between rows is again 3 units, and the last ends at 103 of 117.
constexpr ControlTemplate contactLandscape[] = {
    labelAt(1044, 7, 4, 59, 8),
    checkAt(kContactPersonalBox, personal, 7, 15, 184, 18, multiLineCheckBox),
    checkAt(kContactHomeBox, home, 7, 36, 162, 10, multiLineCheckBox),
    checkAt(kContactWorkBox, work, 7, 49, 182, 17, multiLineCheckBox),
    checkAt(kContactEmailWebBox, emailWeb, 7, 69, 82, 10),
    checkAt(kContactNotesBox, u"Notes", 7, 82, 34, 9),
    checkAt(kContactCategoriesBox, u"Categories", 7, 94, 51, 9)};
// The gap shrinks to one unit to fit: 11 + 25 = 36 and the next row starts at 37. The last row
// ends at 104 of 106, so growing a box here means taking the space from another.
constexpr ControlTemplate contactSquare[] = {
    labelAt(1044, 4, 2, 59, 8),
    checkAt(kContactPersonalBox, personal, 4, 11, 115, 25, multiLineCheckBox),
    checkAt(kContactHomeBox, home, 4, 37, 119, 17, multiLineCheckBox),
    checkAt(kContactWorkBox, workSquare, 4, 55, 123, 17, multiLineCheckBox),
    checkAt(kContactEmailWebBox, emailWeb, 4, 73, 82, 9),
    checkAt(kContactNotesBox, u"Notes", 4, 83, 34, 10),
    checkAt(kContactCategoriesBox, u"Categories", 4, 94, 51, 10)};

// Email options.
constexpr const char16_t* content = u"Message content";
constexpr const char16_t* delivered = u"Message Delivered:";
// A single column, with check boxes 13 units apart from 17 to 69. The date picker starts at 104,
// inside the range of the opened list, 85 to 115, which covers it only while open.
constexpr ControlTemplate emailPortrait[] = {
    labelAt(platform::kNoControlId, 9, 6, 59, 8),
    checkAt(kEmailSenderBox, u"Sender", 9, 17, 39, 10), checkAt(kEmailRecipientsBox, u"Recipients", 9, 30, 49, 10),
    checkAt(kEmailSubjectBox, u"Subject", 9, 43, 41, 10), checkAt(kEmailContentBox, content, 9, 56, 71, 10),
    checkAt(kEmailDeliveredBox, delivered, 9, 69, 80, 10), choiceAt(kEmailDateModeList, 9, 85, 100, 30), dateAt(kEmailDatePicker, 9, 104, 100, 12)};
// Two columns save height: Sender ends at 8 + 39 = 47 and Recipients starts at 62. Widening a
// left-hand box must leave the right-hand one free.
constexpr ControlTemplate emailLandscape[] = {
    labelAt(platform::kNoControlId, 8, 7, 59, 8),
    checkAt(kEmailSenderBox, u"Sender", 8, 19, 39, 10), checkAt(kEmailRecipientsBox, u"Recipients", 62, 19, 49, 10),
    checkAt(kEmailSubjectBox, u"Subject", 8, 33, 41, 10), checkAt(kEmailContentBox, content, 61, 33, 71, 10),
    checkAt(kEmailDeliveredBox, delivered, 8, 47, 80, 10), choiceAt(kEmailDateModeList, 8, 61, 100, 40), dateAt(kEmailDatePicker, 8, 77, 100, 15)};
// The columns of landscape again, with the right-hand boxes one unit higher than their neighbours.
// Message content ends at 58 + 71 = 129 of 151.
constexpr ControlTemplate emailSquare[] = {
    labelAt(platform::kNoControlId, 7, 4, 59, 8),
    checkAt(kEmailSenderBox, u"Sender", 7, 16, 39, 10), checkAt(kEmailRecipientsBox, u"Recipients", 58, 15, 49, 10),
    checkAt(kEmailSubjectBox, u"Subject", 7, 30, 41, 10), checkAt(kEmailContentBox, content, 58, 29, 71, 10),
    checkAt(kEmailDeliveredBox, delivered, 7, 44, 80, 10), choiceAt(kEmailDateModeList, 7, 58, 100, 30), dateAt(kEmailDatePicker, 7, 74, 100, 12)};

// Reset confirmation.
constexpr const char16_t* confirm = u" Confirm !!";
// The blanks at the ends are part of the displayed text.
constexpr const char16_t* resetQuestion = u"Reset options for all item types to default ?? ";
// Both texts have ids of their own, which lets applyLayout find, move and restyle them when the
// display mode changes.
constexpr ControlTemplate resetPortrait[] = {
    staticAt(1042, confirm, 8, 10, 41, 12), staticAt(1043, resetQuestion, 11, 29, 106, 24)};
// The question gets 152 units across, ending at 164 of 183.
constexpr ControlTemplate resetLandscape[] = {
    staticAt(1042, confirm, 10, 10, 36, 11), staticAt(1043, resetQuestion, 12, 29, 152, 20)};
constexpr ControlTemplate resetSquare[] = {
    staticAt(1042, confirm, 8, 10, 36, 8), staticAt(1043, resetQuestion, 11, 29, 109, 20)};

// Each row ties a layout number to its title, width, height and controls. LayoutNumbers declares
// square first, but rows go by field name, so their order here does not matter: the first takes
// 117 from {136, 117, 126}. The 18 rows are six dialogs by three modes; gatherDialogs in
// module.cpp counts on that number in its array size, and its at() throws once the total exceeds
// it.
constexpr DialogTemplate dialogs[] = {
    {kFileOptionsLayouts.portrait, u"Dialog", 154, 151, filePortrait},
    {kFileOptionsLayouts.landscape, u"Dialog", 176, 109, fileLandscape},
    {kFileOptionsLayouts.square, u"Dialog", 128, 103, fileSquare},
    {kTaskOptionsLayouts.portrait, u"Quarrix", 147, 149, taskPortrait},
    {kTaskOptionsLayouts.landscape, u"Dialog", 213, 120, taskLandscape},
    {kTaskOptionsLayouts.square, u"Dialog", 151, 113, taskSquare},
    {kAppointmentOptionsLayouts.portrait, u"Quarrix", 147, 139, appointmentPortrait},
    {kAppointmentOptionsLayouts.landscape, u"Dialog", 183, 120, appointmentLandscape},
    {kAppointmentOptionsLayouts.square, u"Dialog", 145, 117, appointmentSquare},
    {kContactOptionsLayouts.portrait, u"Quarrix", 147, 146, contactPortrait},
    {kContactOptionsLayouts.landscape, u"Dialog", 207, 117, contactLandscape},
    {kContactOptionsLayouts.square, u"Dialog", 139, 106, contactSquare},
    {kEmailOptionsLayouts.portrait, u"Quarrix", 127, 148, emailPortrait},
    {kEmailOptionsLayouts.landscape, u"Dialog", 213, 120, emailLandscape},
    {kEmailOptionsLayouts.square, u"Dialog", 151, 121, emailSquare},
    {kResetConfirmationLayouts.portrait, u"Quarrix", 138, 147, resetPortrait},
    {kResetConfirmationLayouts.landscape, u"Dialog", 183, 116, resetLandscape},
    {kResetConfirmationLayouts.square, u"Dialog", 151, 120, resetSquare},
};

}  // namespace

// The span only refers to dialogs, which lives as long as the program. A const at namespace scope
// is private to its file unless declared extern beforehand, so layout_tables.h must stay included
// above.
const std::span<const platform::DialogTemplate> optionDialogs{dialogs};

}  // namespace quarrix::resources
