/*
 * Creates SQLite files with the tables of Thunderbird's and Evolution's address books and of
 * Thunderbird's calendar, and fills them with rows. TestDatabase owns the one connection: exec
 * runs whole schema scripts, and run executes a single statement with bound values. The other
 * functions are built on these two and keep no state of their own. A create function has to run on
 * a database before the matching add functions, which insert into its tables. SQL errors are
 * reported as GoogleTest failures, so all of this belongs inside a running test.
 */
#include "tests/support/sqlite_books.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

namespace testing_support {

namespace {

// Opening and preparing answer SQLITE_OK, while a step answers SQLITE_DONE or SQLITE_ROW, so all
// three count as success. The fatal assertion returns from this function only; the caller carries
// on after a failure.
void check(sqlite3* connection, int code, const std::string& sql) {
    ASSERT_TRUE(code == SQLITE_OK || code == SQLITE_DONE || code == SQLITE_ROW)
        << sql << ": " << (connection != nullptr ? sqlite3_errmsg(connection) : sqlite3_errstr(code));
}

}  // namespace

TestDatabase::TestDatabase(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The first argument may be read before the open call has filled connection_, so check can
    // receive null and then describes the error from the code alone.
    check(connection_, sqlite3_open_v2(path.c_str(), &connection_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
          path);
}

TestDatabase::~TestDatabase() { close(); }

// Clearing the pointer makes a second call do nothing, so the destructor may follow an explicit
// close. No statement may be run after it. For a book in WAL mode, closing the last connection
// also moves the log into the main file.
void TestDatabase::close() {
    if (connection_ != nullptr) sqlite3_close(connection_);
    connection_ = nullptr;
}

// The text may hold several statements; SQLite stops at the first that fails. The check is a
// non-fatal one so that the message is still freed, and freeing null does nothing.
void TestDatabase::exec(const std::string& sql) {
    char* message = nullptr;
    const int code = sqlite3_exec(connection_, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(code, SQLITE_OK) << sql << ": " << (message != nullptr ? message : "");
    sqlite3_free(message);
}

// Only the first statement in the text is compiled, and it is stepped once. That completes an
// INSERT, whereas a query would give up its first row unread.
void TestDatabase::run(const std::string& sql, const std::vector<SqlValue>& values) {
    sqlite3_stmt* statement = nullptr;
    check(connection_, sqlite3_prepare_v2(connection_, sql.c_str(), -1, &statement, nullptr), sql);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // SQLite counts parameters from 1, so values[0] goes to ?1.
        const int place = static_cast<int>(i + 1);
        if (const auto* number = std::get_if<int64_t>(&values[i])) {
            sqlite3_bind_int64(statement, place, *number);
        } else if (const auto* text = std::get_if<std::string>(&values[i])) {
            // The explicit length keeps text with null characters whole, and SQLITE_TRANSIENT
            // makes SQLite take its own copy.
            sqlite3_bind_text(statement, place, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_null(statement, place);
        }
    }
    check(connection_, sqlite3_step(statement), sql);
    // A statement left open would keep sqlite3_close from closing the connection. Finalizing null,
    // as after a failed prepare, is harmless.
    sqlite3_finalize(statement);
}

// There is no table of cards: a card exists only as the rows in properties that share its key, and
// list_cards refers to that same key. The journal mode is stored in the file, so later connections
// find it in WAL mode too.
void createThunderbirdBook(TestDatabase& book) {
    book.exec(
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE properties (card TEXT, name TEXT, value TEXT);"
        "CREATE TABLE lists (uid TEXT PRIMARY KEY, name TEXT, nickName TEXT, description TEXT);"
        "CREATE TABLE list_cards (list TEXT, card TEXT, PRIMARY KEY(list, card));"
        "CREATE INDEX properties_card ON properties(card);"
        "CREATE INDEX properties_name ON properties(name);"
        "PRAGMA user_version = 4;");
}

// Nothing in the table forbids repeats, so a field given twice yields two rows, and a second call
// with the same key adds to the card. With no fields no row is written, and the card does not
// exist.
void addThunderbirdCard(TestDatabase& book, const std::string& key,
                        const std::vector<std::pair<std::string, std::string>>& fields) {
    for (const auto& [name, value] : fields) book.run("INSERT INTO properties VALUES (?1, ?2, ?3)", {key, name, value});
}

// The cards are keys as passed to addThunderbirdCard, but the tables do not check that they exist.
// Naming a card twice breaks the primary key of list_cards and fails the test. The nickname and
// description are empty text, not NULL.
void addThunderbirdList(TestDatabase& book, const std::string& uid, const std::string& name,
                        const std::vector<std::string>& cards) {
    book.run("INSERT INTO lists (uid, name, nickName, description) VALUES (?1, ?2, '', '')", {uid, name});
    for (const std::string& card : cards) book.run("INSERT INTO list_cards (list, card) VALUES (?1, ?2)", {uid, card});
}

namespace {

// Table names cannot be bound as parameters, so they are written into the SQL as quoted
// identifiers. A quote inside the name is doubled: a"b becomes "a""b".
std::string quoted(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

void createEvolutionBook(TestDatabase& book, const std::string& contactsTable) {
    book.exec(
        "PRAGMA journal_mode=DELETE;"
        "CREATE TABLE folders (folder_id TEXT PRIMARY KEY, version INTEGER, multivalues TEXT, lc_collate TEXT, "
        "countrycode VARCHAR(2));"
        "CREATE TABLE keys (key TEXT PRIMARY KEY, value TEXT, folder_id TEXT REFERENCES folders);"
        "PRAGMA user_version = 12;");
    // Here the table's name is a value, so it is bound as it stands; the statements below need it
    // quoted.
    book.run("INSERT INTO folders (folder_id, version, multivalues, lc_collate, countrycode) "
             "VALUES (?1, 13, 'email;tel', 'en_US.UTF-8', 'US')",
             {contactsTable});
    const std::string table = quoted(contactsTable);
    // The suffix is added before quoting so that it ends up inside the quotes, as in
    // "folder_id_email_list". That second table is created but gets no rows from the functions
    // here.
    book.exec("CREATE TABLE " + table +
              " (uid TEXT PRIMARY KEY, Rev TEXT, file_as TEXT, file_as_localized TEXT, nickname TEXT, "
              "full_name TEXT, given_name TEXT, given_name_localized TEXT, family_name TEXT, "
              "family_name_localized TEXT, list INTEGER, list_show_addresses INTEGER, wants_html INTEGER, "
              "x509Cert INTEGER, pgpCert INTEGER, vcard TEXT, bdata TEXT);"
              "CREATE TABLE " + quoted(contactsTable + "_email_list") +
              " (uid TEXT NOT NULL REFERENCES " + table + " (uid) ON DELETE CASCADE, value TEXT);");
}

// Adding a uid again replaces its row. Only uid, Rev and vcard are set, so the summary columns
// such as full_name stay NULL and the contact's data is in the vCard alone. A null vcard is stored
// as NULL. The table must be the one the book was created with.
void addEvolutionContact(TestDatabase& book, const std::string& uid, const SqlValue& vcard,
                         const std::string& contactsTable) {
    book.run("INSERT OR REPLACE INTO " + quoted(contactsTable) + " (uid, Rev, vcard) VALUES (?1, '2024-01-01T00:00:00Z', ?2)",
             {uid, vcard});
}

void createThunderbirdCalendar(TestDatabase& calendar) {
    calendar.exec(
        "CREATE TABLE cal_calendar_schema_version (version INTEGER);"
        "INSERT INTO cal_calendar_schema_version VALUES (23);"
        "CREATE TABLE cal_events (cal_id TEXT, id TEXT, time_created INTEGER, last_modified INTEGER, title TEXT, "
        "priority INTEGER, privacy TEXT, ical_status TEXT, flags INTEGER, event_start INTEGER, event_end INTEGER, "
        "event_stamp INTEGER, event_start_tz TEXT, event_end_tz TEXT, recurrence_id INTEGER, recurrence_id_tz TEXT, "
        "alarm_last_ack INTEGER, offline_journal INTEGER);"
        "CREATE TABLE cal_todos (cal_id TEXT, id TEXT, time_created INTEGER, last_modified INTEGER, title TEXT, "
        "priority INTEGER, privacy TEXT, ical_status TEXT, flags INTEGER, todo_entry INTEGER, todo_due INTEGER, "
        "todo_completed INTEGER, todo_complete INTEGER, todo_entry_tz TEXT, todo_due_tz TEXT, "
        "todo_completed_tz TEXT, recurrence_id INTEGER, recurrence_id_tz TEXT, alarm_last_ack INTEGER, "
        "todo_stamp INTEGER, offline_journal INTEGER);"
        "CREATE TABLE cal_properties (item_id TEXT, key TEXT, value BLOB, recurrence_id INTEGER, "
        "recurrence_id_tz TEXT, cal_id TEXT);"
        "CREATE TABLE cal_parameters (cal_id TEXT, item_id TEXT, recurrence_id INTEGER, recurrence_id_tz TEXT, "
        "key1 TEXT, key2 TEXT, value BLOB);"
        "CREATE TABLE cal_attendees (item_id TEXT, recurrence_id INTEGER, recurrence_id_tz TEXT, cal_id TEXT, "
        "icalString TEXT);"
        "CREATE TABLE cal_recurrence (item_id TEXT, cal_id TEXT, icalString TEXT);"
        "CREATE TABLE cal_alarms (cal_id TEXT, item_id TEXT, recurrence_id INTEGER, recurrence_id_tz TEXT, "
        "icalString TEXT);"
        "CREATE TABLE cal_attachments (item_id TEXT, cal_id TEXT, recurrence_id INTEGER, recurrence_id_tz TEXT, "
        "icalString TEXT);"
        "CREATE TABLE cal_relations (cal_id TEXT, item_id TEXT, recurrence_id INTEGER, recurrence_id_tz TEXT, "
        "icalString TEXT);"
        "CREATE TABLE cal_metadata (cal_id TEXT, item_id TEXT UNIQUE, value BLOB);"
        "CREATE TABLE cal_tz_version (version TEXT);"
        "CREATE INDEX idx_cal_properies_item_id ON cal_properties(cal_id, item_id);");
}

namespace {

// Serves both item tables, whose time columns differ only in name. The names are spliced into the
// SQL because placeholders stand for values only, and each zone column is the time column plus
// "_tz": "event_start" gives "event_start_tz". The bound values must stay in the order of the
// column list, where the two zeros for the creation and change times take no placeholder.
void addCalendarRow(TestDatabase& calendar, const char* table, const char* first, const char* second,
                    const CalendarRow& row) {
    calendar.run(std::string("INSERT INTO ") + table + " (cal_id, id, time_created, last_modified, title, flags, " +
                     first + ", " + first + "_tz, " + second + ", " + second +
                     "_tz, recurrence_id, recurrence_id_tz, offline_journal) "
                     "VALUES (?1, ?2, 0, 0, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)",
                 {row.calendarId, row.id, row.title, row.flags, row.first, row.firstZone, row.second, row.secondZone,
                  row.recurrenceId, row.recurrenceZone, row.offlineJournal});
}

}  // namespace

void addThunderbirdEvent(TestDatabase& calendar, const CalendarRow& row) {
    addCalendarRow(calendar, "cal_events", "event_start", "event_end", row);
}

// The row's first time becomes the entry time and its second the due time. The completion columns
// are not set and stay NULL.
void addThunderbirdTodo(TestDatabase& calendar, const CalendarRow& row) {
    addCalendarRow(calendar, "cal_todos", "todo_entry", "todo_due", row);
}

// Without a recurrence id the property belongs to the item as a whole and its zone is NULL too.
// With one, the zone is "UTC" whatever zone the item's own row carries. Both branches are spelled
// as SqlValue because the conditional needs a common type.
void addThunderbirdProperty(TestDatabase& calendar, const std::string& itemId, const std::string& key,
                            const std::string& value, const SqlValue& recurrenceId, const std::string& calendarId) {
    calendar.run("INSERT INTO cal_properties (item_id, key, value, recurrence_id, recurrence_id_tz, cal_id) "
                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                 {itemId, key, value, recurrenceId,
                  std::holds_alternative<std::nullptr_t>(recurrenceId) ? SqlValue(nullptr) : SqlValue(std::string("UTC")),
                  calendarId});
}

// For 2024-01-01 00:00:00 the year field is 124 and the month field 0, which gives 1704067200
// seconds and so 1704067200000000. timegm reads the fields as UTC, where mktime would apply the
// machine's own zone. It also carries fields beyond their range, so month 13 means January of the
// next year. Times before 1970 come out negative.
int64_t utcMicroseconds(int year, int month, int day, int hour, int minute, int second) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    return static_cast<int64_t>(timegm(&parts)) * 1000000;
}

}  // namespace testing_support
