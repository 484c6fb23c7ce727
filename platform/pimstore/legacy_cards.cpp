#include "platform/pimstore/legacy_cards.h"

#include <algorithm>
#include <array>

namespace platform::pimstore {

namespace {

// One vCard property and the fields its value is made of, in the order of its components.
struct CardProperty {
    const char* property;  // the name and parameters, up to the colon
    std::array<const char*, 7> fields;
};

// Thunderbird's own placement of each field.
constexpr CardProperty kProperties[] = {
    {"FN", {"DisplayName"}},
    {"N", {"LastName", "FirstName", "AdditionalNames", "NamePrefix", "NameSuffix"}},
    {"NICKNAME", {"NickName"}},
    {"EMAIL;PREF=1", {"PrimaryEmail"}},
    {"EMAIL", {"SecondEmail"}},
    {"ORG", {"Company", "Department"}},
    {"TITLE", {"JobTitle"}},
    {"ADR;TYPE=home",
     {"HomePOBox", "HomeAddress2", "HomeAddress", "HomeCity", "HomeState", "HomeZipCode", "HomeCountry"}},
    {"ADR;TYPE=work",
     {"WorkPOBox", "WorkAddress2", "WorkAddress", "WorkCity", "WorkState", "WorkZipCode", "WorkCountry"}},
    {"TEL;TYPE=home", {"HomePhone"}},
    {"TEL;TYPE=work", {"WorkPhone"}},
    {"TEL;TYPE=fax", {"FaxNumber"}},
    {"TEL;TYPE=pager", {"PagerNumber"}},
    {"TEL;TYPE=cell", {"CellularNumber"}},
    {"URL;TYPE=work", {"WebPage1"}},
    {"URL;TYPE=home", {"WebPage2"}},
    {"NOTE", {"Notes"}},
};

// A value as vCard text: the characters that separate values escaped (a semicolon only
// where it separates components), and each line break (CRLF, CR or LF) as "\n".
void appendEscaped(std::string& out, std::string_view value, bool component) {
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        switch (c) {
        case '\\': out += "\\\\"; break;
        case ',': out += "\\,"; break;
        case ';': out += component ? "\\;" : ";"; break;
        case '\r':
            if (i + 1 < value.size() && value[i + 1] == '\n') ++i;
            out += "\\n";
            break;
        case '\n': out += "\\n"; break;
        default: out += c;
        }
    }
}

}  // namespace

bool isLegacyCardField(std::string_view name) {
    for (const CardProperty& property : kProperties) {
        for (const char* field : property.fields)
            if (field != nullptr && name == field) return true;
    }
    return false;
}

std::string legacyCardVCard(const std::vector<std::pair<std::string, std::string>>& fields) {
    // The last value of a field counts, as Thunderbird's own map of a card's fields keeps it.
    auto valueOf = [&](std::string_view name) -> std::string_view {
        const auto found = std::find_if(fields.rbegin(), fields.rend(), [&](const auto& field) { return field.first == name; });
        return found == fields.rend() ? std::string_view() : std::string_view(found->second);
    };
    std::string card = "BEGIN:VCARD\r\nVERSION:4.0\r\n";
    bool any = false;
    for (const CardProperty& property : kProperties) {
        bool given = false;
        for (const char* field : property.fields) given = given || (field != nullptr && !valueOf(field).empty());
        if (!given) continue;
        any = true;
        card += property.property;
        card += ':';
        const bool compound = property.fields[1] != nullptr;
        for (std::size_t i = 0; i < property.fields.size() && property.fields[i] != nullptr; ++i) {
            if (i > 0) card += ';';
            appendEscaped(card, valueOf(property.fields[i]), compound);
        }
        card += "\r\n";
    }
    if (!any) return {};
    card += "END:VCARD\r\n";
    return card;
}

}  // namespace platform::pimstore
