/*
 * Reads an address book or calendar out of another program's SQLite database, with the helpers
 * that the contact readers share. readDatabaseBook opens the file, recognises the program by its
 * tables and passes the open connection to the matching reader. The contact readers run their
 * queries through prepareStatement and copy values out with columnText. When the file cannot be
 * opened or its tables are not recognised, the items stay null and the failure says why.
 */
#include "platform/pimstore/database_books.h"

#include "platform/pimstore/book_database.h"

namespace platform::pimstore {

SqliteStatement prepareStatement(sqlite3* database, const std::string& sql, std::string& failure) {
    SqliteStatement statement;
    // The result may be an extended code with the primary one in its low byte: 513 & 0xFF is 1,
    // SQLITE_ERROR.
    const int code = sqlite3_prepare_v2(database, sql.c_str(), static_cast<int>(sql.size()), statement.put(), nullptr);
    if (code == SQLITE_OK && statement) return statement;
    // A table or column that is not there: a database of another program, or of a version
    // of the program whose layout is not known here.
    failure = (code & 0xFF) == SQLITE_ERROR ? std::string("not laid out as a book this program reads (") +
                                                  sqlite3_errmsg(database) + ")"
                                            : databaseFailure(database, code);
    return {};
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    if (text == nullptr) return {};
    // The byte count is asked for after the text, so it measures the UTF-8 form, and it keeps any
    // NUL inside the value. The copy is needed because SQLite's pointer does not outlast the next
    // step.
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

bool hasTable(sqlite3* database, const std::string& name) {
    std::string ignored;
    const SqliteStatement statement =
        prepareStatement(database, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", ignored);
    if (!statement) return false;
    // The name is bound as a value, so quotes in it cannot change the statement.
    sqlite3_bind_text(statement.get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    // Any result but a row, an error included, counts as no such table.
    return sqlite3_step(statement.get()) == SQLITE_ROW;
}

BookRead readDatabaseBook(const std::string& path, ItemKind kind) {
    BookRead read;
    const OpenedDatabase opened = openBookDatabase(path);
    if (!opened.connection) {
        read.failure = opened.failure;
        return read;
    }
    // The connection stays owned by opened, which must outlive the reader calls below.
    sqlite3* database = opened.connection.get();
    switch (kind) {
    case ItemKind::Contact:
        if (hasTable(database, "properties")) read.items = readThunderbirdCards(database, read.failure);
        else if (hasTable(database, "folders")) read.items = readEvolutionCards(database, read.failure);
        else read.failure = "not an address book this program knows (neither Thunderbird's nor Evolution's)";
        break;
    case ItemKind::Appointment:
    case ItemKind::Task:
        if (hasTable(database, kind == ItemKind::Appointment ? "cal_events" : "cal_todos"))
            read.items = readThunderbirdCalendar(database, kind, read.failure);
        else
            read.failure = "not a calendar this program knows (not Thunderbird's)";
        break;
    }
    return read;
}

}  // namespace platform::pimstore
