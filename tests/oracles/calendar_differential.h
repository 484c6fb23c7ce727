// Every event and to-do of an iCalendar file read both by the store's reader and by its
// libical oracle, and where the two readings differ. A difference is a finding unless one of
// the store's named rules explains it: the store reads some shapes otherwise on purpose.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/oracles/calendar_oracle.h"

namespace testing_support {

// A content line of an item, unfolded and split as written: its name in upper case without
// a group, its parameters from the first ';', its value (after the first ':' outside quotes;
// a line without one has none).
struct RawProperty {
    std::string name;
    std::string parameters;
    std::string value;
    bool hasValue;
    bool grouped;  // written with a group ("ITEM1.SUMMARY")
    bool own;      // a property of the item itself, not a BEGIN or END line or a nested item's
};

// What a rule looks at: the item as written and what libical made of it.
struct ComparedItem {
    ItemKind kind;
    const std::string& component;
    std::vector<RawProperty> lines;  // every line of the component, in order
    bool readByLibical;              // false when libical gave no such item
};

// A difference the store makes on purpose.
struct AcceptedRule {
    const char* name;
    const char* reason;
    // Whether the rule accounts for this difference of this item.
    bool (*explains)(const ComparedItem& item, const FieldDifference& difference);
};

// Every rule, each with a case of the table test that shows it.
const std::vector<AcceptedRule>& acceptedRules();

struct ItemDifference {
    ItemKind kind;
    std::size_t index;  // the item's place among the file's events or to-dos
    FieldDifference difference;
    const AcceptedRule* acceptedBy;  // null: a finding
};

struct CalendarComparison {
    std::size_t items = 0;
    // Items holding a zero byte are not compared: libical reads a text only up to its first.
    std::size_t compared = 0;
    std::vector<ItemDifference> differences;

    std::vector<ItemDifference> findings() const;
};

// The file is cut into components as the store cuts it; each is read by a reader that has
// read the ones before it, as in a search.
CalendarComparison compareCalendarFile(std::string_view file);

}  // namespace testing_support
