// The menu bars: soft keys at the bottom of a dialog, and the main window's "Menu" popup.
#include "resources/layout_tables.h"
#include "resources/resource_ids.h"

namespace quarrix::resources {

namespace {

using platform::MenuBarTemplate;
using platform::MenuItemTemplate;
using platform::SoftKeyTemplate;

constexpr MenuItemTemplate mainPopup[] = {
    {u"1 Options", kCommandNoOptions, false},
    {u"2 Default options", kCommandDefaultOptions, false},
    {nullptr, 0, false},
    {u"4 About", kCommandAbout, false},
    {u"5 User Manual", kCommandUserManual, false},
};

constexpr SoftKeyTemplate mainKeys[] = {
    {u"Go", kCommandGo, {}},
    {u"Menu", kCommandUserManual, mainPopup},
};
constexpr SoftKeyTemplate yesNoKeys[] = {{u"YES", kCommandYes, {}}, {u"NO", kCommandNo, {}}};
constexpr SoftKeyTemplate doneKeys[] = {{u"Done", kCommandDone, {}}};

constexpr MenuBarTemplate bars[] = {
    {kMainMenuBar, false, mainKeys},
    {kYesNoMenuBar, true, yesNoKeys},
    {kDoneMenuBar, true, doneKeys},
};

}  // namespace

const std::span<const platform::MenuBarTemplate> menuBars{bars};

}  // namespace quarrix::resources
