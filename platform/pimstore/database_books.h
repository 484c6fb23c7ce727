// Address books and calendars that other programs keep in SQLite databases, read as the
// text the store's vCard and iCalendar readers read:
// - Thunderbird's address books (abook.sqlite, abook-N.sqlite, history.sqlite): each card's
//   vCard, or for a book written before Thunderbird kept vCards, a vCard made of the card's
//   fields; its mailing lists are no contacts;
// - Evolution's address books (contacts.db): the vCard of each contact of the table its
//   folders table names; its contact lists are no contacts;
// - Thunderbird's calendars (calendar-data/local.sqlite, cache.sqlite): each event or to-do
//   as a VEVENT or VTODO of its title, location, description, categories and times.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/pimstore/pim_record.h"
#include "platform/pimstore/sqlite_handles.h"

namespace platform::pimstore {

struct BookItems {
    const char* program = "";  // "Thunderbird" or "Evolution"
    // In the order the book stored them (the rows' order in their table, which is the order
    // of their last change: both programs write a changed card as a new row).
    std::vector<std::string> components;
    std::vector<std::string> keys;  // each one's key in its book, which names an item without a UID
};

struct BookRead {
    std::optional<BookItems> items;  // null when the file gives nothing
    std::string failure;             // then why, as a user can act on it
};

// The contacts, events or to-dos of the database at path.
BookRead readDatabaseBook(const std::string& path, ItemKind kind);

// Each reads one program's tables from a database open in a read transaction; null (with the
// failure set) when the tables are not there or cannot be read.
std::optional<BookItems> readThunderbirdCards(sqlite3* database, std::string& failure);
std::optional<BookItems> readEvolutionCards(sqlite3* database, std::string& failure);
std::optional<BookItems> readThunderbirdCalendar(sqlite3* database, ItemKind kind, std::string& failure);

// A statement of fixed text, or null (with the failure set) when the database lacks what it
// names.
SqliteStatement prepareStatement(sqlite3* database, const std::string& sql, std::string& failure);

// The text of a column of the current row; empty for NULL.
std::string columnText(sqlite3_stmt* statement, int column);

// Whether the database has a table of exactly that name.
bool hasTable(sqlite3* database, const std::string& name);

}  // namespace platform::pimstore
