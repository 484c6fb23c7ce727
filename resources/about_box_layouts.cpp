// The About box: fixed texts only.
#include "resources/layout_tables.h"
#include "resources/resource_ids.h"

namespace quarrix::resources {

namespace {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;

// These five texts are defined once and used by all three layouts below, so the wording cannot
// differ between screen shapes; only positions and sizes do. The table entries keep the pointers,
// which stay valid because string literals live as long as the program.
constexpr const char16_t* name = u"Quarrix";
constexpr const char16_t* version = u"version 1.0";
constexpr const char16_t* build = u"Build 1.0.0.1126";
constexpr const char16_t* welcome = u"Welcome to use Quarrix!";
// Adjacent literals join into one string with no line breaks in it, so the space ending each piece
// is what keeps the words apart.
constexpr const char16_t* blurb =
    u"Quarrix is a search tool for Windows Mobile-based PPC devices, it is possible to easily locate "
    u"any kinds of files, contacts, appointments, tasks, note, email, SMS, Phone call from callHistory, "
    u"and other information stored in the phone.";

constexpr ControlTemplate text(int id, const char16_t* t, int x, int y, int w, int h) {
    return {ControlKind::Static, id, t, style::label, 0, x, y, w, h};
}

// Ids 1006 to 1010 stand for the same texts in each layout. The boxes have to fit the size in the
// dialogs table: here the blurb ends at 3 + 136 = 139 of 142 units across and 53 + 49 = 102 of 105
// down.
constexpr ControlTemplate square[] = {
    text(1006, name, 40, 3, 64, 8),     text(1007, version, 48, 13, 37, 8), text(1008, build, 42, 23, 54, 8),
    text(1009, welcome, 3, 41, 123, 8), text(1010, blurb, 3, 53, 136, 49)};
constexpr ControlTemplate portrait[] = {
    text(1006, name, 38, 4, 64, 8),     text(1007, version, 45, 15, 37, 8), text(1008, build, 38, 27, 54, 8),
    text(1009, welcome, 4, 46, 122, 8), text(1010, blurb, 3, 58, 132, 66)};
constexpr ControlTemplate landscape[] = {
    text(1006, name, 57, 4, 64, 8),     text(1007, version, 66, 15, 37, 8), text(1008, build, 58, 26, 54, 8),
    text(1009, welcome, 5, 41, 135, 8), text(1010, blurb, 5, 52, 172, 43)};

constexpr DialogTemplate dialogs[] = {
    {kAboutBoxLayouts.square, u"Quarrix", 142, 105, square},
    {kAboutBoxLayouts.portrait, u"Quarrix", 138, 128, portrait},
    {kAboutBoxLayouts.landscape, u"Quarrix", 182, 100, landscape},
};

}  // namespace

const std::span<const platform::DialogTemplate> aboutBoxDialogs{dialogs};

}  // namespace quarrix::resources
