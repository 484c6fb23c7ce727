// Owners of an SQLite connection and of a prepared statement: each is given back once,
// whichever way its reader leaves; moved, never copied.
#pragma once

#include <sqlite3.h>

#include "platform/owners.h"

namespace platform::pimstore {

struct SqliteCloser {
    // Statements are finalised by their own owners first; close_v2 would keep a connection
    // with a forgotten statement alive rather than fail.
    void operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
};
using SqliteConnection = Owner<sqlite3, SqliteCloser>;

struct SqliteFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using SqliteStatement = Owner<sqlite3_stmt, SqliteFinalizer>;

}  // namespace platform::pimstore
