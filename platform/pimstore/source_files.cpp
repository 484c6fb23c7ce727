/*
 * Turns one source into the list of book files to read, each with its path, name, signature and
 * whether it is a database. A regular file is listed alone, while anything else that is not a
 * directory yields no books. Directories go to listFolderFiles, whose results are completed here
 * with full paths and any database signatures still lacking.
 */
#include "platform/pimstore/source_files.h"

#include <sys/stat.h>

#include "platform/linux/ascii_text.h"

namespace platform::pimstore {

namespace {

constexpr const char* kDatabaseSuffixes[] = {".sqlite", ".db"};

bool endsWithIgnoringCase(std::string_view name, std::string_view suffix) {
    // The strict comparison keeps substr in range and demands something before the suffix: "a.db"
    // matches, a bare ".db" does not.
    return name.size() > suffix.size() &&
           linux_host::equalsIgnoringCase(name.substr(name.size() - suffix.size()), suffix);
}

}  // namespace

const char* textSuffix(ItemKind kind) { return kind == ItemKind::Contact ? ".vcf" : ".ics"; }

bool isDatabaseName(std::string_view name) {
    for (const char* suffix : kDatabaseSuffixes)
        if (endsWithIgnoringCase(name, suffix)) return true;
    return false;
}

std::vector<BookFile> listSourceFiles(const std::string& source, ItemKind kind, std::vector<PassedOver>* passedOver,
                                      Signatures signatures) {
    std::vector<BookFile> books;
    if (source.empty()) return books;
    struct stat info;
    // A failed stat falls through to the folder walk, just as a directory does.
    if (stat(source.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
        if (!S_ISREG(info.st_mode)) {
            if (passedOver != nullptr) passedOver->push_back(PassedOver{"", PassOverReason::NotRegularFile});
            return books;
        }
        const std::size_t slash = source.find_last_of('/');
        std::string name = slash == std::string::npos ? source : source.substr(slash + 1);
        // A file named directly is taken whatever its suffix; unless its name marks a database, it
        // is listed as text.
        books.push_back(BookFile{source, std::move(name), signatureOf(info), isDatabaseName(source)});
        return books;
    }
    std::vector<std::string> suffixes{textSuffix(kind)};
    suffixes.insert(suffixes.end(), std::begin(kDatabaseSuffixes), std::end(kDatabaseSuffixes));
    std::vector<FolderFile> files = listFolderFiles(source, suffixes, passedOver, signatures);
    books.reserve(files.size());
    for (FolderFile& file : files) {
        // Both this test and the path need file.name, so they come before it is moved into the
        // BookFile.
        const bool database = isDatabaseName(file.name);
        std::string path = source + "/" + file.name;
        // A database is read by SQLite, not through a descriptor of the store's own that would
        // tell its status as it is read: its signature comes from the listing.
        if (database && file.signature == FileSignature{} && stat(path.c_str(), &info) == 0)
            file.signature = signatureOf(info);
        books.push_back(BookFile{std::move(path), std::move(file.name), file.signature, database});
    }
    return books;
}

FileSignature journalSignature(const std::string& databasePath) {
    struct stat info;
    // The suffix follows the full file name, as SQLite forms it: "book.sqlite" has
    // "book.sqlite-wal". In write-ahead mode a commit can land there while the main file stays
    // unchanged.
    if (stat((databasePath + "-wal").c_str(), &info) != 0) return {};
    return signatureOf(info);
}

}  // namespace platform::pimstore
