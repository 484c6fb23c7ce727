#include "platform/pimstore/vendor_cards.h"

#include "platform/linux/ascii_text.h"
#include "platform/pimstore/card_lines.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::pimstore {

namespace {

std::string upperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = linux_host::upperAscii(c);
    return upper;
}

bool startsIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && linux_host::equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

bool isNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// The start of a content line: "group.NAME" followed by ";" or ":". Both parts are made of
// letters, digits and hyphens, which is what tells a group from text that merely holds a
// dot (a value's continuation line).
struct GroupedName {
    std::string_view group;
    std::string_view name;
    std::size_t end = 0;  // where the name ends in the line
};

bool readGroupedName(std::string_view line, GroupedName& out) {
    std::size_t dot = std::string_view::npos;
    std::size_t i = 0;
    for (; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ';' || c == ':') break;
        if (c == '.' && dot == std::string_view::npos && i > 0) {
            dot = i;
            continue;
        }
        if (!isNameChar(c)) return false;
    }
    if (i == line.size() || dot == std::string_view::npos || dot + 1 == i) return false;
    out = GroupedName{line.substr(0, dot), line.substr(dot + 1, i - dot - 1), i};
    return true;
}

// What a label says, without the marks around Apple's own labels ("_$!<Spouse>!$_").
std::string_view labelMeaning(std::string_view label) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!label.empty() && blank(label.back())) label.remove_suffix(1);
    while (!label.empty() && blank(label.front())) label.remove_prefix(1);
    constexpr std::string_view kOpen = "_$!<", kClose = ">!$_";
    if (label.size() >= kOpen.size() + kClose.size() && label.substr(0, kOpen.size()) == kOpen &&
        label.substr(label.size() - kClose.size()) == kClose)
        label = label.substr(kOpen.size(), label.size() - kOpen.size() - kClose.size());
    return label;
}

struct Edit {
    std::size_t begin;
    std::size_t end;
    std::string replacement;
};

// What a grouped property's name and group become; empty when it stays as written.
std::string rewrittenName(const GroupedName& grouped, std::string_view meaning) {
    if (startsIgnoringCase(grouped.name, "X-AB")) {
        if (linux_host::equalsIgnoringCase(grouped.name, "X-ABRELATEDNAMES")) {
            if (linux_host::equalsIgnoringCase(meaning, "spouse")) return "RELATED;TYPE=spouse";
            if (linux_host::equalsIgnoringCase(meaning, "child")) return "RELATED;TYPE=child";
        }
        return {};
    }
    // The lines that frame a card are not properties of it.
    for (std::string_view frame : {"BEGIN", "END", "VERSION"})
        if (linux_host::equalsIgnoringCase(grouped.name, frame)) return {};
    if (linux_host::equalsIgnoringCase(grouped.name, "TEL") &&
        (linux_host::equalsIgnoringCase(meaning, "AssistantPhone") || linux_host::equalsIgnoringCase(meaning, "Assistant")))
        return "TEL;TYPE=X-ASSISTANT";
    return std::string(grouped.name);
}

// Where the characters of a property's value lie in the card, in order: the line breaks of
// its continuation lines are left out, with the blank that folds a line or the "=" of a soft
// break, so that an escape split between two lines is seen whole.
std::vector<std::size_t> valuePositions(std::string_view card, const PropertyLines& property) {
    std::vector<std::size_t> positions;
    const std::size_t colon = property.first.find(':');
    if (colon == std::string_view::npos) return positions;
    for (std::size_t i = property.offset + colon + 1; i < property.end;) {
        if (card[i] != '\r' && card[i] != '\n') {
            positions.push_back(i++);
            continue;
        }
        const bool softBreak = property.quotedPrintable && !positions.empty() && card[positions.back()] == '=';
        if (softBreak) positions.pop_back();
        while (i < property.end && (card[i] == '\r' || card[i] == '\n')) ++i;
        // After a soft break the next line is the value's own text, blanks and all.
        if (!softBreak && i < property.end && (card[i] == ' ' || card[i] == '\t')) ++i;
    }
    return positions;
}

// An escaped colon in a web address's value: "\\:" (the escape of a backslash) is left alone.
void unescapeColons(std::string_view card, const PropertyLines& property, std::vector<Edit>& edits) {
    const std::vector<std::size_t> value = valuePositions(card, property);
    for (std::size_t i = 0; i + 1 < value.size(); ++i) {
        if (card[value[i]] != '\\') continue;
        if (card[value[i + 1]] == ':') edits.push_back(Edit{value[i], value[i] + 1, {}});
        ++i;  // an escape is two characters
    }
}

}  // namespace

void plainVendorCard(std::string& vcard) {
    const auto lines = propertyLines(vcard);
    // Labels first: a label may come before or after the property it names. By group in
    // upper case, so that a card of many groups is looked up in it without a scan each.
    std::vector<std::pair<std::string, std::string_view>> labels;  // group, meaning
    bool toRewrite = false;
    for (const PropertyLines& property : lines) {
        const std::string_view line = property.first;
        GroupedName name;
        if (!readGroupedName(line, name)) {
            toRewrite = toRewrite || linux_host::equalsIgnoringCase(plainName(line), "URL");
            continue;
        }
        toRewrite = true;
        const std::size_t colon = line.find(':', name.end);
        if (linux_host::equalsIgnoringCase(name.name, "X-ABLABEL") && colon != std::string_view::npos)
            labels.emplace_back(upperCase(name.group), labelMeaning(line.substr(colon + 1)));
    }
    if (!toRewrite) return;
    // The first label of a group is its label.
    std::stable_sort(labels.begin(), labels.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto labelOf = [&](std::string_view group) {
        const std::string key = upperCase(group);
        const auto found = std::lower_bound(labels.begin(), labels.end(), key,
                                            [](const auto& label, const std::string& k) { return label.first < k; });
        return found != labels.end() && found->first == key ? found->second : std::string_view();
    };

    // In the order of the card, each line's name before its value.
    std::vector<Edit> edits;
    for (const PropertyLines& property : lines) {
        GroupedName name;
        std::string_view propertyName = plainName(property.first);
        if (readGroupedName(property.first, name)) {
            propertyName = name.name;
            std::string replacement = rewrittenName(name, labelOf(name.group));
            if (!replacement.empty())
                edits.push_back(Edit{property.offset, property.offset + name.end, std::move(replacement)});
        }
        if (linux_host::equalsIgnoringCase(propertyName, "URL")) unescapeColons(vcard, property, edits);
    }
    if (edits.empty()) return;
    std::string rewritten;
    rewritten.reserve(vcard.size() + edits.size() * 16);
    std::size_t copied = 0;
    for (const Edit& edit : edits) {
        rewritten.append(vcard, copied, edit.begin - copied);
        rewritten += edit.replacement;
        copied = edit.end;
    }
    rewritten.append(vcard, copied, std::string::npos);
    vcard = std::move(rewritten);
}

}  // namespace platform::pimstore
