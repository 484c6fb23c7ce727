// The message detail view: sender, subject, time and body of one message.
#include "resources/layout_tables.h"
#include "resources/resource_ids.h"

namespace quarrix::resources {

namespace {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;
using namespace style;

// Leaving out kEditAutoHorizontalScroll makes long lines wrap at the box's width, so only vertical
// scrolling is needed.
constexpr uint32_t bodyBox = platform::kEditMultiLine | platform::kEditAutoVerticalScroll |
                             platform::kStyleVerticalScroll | platform::kStyleTabStop;

// This function hides the style constant of the same name that the using directive brings in, so
// the constant has to be written style::label here.
constexpr ControlTemplate label(int id, const char16_t* t, int x, int y, int w, int h) {
    return {ControlKind::Static, id, t, style::label, 0, x, y, w, h};
}
constexpr ControlTemplate line(int id, int x, int y, int w, int h) {
    return {ControlKind::Edit, id, u"", plainLineEdit, 0, x, y, w, h};
}
// The frame comes from the extended style, since bodyBox has no kStyleBorder; the one-line fields
// made by line() have neither.
constexpr ControlTemplate body(int x, int y, int w, int h) {
    return {ControlKind::Edit, kDetailBody, u"", bodyBox, platform::kExStyleClientEdge, x, y, w, h};
}

// The rows are 14 units apart and the fields 12 high, so the last one ends at 31 + 12 = 43, just
// above the body at 45. The body ends at 45 + 62 = 107, three units short of the dialog's 110;
// changing either height means adjusting the other.
constexpr ControlTemplate square[] = {
    label(1138, u"From :", 4, 4, 23, 8), label(1053, u"Subject :", 4, 18, 31, 8), label(1143, u"Time :", 4, 32, 23, 8),
    line(kDetailSender, 36, 3, 98, 12),  line(kDetailSubject, 36, 17, 98, 12),  line(kDetailTime, 36, 31, 98, 12),
    body(3, 45, 130, 62)};
constexpr ControlTemplate portrait[] = {
    label(1138, u"From :", 4, 4, 23, 8), label(1053, u"Subject :", 3, 17, 31, 8), label(1143, u"Time :", 3, 30, 23, 8),
    line(kDetailSender, 35, 3, 98, 12),  line(kDetailSubject, 35, 17, 98, 12),  line(kDetailTime, 35, 31, 98, 12),
    body(3, 45, 130, 104)};
constexpr ControlTemplate landscape[] = {
    label(1138, u"From :", 4, 4, 23, 8), label(1053, u"Subject :", 4, 18, 31, 8), label(1143, u"Time :", 4, 32, 23, 8),
    line(kDetailSender, 37, 3, 143, 12), line(kDetailSubject, 37, 17, 143, 12), line(kDetailTime, 37, 31, 143, 12),
    body(3, 45, 176, 60)};

// Layouts are looked up by number, so the order of these entries carries no meaning.
constexpr DialogTemplate dialogs[] = {
    {kMessageDetailLayouts.square, u"Dialog", 137, 110, square},
    {kMessageDetailLayouts.portrait, u"Dialog", 136, 152, portrait},
    {kMessageDetailLayouts.landscape, u"Dialog", 182, 108, landscape},
};

}  // namespace

const std::span<const platform::DialogTemplate> messageDetailDialogs{dialogs};

}  // namespace quarrix::resources
