// The address books of Thunderbird and Evolution, read from their tables.
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/linux/ascii_text.h"
#include "platform/pimstore/book_database.h"
#include "platform/pimstore/database_books.h"
#include "platform/pimstore/legacy_cards.h"

namespace platform::pimstore {

namespace {

// A table name read from a file, as an identifier of a statement: between double quotes,
// each double quote in it doubled, so that no name can end the identifier early.
std::string quotedIdentifier(std::string_view name) {
    std::string quoted = "\"";
    for (const char c : name) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// Evolution keeps a contact list as a card with "X-EVOLUTION-LIST:TRUE"; its addresses are
// the members', not a person's.
bool isContactList(std::string_view vcard) {
    constexpr std::string_view kName = "X-EVOLUTION-LIST";
    std::size_t start = 0;
    while (start < vcard.size()) {
        std::size_t end = vcard.find('\n', start);
        if (end == std::string_view::npos) end = vcard.size();
        std::string_view line = vcard.substr(start, end - start);
        start = end + 1;
        if (line.size() <= kName.size() || !linux_host::equalsIgnoringCase(line.substr(0, kName.size()), kName))
            continue;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || (line[kName.size()] != ':' && line[kName.size()] != ';')) continue;
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.back() == '\r' || linux_host::isBlank(value.back()))) value.remove_suffix(1);
        while (!value.empty() && linux_host::isBlank(value.front())) value.remove_prefix(1);
        return linux_host::equalsIgnoringCase(value, "TRUE");
    }
    return false;
}

}  // namespace

std::optional<BookItems> readThunderbirdCards(sqlite3* database, std::string& failure) {
    // A card is the rows that name it; the lists and their members are tables of their own.
    const SqliteStatement rows = prepareStatement(database, "SELECT card, name, value FROM properties ORDER BY rowid", failure);
    if (!rows) return std::nullopt;
    struct Card {
        std::string key;
        std::string vcard;
        std::vector<std::pair<std::string, std::string>> fields;  // of a card kept before vCards
    };
    std::vector<Card> cards;
    std::unordered_map<std::string, std::size_t> byKey;
    int code;
    while ((code = sqlite3_step(rows.get())) == SQLITE_ROW) {
        std::string key = columnText(rows.get(), 0);
        const auto [place, added] = byKey.try_emplace(key, cards.size());
        if (added) cards.push_back(Card{std::move(key), {}, {}});
        Card& card = cards[place->second];
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 1));
        if (name == nullptr) continue;
        const std::string_view field(name, static_cast<std::size_t>(sqlite3_column_bytes(rows.get(), 1)));
        if (field == "_vCard") card.vcard = columnText(rows.get(), 2);
        else if (isLegacyCardField(field)) card.fields.emplace_back(std::string(field), columnText(rows.get(), 2));
    }
    if (code != SQLITE_DONE) {
        failure = databaseFailure(database, code);
        return std::nullopt;
    }
    BookItems items;
    items.program = "Thunderbird";
    for (Card& card : cards) {
        std::string vcard = card.vcard.empty() ? legacyCardVCard(card.fields) : std::move(card.vcard);
        if (vcard.empty()) continue;  // nothing but Thunderbird's own bookkeeping
        items.components.push_back(std::move(vcard));
        items.keys.push_back(std::move(card.key));
    }
    return items;
}

std::optional<BookItems> readEvolutionCards(sqlite3* database, std::string& failure) {
    const SqliteStatement folders = prepareStatement(database, "SELECT folder_id FROM folders ORDER BY rowid", failure);
    if (!folders) return std::nullopt;
    std::vector<std::string> tables;
    int code;
    while ((code = sqlite3_step(folders.get())) == SQLITE_ROW) tables.push_back(columnText(folders.get(), 0));
    if (code != SQLITE_DONE) {
        failure = databaseFailure(database, code);
        return std::nullopt;
    }
    BookItems items;
    items.program = "Evolution";
    bool anyTable = false;
    for (const std::string& table : tables) {
        // A name read from the file is used only as the name of a table the file has.
        if (table.find('\0') != std::string::npos || !hasTable(database, table)) continue;
        const SqliteStatement rows =
            prepareStatement(database, "SELECT uid, vcard FROM " + quotedIdentifier(table) + " ORDER BY rowid", failure);
        if (!rows) return std::nullopt;
        anyTable = true;
        while ((code = sqlite3_step(rows.get())) == SQLITE_ROW) {
            std::string vcard = columnText(rows.get(), 1);
            if (vcard.empty() || isContactList(vcard)) continue;
            items.components.push_back(std::move(vcard));
            items.keys.push_back(columnText(rows.get(), 0));
        }
        if (code != SQLITE_DONE) {
            failure = databaseFailure(database, code);
            return std::nullopt;
        }
    }
    if (!anyTable) {
        failure = "not an address book this program knows (its folders table names no table of contacts)";
        return std::nullopt;
    }
    return items;
}

}  // namespace platform::pimstore
