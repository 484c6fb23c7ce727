#include "platform/pimstore/book_database.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>

#include "platform/linux/regular_file.h"
#include "platform/readahead/file_read_ahead.h"

namespace platform::pimstore {

namespace {

constexpr std::string_view kHeaderMagic{"SQLite format 3\0", 16};
constexpr std::size_t kHeaderBytes = 100;

bool exists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// A "file:" URI of the path: the characters a URI gives a meaning of its own are escaped,
// and a relative path is made absolute so that nothing in it reads as a host name.
std::string fileUri(const std::string& path) {
    std::string absolute = path;
    if (absolute.empty() || absolute.front() != '/') {
        std::array<char, 4096> folder{};
        if (getcwd(folder.data(), folder.size()) != nullptr) absolute = std::string(folder.data()) + "/" + path;
    }
    std::string uri = "file://";
    for (const char c : absolute) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[static_cast<unsigned char>(c) >> 4];
            uri += kHex[static_cast<unsigned char>(c) & 0xF];
        } else {
            uri += c;
        }
    }
    return uri;
}

// The database header's first bytes, read without blocking; empty when the file cannot be
// opened as a regular file.
struct Header {
    bool opened = false;
    std::string bytes;
};

Header readHeader(const std::string& path) {
    const linux_host::UniqueFd descriptor = linux_host::openRegularFile(path);
    Header header;
    if (!descriptor.valid()) return header;
    header.opened = true;
    header.bytes.resize(kHeaderBytes);
    header.bytes.resize(readUpTo(descriptor.get(), header.bytes.data(), header.bytes.size()));
    return header;
}

}  // namespace

bool looksLikeDatabase(std::string_view header) { return header.substr(0, kHeaderMagic.size()) == kHeaderMagic; }

std::string databaseFailure(sqlite3* connection, int code) {
    const std::string message = connection != nullptr ? sqlite3_errmsg(connection) : sqlite3_errstr(code);
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "locked by the program that writes it: try again when it has saved, or close it";
    case SQLITE_NOTADB: return "not an SQLite database";
    case SQLITE_CORRUPT: return "damaged database (" + message + ")";
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH: return "cannot be opened (" + message + ")";
    case SQLITE_READONLY:
        // A journal left by a program stopped in the middle of saving: only a writer can
        // finish or undo that change, and what the file holds until then is not the last commit.
        return "holds a change its program did not finish saving: open the book in that program once";
    case SQLITE_NOMEM: return "too large to read";
    default: return "cannot be read (" + message + ")";
    }
}

OpenedDatabase openBookDatabase(const std::string& path) {
    OpenedDatabase opened;
    const Header header = readHeader(path);
    if (!header.opened) {
        opened.failure = "cannot be opened";
        return opened;
    }
    if (header.bytes.empty()) {
        opened.failure = "empty";
        return opened;
    }
    if (header.bytes.size() < kHeaderBytes || !looksLikeDatabase(header.bytes)) {
        opened.failure = "not an SQLite database";
        return opened;
    }
    // Bytes 18 and 19 are the versions a writer and a reader need: 2 for WAL mode.
    const bool walMode = header.bytes[18] == 2 || header.bytes[19] == 2;
    std::string uri = fileUri(path);
    if (walMode) {
        if (!exists(path + "-wal")) {
            uri += "?immutable=1";
        } else if (!exists(path + "-shm")) {
            // Reading through the -wal needs its index, which SQLite would create; only a
            // program stopped abruptly leaves a -wal without it.
            opened.failure = "its -wal file has no -shm file beside it: open the book in its program once";
            return opened;
        } else {
            uri += "?mode=ro";
        }
    } else {
        uri += "?mode=ro";
    }

    sqlite3* connection = nullptr;
    int code = sqlite3_open_v2(uri.c_str(), &connection, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                               nullptr);
    opened.connection.reset(connection);
    if (code != SQLITE_OK) {
        opened.failure = databaseFailure(connection, code);
        opened.connection.reset();
        return opened;
    }
    sqlite3_extended_result_codes(connection, 1);
    sqlite3_busy_timeout(connection, kLockedBookWaitMs);
    // A reader that happens to close last must not fold the -wal into the file: that is
    // its program's work, and a write.
    sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The first read takes the read lock; the transaction holds it (and, in WAL mode, the
    // commit it reads) until the connection is closed.
    code = sqlite3_exec(connection, "PRAGMA query_only = 1; BEGIN; SELECT count(*) FROM sqlite_master;", nullptr,
                        nullptr, nullptr);
    if (code != SQLITE_OK) {
        opened.failure = databaseFailure(connection, code);
        opened.connection.reset();
    }
    return opened;
}

}  // namespace platform::pimstore
