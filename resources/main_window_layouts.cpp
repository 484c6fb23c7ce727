// The main search window: query box, type list, "Match Case" and the result list.
#include "resources/layout_tables.h"
#include "resources/resource_ids.h"

namespace quarrix::resources {

namespace {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;
using namespace style;

// Unlike style::choiceList, this combo box has an edit field, so text can be typed into it as well
// as picked from the list.
constexpr uint32_t typeList = platform::kComboDropDown | platform::kStyleVerticalScroll | platform::kStyleTabStop;
// Without kListViewSingleSelection, several result rows can be selected at once.
constexpr uint32_t resultList = platform::kListViewReport | platform::kStyleBorder | platform::kStyleTabStop;

// Holds everything the three layouts share, so ids, texts, styles and control order cannot drift
// apart; a layout supplies only the six rectangles.
#define MAIN_WINDOW_CONTROLS(find, query, type, types, matchCase, results)                  \
    {ControlKind::Static, kFindLabel, u"Find", label, 0, find},                             \
    {ControlKind::Edit, kQueryBox, u"", lineEdit, 0, query},                                \
    {ControlKind::Static, kTypeLabel, u"Type", label, 0, type},                             \
    {ControlKind::ComboBox, kTypeList, u"", typeList, 0, types},                            \
    {ControlKind::CheckBox, kMatchCaseBox, u"Match Case", checkBox, 0, matchCase},          \
    {ControlKind::ListView, kResultList, u"", resultList, 0, results}

// The parentheses of R(...) let four numbers pass as one macro argument. It expands before
// substitution, so R(4, 13, 129, 12) fills x, y, width and height of the query box.
#define R(x, y, w, h) x, y, w, h

// The type list runs from 35 to 35 + 98 = 133, across the check box and the results, because a
// combo box's height in a dialog layout includes its opened list.
constexpr ControlTemplate portrait[] = {MAIN_WINDOW_CONTROLS(
    R(4, 3, 15, 8), R(4, 13, 129, 12), R(4, 26, 17, 8), R(4, 35, 129, 98), R(4, 48, 54, 12), R(4, 60, 129, 90))};
constexpr ControlTemplate landscape[] = {MAIN_WINDOW_CONTROLS(
    R(4, 2, 15, 8), R(3, 11, 86, 12), R(93, 2, 17, 8), R(93, 11, 86, 94), R(3, 24, 54, 10), R(3, 34, 176, 72))};
constexpr ControlTemplate square[] = {MAIN_WINDOW_CONTROLS(
    R(4, 5, 15, 8), R(23, 3, 110, 12), R(4, 18, 17, 8), R(23, 17, 110, 87), R(3, 29, 54, 10), R(3, 40, 130, 66))};

#undef R
#undef MAIN_WINDOW_CONTROLS

constexpr DialogTemplate dialogs[] = {
    {kMainWindowLayouts.portrait, u"Quarrix", 137, 153, portrait},
    {kMainWindowLayouts.landscape, u"Dialog", 183, 108, landscape},
    {kMainWindowLayouts.square, u"Dialog", 137, 108, square},
};

}  // namespace

const std::span<const platform::DialogTemplate> mainWindowDialogs{dialogs};

}  // namespace quarrix::resources
