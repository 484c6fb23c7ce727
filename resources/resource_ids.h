// Numbers of the layouts, menu bars, commands and controls of the user interface.
#pragma once

namespace quarrix {

// Layouts: one per dialog and display mode.
struct LayoutNumbers {
    int square;
    int portrait;
    int landscape;
};

constexpr LayoutNumbers kMainWindowLayouts{137, 108, 127};
constexpr LayoutNumbers kResetConfirmationLayouts{134, 105, 124};
constexpr LayoutNumbers kFileOptionsLayouts{136, 117, 126};
constexpr LayoutNumbers kTaskOptionsLayouts{141, 110, 131};
constexpr LayoutNumbers kAppointmentOptionsLayouts{132, 109, 122};
constexpr LayoutNumbers kContactOptionsLayouts{133, 107, 123};
constexpr LayoutNumbers kEmailOptionsLayouts{135, 112, 125};
constexpr LayoutNumbers kAboutBoxLayouts{120, 119, 118};
constexpr LayoutNumbers kMessageDetailLayouts{149, 148, 147};

// Menu bars.
constexpr int kMainMenuBar = 102;   // soft keys "Go" and "Menu" (with the popup)
constexpr int kYesNoMenuBar = 105;  // "YES", "NO"
constexpr int kDoneMenuBar = 118;   // "Done"

// Commands.
constexpr int kCommandOk = 1;
constexpr int kCommandFileOptions = 2;
constexpr int kCommandTaskOptions = 4;
constexpr int kCommandAppointmentOptions = 5;
constexpr int kCommandContactOptions = 6;
constexpr int kCommandEmailOptions = 8;
constexpr int kCommandAbout = 40004;
constexpr int kCommandUserManual = 40006;  // also the "Menu" soft key, whose popup it names
constexpr int kCommandDefaultOptions = 40011;
constexpr int kCommandNoOptions = 40012;
constexpr int kCommandGo = 40013;
constexpr int kCommandYes = 40014;
constexpr int kCommandNo = 40018;
constexpr int kCommandDone = 40020;

// Main window controls.
constexpr int kFindLabel = 1005;
constexpr int kQueryBox = 1041;
constexpr int kTypeLabel = 1007;
constexpr int kTypeList = 1062;
constexpr int kMatchCaseBox = 1017;
constexpr int kResultList = 1051;

// Message detail view controls.
constexpr int kDetailSender = 1142;
constexpr int kDetailSubject = 1014;
constexpr int kDetailTime = 1144;
constexpr int kDetailBody = 1139;

// Options dialogs' controls, named once for the layouts and the dialog procedure; each
// dialog numbers its own, so one number may serve several.
constexpr int kFileWordBox = 1004;
constexpr int kFileExcelBox = 1064;
constexpr int kFilePowerPointBox = 1065;
constexpr int kFilePhotoBox = 1066;
constexpr int kFileVideoMusicBox = 1067;
constexpr int kFileAllFilesBox = 1133;
constexpr int kFileCustomTypeBox = 1134;
constexpr int kFileCustomTypeEdit = 1006;
constexpr int kTaskNotesBox = 1040;
constexpr int kAppointmentNotesBox = 1004;
constexpr int kAppointmentInDateBox = 1018;
constexpr int kAppointmentDateModeList = 1081;
constexpr int kAppointmentDatePicker = 1136;
constexpr int kContactPersonalBox = 1045;
constexpr int kContactHomeBox = 1046;
constexpr int kContactWorkBox = 1020;
constexpr int kContactEmailWebBox = 1021;
constexpr int kContactNotesBox = 1022;
constexpr int kContactCategoriesBox = 1023;
constexpr int kEmailSenderBox = 1004;
constexpr int kEmailRecipientsBox = 1052;
constexpr int kEmailSubjectBox = 1053;
constexpr int kEmailContentBox = 1054;
constexpr int kEmailDeliveredBox = 1055;
constexpr int kEmailDateModeList = 1082;
constexpr int kEmailDatePicker = 1137;

}  // namespace quarrix
