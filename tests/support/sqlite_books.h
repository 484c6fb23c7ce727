// Address books and calendars as Thunderbird and Evolution write them, built by the tests
// through the sqlite3 API with each program's own tables.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace testing_support {

using SqlValue = std::variant<std::nullptr_t, int64_t, std::string>;

// One connection to a database file, created with the folders above it when it is not
// there; every statement that fails fails the test.
class TestDatabase {
public:
    explicit TestDatabase(const std::string& path);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    void exec(const std::string& sql);
    // One statement with ?1, ?2, ... bound to the values in turn.
    void run(const std::string& sql, const std::vector<SqlValue>& values);
    // Closes the connection now (as the program does when it quits).
    void close();

private:
    sqlite3* connection_ = nullptr;
};

// Thunderbird's address book (abook.sqlite, its schema version 4): the properties, lists and
// list_cards tables, in WAL mode as Thunderbird creates it.
void createThunderbirdBook(TestDatabase& book);
// One card: its rows in the properties table, in the order given.
void addThunderbirdCard(TestDatabase& book, const std::string& key,
                        const std::vector<std::pair<std::string, std::string>>& fields);
// A mailing list of the given cards.
void addThunderbirdList(TestDatabase& book, const std::string& uid, const std::string& name,
                        const std::vector<std::string>& cards);

// Evolution's address book (contacts.db of its file backend): the folders table naming the
// contacts table "folder_id", with its summary columns, in rollback-journal mode.
void createEvolutionBook(TestDatabase& book, const std::string& contactsTable = "folder_id");
void addEvolutionContact(TestDatabase& book, const std::string& uid, const SqlValue& vcard,
                         const std::string& contactsTable = "folder_id");

// Thunderbird's calendar (calendar-data/local.sqlite, its schema version 23).
void createThunderbirdCalendar(TestDatabase& calendar);
// A row of cal_events or cal_todos: times in microseconds since 1970 with their zone names.
struct CalendarRow {
    std::string id;
    SqlValue title = nullptr;
    int64_t flags = 0;
    SqlValue first = nullptr;  // event_start / todo_entry
    SqlValue firstZone = nullptr;
    SqlValue second = nullptr;  // event_end / todo_due
    SqlValue secondZone = nullptr;
    SqlValue recurrenceId = nullptr;
    SqlValue recurrenceZone = nullptr;
    SqlValue offlineJournal = nullptr;
    std::string calendarId = "cal-1";
};
void addThunderbirdEvent(TestDatabase& calendar, const CalendarRow& row);
void addThunderbirdTodo(TestDatabase& calendar, const CalendarRow& row);
// A row of cal_properties ("LOCATION", "DESCRIPTION", "CATEGORIES", ...).
void addThunderbirdProperty(TestDatabase& calendar, const std::string& itemId, const std::string& key,
                            const std::string& value, const SqlValue& recurrenceId = nullptr,
                            const std::string& calendarId = "cal-1");

// Microseconds since 1970 of a UTC time.
int64_t utcMicroseconds(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

}  // namespace testing_support
