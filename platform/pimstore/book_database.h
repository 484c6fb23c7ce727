// Opening another program's address book or calendar database for reading: nothing is
// created or changed beside it, its program is never kept waiting, and what is read is the
// book as of its last commit.
#pragma once

#include <string>
#include <string_view>

#include "platform/pimstore/sqlite_handles.h"

namespace platform::pimstore {

// A database open for reading inside one read transaction, so that every query sees the
// same commit; or, when that failed, why, in words a user can act on.
struct OpenedDatabase {
    SqliteConnection connection;
    std::string failure;
};

// How long a book locked by its program is waited for before it is passed over.
constexpr int kLockedBookWaitMs = 100;

// - A database in WAL mode with a -wal file beside it (its program has it open, or left it
//   so) is read through the -wal, read only; with no -wal, it is opened as immutable, since
//   a read-only open would create -wal and -shm files and leave them behind.
// - A database with a rollback journal (the mode Evolution keeps) is opened read only and
//   never as immutable, which would ignore its program's locks: while its program commits,
//   it is waited for kLockedBookWaitMs at most.
OpenedDatabase openBookDatabase(const std::string& path);

// Whether the bytes start as an SQLite database does.
bool looksLikeDatabase(std::string_view header);

// The reason a statement failed, as a user can act on it.
std::string databaseFailure(sqlite3* connection, int code);

}  // namespace platform::pimstore
