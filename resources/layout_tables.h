// The tables each resource file defines, gathered by module.cpp.
#pragma once

#include <span>

#include "platform/ui.h"

namespace quarrix::resources {

extern const std::span<const platform::DialogTemplate> mainWindowDialogs;
extern const std::span<const platform::DialogTemplate> optionDialogs;
extern const std::span<const platform::DialogTemplate> aboutBoxDialogs;
extern const std::span<const platform::DialogTemplate> messageDetailDialogs;
extern const std::span<const platform::MenuBarTemplate> menuBars;

// Style shorthands shared by the tables.
namespace style {
using namespace platform;
constexpr uint32_t label = kStaticLeft;
constexpr uint32_t checkBox = kButtonAutoCheckBox | kStyleTabStop;
constexpr uint32_t multiLineCheckBox = checkBox | kButtonMultiLine;
constexpr uint32_t lineEdit = kStyleBorder | kEditAutoHorizontalScroll | kStyleTabStop;
constexpr uint32_t plainLineEdit = kEditAutoHorizontalScroll | kStyleTabStop;
// The combo type is a two-bit value, not a set of flags: 0x3 here contains the 0x2 of
// kComboDropDown, so compare it through kComboTypeMask.
constexpr uint32_t choiceList = kComboDropDownList | kStyleVerticalScroll | kStyleTabStop;
constexpr uint32_t datePicker = kDateShortFormat | kStyleTabStop;
}  // namespace style

}  // namespace quarrix::resources
