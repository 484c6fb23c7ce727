// Address books and calendars kept in SQLite by Thunderbird and Evolution, built here with
// each program's own tables, read through the store: every card or item in the order its
// book stored it, nothing created or changed beside the files, a locked or damaged book
// passed over with its reason.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/pim.h"
#include "platform/pimstore/folder_cache.h"
#include "platform/pimstore/store_check.h"
#include "tests/pim/pim_fixture.h"
#include "tests/support/sqlite_books.h"
#include "tests/support/text.h"

namespace testing_support {
namespace {

namespace fs = std::filesystem;
using platform::ContactProperty;
using platform::pimstore::FolderCache;
using platform::pimstore::ItemKind;
using platform::pimstore::PimRecord;

// The records the store reads from its sources, with a "-" record where an item does not read.
std::vector<PimRecord> recordsOf(ItemKind kind, const std::vector<std::string>& sources) {
    // A new cache for each call, so a test that changes a book and reads again does not get
    // records kept from the earlier read.
    FolderCache cache(kind);
    cache.setSources(sources);
    // Count and records come from this one snapshot, so the indexes below stay valid for it.
    const auto snapshot = cache.snapshot();
    std::vector<PimRecord> records;
    for (std::size_t i = 0; i < snapshot->count(); ++i) {
        const auto record = snapshot->record(i);
        // The placeholder keeps an unreadable item in its place in the list. Leaving it out would
        // let a test that compares identities miss the failure.
        records.push_back(record ? *record : PimRecord{u"-", {}, false, false, 0, 0, {}});
    }
    return records;
}

std::vector<std::string> identitiesOf(const std::vector<PimRecord>& records) {
    std::vector<std::string> identities;
    for (const PimRecord& record : records) identities.push_back(utf8(record.identity));
    return identities;
}

std::string field(const PimRecord& record, ContactProperty property) {
    const auto index = static_cast<std::size_t>(property);
    // `texts` may be shorter than the property's index, so a property beyond its end reads as
    // empty, the same as one stored empty.
    return index < record.texts.size() ? utf8(record.texts[index]) : "";
}

// Every file under a folder with its size and last-change time, to show that a read left
// them as they were and added none.
std::map<std::string, std::pair<uintmax_t, int64_t>> filesIn(const std::string& folder) {
    // Keyed by the path relative to the folder, so comparing two maps shows added and removed
    // files as well as changed ones.
    std::map<std::string, std::pair<uintmax_t, int64_t>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        struct stat info;
        if (lstat(entry.path().c_str(), &info) != 0) continue;  // gone meanwhile: the maps differ
        // Seconds and nanoseconds are joined into one number, so a rewrite within the same second
        // still shows where the file system records such fine times.
        files[fs::relative(entry.path(), folder).string()] = {
            static_cast<uintmax_t>(info.st_size), int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec};
    }
    return files;
}

// END follows `lines` directly, so the caller ends its last line with \r\n.
std::string vcard4(const std::string& lines) { return "BEGIN:VCARD\r\nVERSION:4.0\r\n" + lines + "END:VCARD\r\n"; }

using Fields = std::vector<std::pair<std::string, std::string>>;

// These tests can also search with `contacts()`, which shows that what the store reads reaches the
// search. The `DatabaseBooksReadTest` cases need only the store and make their own tree.
class DatabaseBooksTest : public PimTest {};

TEST_F(DatabaseBooksTest, AThunderbirdBookGivesItsCardsInTheOrderTheyWereStored) {
    {
        // The block ends before the store reads, so the book is closed by then, as when
        // Thunderbird is not running.
        TestDatabase book(tree.hostPath("contacts/abook.sqlite"));
        createThunderbirdBook(book);
        // Rows of two cards interleaved: a card comes where its first row is.
        addThunderbirdCard(book, "c-zed", {{"_vCard", vcard4("FN:Zed Alpha\r\nN:Alpha;Zed;;;\r\nEMAIL;PREF=1:zed@example.org\r\nUID:uid-zed\r\n")}});
        // Amy's fields come in two separate calls with rows of c-zed between them. Her row
        // "Berg,Amy" below appears only if both parts are gathered under her key.
        addThunderbirdCard(book, "c-amy", {{"FirstName", "Amy"}});
        addThunderbirdCard(book, "c-zed", {{"PopularityIndex", "3"}, {"LastModifiedDate", "1700000000"}});
        addThunderbirdCard(book, "c-amy", {{"LastName", "Berg"}, {"DisplayName", "Amy Berg"}});
        // Nothing but Thunderbird's own bookkeeping: no contact.
        addThunderbirdCard(book, "c-none", {{"PopularityIndex", "1"}});
        // No UID in this vCard, so its identity is built from the file name and the card's key:
        // `abook.sqlite#c-bob`.
        addThunderbirdCard(book, "c-bob", {{"_vCard", vcard4("FN:Bob Berg\r\nN:Berg;Bob;;;\r\n")}});
        addThunderbirdList(book, "list-1", "Bergs", {"c-amy", "c-bob"});
    }
    {
        TestDatabase history(tree.hostPath("contacts/history.sqlite"));
        createThunderbirdBook(history);
        addThunderbirdCard(history, "h-1", {{"PrimaryEmail", "collected@example.org"}, {"DisplayName", "Collected"}});
    }
    const auto records = recordsOf(ItemKind::Contact, {tree.hostPath("contacts")});
    // The UID names a card that has one. Zed precedes Amy because his first row does, c-none is
    // missing, and `abook.sqlite` is read before `history.sqlite`.
    EXPECT_EQ(identitiesOf(records), (std::vector<std::string>{"uid-zed", "abook.sqlite#c-amy", "abook.sqlite#c-bob",
                                                               "history.sqlite#h-1"}));
    EXPECT_EQ(contacts("berg"), (std::vector<std::string>{"Berg,Amy |       ", "Berg,Bob |       "}))
        << "the list holding both is no contact";
    EXPECT_EQ(contacts("collected").size(), 1u);
}

// A book of many cards is read on two cores; the cards still come whole and in their order.
TEST_F(DatabaseBooksTest, ABookOfManyCardsIsReadWholeAndInOrder) {
    // An odd number, so the cards cannot be split into two equal halves; a slip in the division
    // would lose or repeat one.
    constexpr int kCards = 261;
    std::vector<std::string> expected;
    {
        TestDatabase book(tree.hostPath("contacts/abook.sqlite"));
        createThunderbirdBook(book);
        // A single transaction for all inserts, as each would otherwise be committed to disk by
        // itself.
        book.exec("BEGIN");
        for (int i = 0; i < kCards; ++i) {
            const std::string n = std::to_string(i);
            addThunderbirdCard(book, "c-" + n, {{"_vCard", vcard4("UID:u-" + n + "\r\nFN:Card " + n + "\r\nN:Name" + n +
                                                                   ";Card;;;\r\nTEL;TYPE=work:555 " + n + "\r\n")}});
            // Order of storing, not of text: u-10 follows u-9 here, while sorting the names as
            // text would put it right after u-1.
            expected.push_back("u-" + n);
        }
        book.exec("COMMIT");
    }
    const auto records = recordsOf(ItemKind::Contact, {tree.hostPath("contacts")});
    EXPECT_EQ(identitiesOf(records), expected);
    // The first card, the last one and the two on either side of the middle: 0, 129, 130 and 260.
    // Their number recurs in name and phone, so fields mixed between cards would show.
    for (const int i : {0, kCards / 2 - 1, kCards / 2, kCards - 1}) {
        EXPECT_EQ(field(records[i], ContactProperty::LastName), "Name" + std::to_string(i));
        EXPECT_EQ(field(records[i], ContactProperty::BusinessTelephoneNumber), "555 " + std::to_string(i));
    }
}

// The card has no `_vCard` row, so its properties must be put together from the single fields.
// Commas, semicolons and backslashes, which have a meaning of their own in vCard text, have to
// come through as they were stored.
TEST_F(DatabaseBooksTest, ACardKeptBeforeThunderbirdKeptVCardsIsReadFromItsFields) {
    {
        TestDatabase book(tree.hostPath("contacts/abook.sqlite"));
        createThunderbirdBook(book);
        addThunderbirdCard(book, "c-1", {{"FirstName", "Amy"},
                                         {"LastName", "Berg"},
                                         {"DisplayName", "Amy Berg"},
                                         {"PrimaryEmail", "amy@example.org"},
                                         {"SecondEmail", "amy@home.example"},
                                         {"WorkPhone", "+1 555 0100"},
                                         {"HomePhone", "+1 555 0101"},
                                         {"CellularNumber", "+1 555 0102"},
                                         {"Company", "Berg, Sons; Co"},
                                         {"Department", "Sales"},
                                         {"JobTitle", "Buyer"},
                                         {"Notes", "line one\r\nline two, with; marks \\ done"},
                                         {"WebPage1", "https://berg.example"},
                                         {"HomeAddress", "1 Elm St"},
                                         {"HomeCity", "Springfield"},
                                         {"WorkAddress", "9 Dock Rd"},
                                         {"WorkAddress2", "Unit 4"},
                                         {"WorkCity", "Shelbyville"},
                                         {"PopularityIndex", "2"}});
    }
    const auto records = recordsOf(ItemKind::Contact, {tree.hostPath("contacts")});
    ASSERT_EQ(records.size(), 1u);
    const PimRecord& amy = records[0];
    // The line break in the notes is stored as \r\n and comes back as \n. The work street is "9
    // Dock Rd" alone, without the second address line "Unit 4".
    const std::vector<std::pair<ContactProperty, std::string>> expected = {
        {ContactProperty::FirstName, "Amy"},
        {ContactProperty::LastName, "Berg"},
        {ContactProperty::Email1Address, "amy@example.org"},
        {ContactProperty::Email2Address, "amy@home.example"},
        {ContactProperty::BusinessTelephoneNumber, "+1 555 0100"},
        {ContactProperty::HomeTelephoneNumber, "+1 555 0101"},
        {ContactProperty::CompanyName, "Berg, Sons; Co"},
        {ContactProperty::Body, "line one\nline two, with; marks \\ done"},
        {ContactProperty::WebPage, "https://berg.example"},
        {ContactProperty::HomeAddressStreet, "1 Elm St"},
        {ContactProperty::HomeAddressCity, "Springfield"},
        {ContactProperty::BusinessAddressStreet, "9 Dock Rd"},
        {ContactProperty::BusinessAddressCity, "Shelbyville"},
    };
    for (const auto& [property, text] : expected)
        EXPECT_EQ(field(amy, property), text) << "property " << static_cast<int>(property);
    EXPECT_EQ(utf8(amy.identity), "abook.sqlite#c-1") << "a card of fields has no UID: its key in its book names it";
}

TEST_F(DatabaseBooksTest, AnEvolutionBookGivesItsContactsInTheOrderOfTheirLastSave) {
    {
        TestDatabase book(tree.hostPath("contacts/evolution/system/contacts.db"));
        createEvolutionBook(book);
        addEvolutionContact(book, "e-ann", vcard4("UID:e-ann\r\nFN:Ann Ode\r\nN:Ode;Ann;;;\r\n"));
        addEvolutionContact(book, "e-cy", vcard4("UID:e-cy\r\nFN:Cy Ode\r\nN:Ode;Cy;;;\r\n"));
        addEvolutionContact(book, "e-list", vcard4("UID:e-list\r\nFN:Odes\r\nN:Odes;;;;\r\nX-EVOLUTION-LIST:TRUE\r\n"
                                                  "EMAIL;X-EVOLUTION-DEST-CONTACT-UID=e-ann:ann@example.org\r\n"));
        // A row without any vCard text, which must be left out and not turn into an empty or "-"
        // record.
        addEvolutionContact(book, "e-none", nullptr);
        // Saved again: Evolution replaces the row, which takes the last place.
        addEvolutionContact(book, "e-ann", vcard4("UID:e-ann\r\nFN:Ann Ode\r\nN:Ode;Ann;;;\r\nNOTE:changed\r\n"));
    }
    const auto records = recordsOf(ItemKind::Contact, {tree.hostPath("contacts")});
    // Ann was added first but saved again after Cy, so she comes last. The list and the row
    // without a vCard do not appear.
    EXPECT_EQ(identitiesOf(records), (std::vector<std::string>{"e-cy", "e-ann"}));
    EXPECT_EQ(contacts("ode"), (std::vector<std::string>{"Ode,Cy |       ", "Ode,Ann |       "}));
}

// A table name cannot be bound as a parameter in SQL, so a name taken from the file has to be
// quoted and checked before it becomes part of a statement. One book has a real table with an
// awkward name, the other names a table that does not exist.
TEST_F(DatabaseBooksTest, TableNamesReadFromAFolderTableAreOnlyEverNamesOfItsTables) {
    // Holds both kinds of quote, a semicolon and a comment mark, so it works as a table name only
    // when its double quotes are doubled.
    const std::string odd = "it's \"odd\"; DROP TABLE keys; --";
    {
        TestDatabase book(tree.hostPath("contacts/odd/contacts.db"));
        createEvolutionBook(book, odd);
        addEvolutionContact(book, "e-1", vcard4("UID:e-1\r\nFN:Quoted Table\r\nN:Table;Quoted;;;\r\n"), odd);
        // A name that is no table of the file is passed over.
        book.run("INSERT INTO folders (folder_id) VALUES (?1)", {std::string("folder_id\" UNION SELECT 1, 2 --")});
    }
    {
        TestDatabase book(tree.hostPath("contacts/none/contacts.db"));
        createEvolutionBook(book);
        // Removes the valid entry, so the book is left with nothing but the name of a missing
        // table.
        book.exec("DELETE FROM folders");
        book.run("INSERT INTO folders (folder_id) VALUES (?1)", {std::string("missing")});
    }
    const auto before = filesIn(tree.hostPath("contacts"));
    EXPECT_EQ(identitiesOf(recordsOf(ItemKind::Contact, {tree.hostPath("contacts")})), (std::vector<std::string>{"e-1"}));
    const auto check = platform::pimstore::checkFolder(tree.hostPath("contacts"), ItemKind::Contact);
    // Only the second book is reported. The false name in the first does not cost it the contact
    // in its real table.
    ASSERT_EQ(check.passedOver.size(), 1u);
    EXPECT_EQ(check.passedOver[0].name, "none/contacts.db");
    EXPECT_EQ(check.passedOver[0].reason,
              "not an address book this program knows (its folders table names no table of contacts)");
    EXPECT_EQ(filesIn(tree.hostPath("contacts")), before);
    // Opened after the files were compared, because this connection is the test's own and could
    // itself change something beside the book.
    TestDatabase book(tree.hostPath("contacts/odd/contacts.db"));
    book.run("SELECT 1 FROM keys", {});  // still there
}

// A book as its program leaves it, and what the store must read from it.
struct QuietReadCase {
    const char* what;
    void (*build)(FixtureTree& tree, std::unique_ptr<TestDatabase>& program);  // program: left open when it runs
    // Only what was committed; the contacts being saved must not be among them.
    std::vector<std::string> identities;
};

// The book is a local object and closes on return, so `program` stays null.
void closedThunderbirdBook(FixtureTree& tree, std::unique_ptr<TestDatabase>&) {
    TestDatabase book(tree.hostPath("contacts/abook.sqlite"));
    createThunderbirdBook(book);
    addThunderbirdCard(book, "c-1", {{"_vCard", vcard4("UID:tb-1\r\nFN:One\r\n")}});
}

// Thunderbird running: what it committed is still in the -wal, and it is in the middle of
// saving another card.
void openThunderbirdBook(FixtureTree& tree, std::unique_ptr<TestDatabase>& program) {
    program = std::make_unique<TestDatabase>(tree.hostPath("contacts/abook.sqlite"));
    // SQLite would otherwise copy the -wal into the main file from time to time. With this off
    // tb-1 stays in the -wal, and a reader that looked at the main file alone would miss it.
    program->exec("PRAGMA wal_autocheckpoint = 0");
    createThunderbirdBook(*program);
    addThunderbirdCard(*program, "c-1", {{"_vCard", vcard4("UID:tb-1\r\nFN:One\r\n")}});
    // Never committed while the test reads, so c-2 must stay unseen.
    program->exec("BEGIN");
    addThunderbirdCard(*program, "c-2", {{"_vCard", vcard4("UID:tb-uncommitted\r\nFN:Two\r\n")}});
}

void closedEvolutionBook(FixtureTree& tree, std::unique_ptr<TestDatabase>&) {
    TestDatabase book(tree.hostPath("contacts/contacts.db"));
    createEvolutionBook(book);
    addEvolutionContact(book, "e-1", vcard4("UID:ev-1\r\nFN:One\r\n"));
}

// Evolution in the middle of saving a contact: it holds the lock that lets others read.
void savingEvolutionBook(FixtureTree& tree, std::unique_ptr<TestDatabase>& program) {
    // The first contact is committed and its connection closed before the book is opened again for
    // the save.
    closedEvolutionBook(tree, program);
    program = std::make_unique<TestDatabase>(tree.hostPath("contacts/contacts.db"));
    // Takes the write lock at once but still admits readers, unlike the BEGIN EXCLUSIVE of the
    // test for a locked book.
    program->exec("BEGIN IMMEDIATE");
    addEvolutionContact(*program, "e-2", vcard4("UID:ev-uncommitted\r\nFN:Two\r\n"));
}

const QuietReadCase kQuietReadCases[] = {
    {"Thunderbird's book, Thunderbird closed", closedThunderbirdBook, {"tb-1"}},
    {"Thunderbird's book, Thunderbird saving", openThunderbirdBook, {"tb-1"}},
    {"Evolution's book, Evolution closed", closedEvolutionBook, {"ev-1"}},
    {"Evolution's book, Evolution saving", savingEvolutionBook, {"ev-1"}},
};

TEST(DatabaseBooksReadTest, ABookIsReadAsOfItsLastCommitAndNothingBesideItIsCreatedOrChanged) {
    for (const QuietReadCase& c : kQuietReadCases) {
        SCOPED_TRACE(c.what);
        FixtureTree tree;
        std::unique_ptr<TestDatabase> program;
        c.build(tree, program);
        // Taken after the build, so files the running program keeps beside its book count as
        // already there.
        const auto before = filesIn(tree.hostPath("contacts"));
        // Two empty maps would compare equal and prove nothing.
        ASSERT_FALSE(before.empty());
        EXPECT_EQ(identitiesOf(recordsOf(ItemKind::Contact, {tree.hostPath("contacts")})), c.identities);
        const auto check = platform::pimstore::checkFolder(tree.hostPath("contacts"), ItemKind::Contact);
        ASSERT_EQ(check.books.size(), 1u);
        EXPECT_EQ(check.books[0].items, c.identities.size());
        EXPECT_TRUE(check.passedOver.empty());
        auto after = filesIn(tree.hostPath("contacts"));
        // A reader of a -wal marks in its index (-shm) which commit it reads: that file is
        // the readers' as much as the writer's. Everything else stays as it was.
        for (auto* files : {&after}) {
            // Only an index that was there before is excused. One that the read created is missing
            // from `before`, stays in `after` and fails the comparison.
            if (const auto shm = files->find("abook.sqlite-shm"); shm != files->end() && before.count(shm->first) != 0)
                shm->second = before.at(shm->first);
        }
        EXPECT_EQ(after, before);
    }
}

TEST(DatabaseBooksReadTest, ABookIsFoundWhateverItsPathHolds) {
    // Characters that mean something in the URI SQLite is given.
    FixtureTree tree;
    {
        // In a URI "?" would start the parameters, "#" would end the path, and "%25" would be
        // decoded to "%". Unless these are escaped, SQLite is asked for a different file.
        TestDatabase book(tree.hostPath("contacts/Ann's ?query #1 100%25/abook.sqlite"));
        createThunderbirdBook(book);
        addThunderbirdCard(book, "c-1", {{"_vCard", vcard4("UID:tb-odd\r\nFN:Odd\r\n")}});
    }
    EXPECT_EQ(identitiesOf(recordsOf(ItemKind::Contact, {tree.hostPath("contacts")})),
              (std::vector<std::string>{"tb-odd"}));
}

TEST(DatabaseBooksReadTest, ABookLockedByItsProgramIsPassedOverWithoutWaitingForIt) {
    FixtureTree tree;
    std::unique_ptr<TestDatabase> program;
    closedEvolutionBook(tree, program);
    TestDatabase evolution(tree.hostPath("contacts/contacts.db"));
    // Unlike BEGIN IMMEDIATE this keeps readers out as well, so not even the committed ev-1 can be
    // read.
    evolution.exec("BEGIN EXCLUSIVE");  // writing its changes into the file
    addEvolutionContact(evolution, "e-2", vcard4("UID:ev-uncommitted\r\nFN:Two\r\n"));

    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(recordsOf(ItemKind::Contact, {tree.hostPath("contacts")}).empty());
    const auto check = platform::pimstore::checkFolder(tree.hostPath("contacts"), ItemKind::Contact);
    // Not a measure of speed: a book that is waited for until its program lets go would
    // keep the search for as long as the program likes.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    ASSERT_EQ(check.passedOver.size(), 1u);
    EXPECT_EQ(check.passedOver[0].reason, "locked by the program that writes it: try again when it has saved, or close it");

    // Gives up the lock and drops e-2, so the same book can be read again and holds just ev-1.
    evolution.exec("ROLLBACK");
    EXPECT_EQ(identitiesOf(recordsOf(ItemKind::Contact, {tree.hostPath("contacts")})), (std::vector<std::string>{"ev-1"}));
}

void writeBytes(const std::string& path, const std::string& bytes, std::streamoff at = -1) {
    // Opened for reading and writing, which keeps the existing content but does not create a
    // missing file. With an offset the bytes overwrite in place; with the default of -1 they go to
    // the end.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    if (at >= 0) file.seekp(at);
    else file.seekp(0, std::ios::end);
    file << bytes;
}

// A book written by its program, then damaged the way a disk or a copy cut short damages it.
struct DamagedCase {
    const char* file;
    void (*make)(const std::string& path);
    // Compared as a prefix, because for some cases the text goes on with details in parentheses
    // that the table does not fix.
    const char* reason;  // its start
};

void manyCards(const std::string& path) {
    TestDatabase book(path);
    createThunderbirdBook(book);
    // Keeps changes in the main file with a rollback journal and no -wal, which the damage cases
    // and the half-saved book depend on. The mode is set ahead of BEGIN because SQLite does not
    // change to or from WAL inside a transaction.
    book.exec("PRAGMA journal_mode=DELETE; BEGIN");
    // Enough cards to spread the book over many pages, so there is content beyond the first page
    // to damage.
    for (int i = 0; i < 300; ++i)
        addThunderbirdCard(book, "c-" + std::to_string(i), {{"_vCard", vcard4("FN:Card " + std::to_string(i) + "\r\n")}});
    book.exec("COMMIT");
}

const DamagedCase kDamagedCases[] = {
    {"notes.db", [](const std::string& path) { std::ofstream(path) << "not a database\n"; }, "not an SQLite database"},
    {"empty.sqlite", [](const std::string& path) { std::ofstream{path}; }, "empty"},
    {"places.sqlite",
     [](const std::string& path) {
         TestDatabase other(path);
         // A sound database, but without a table by which either program's book could be known.
         other.exec("CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT)");
     },
     "not an address book this program knows (neither Thunderbird's nor Evolution's)"},
    {"other-properties.sqlite",
     [](const std::string& path) {
         TestDatabase other(path);
         // The table has the name Thunderbird uses but lacks its `card` column, so the mismatch
         // shows only when the columns are asked for.
         other.exec("CREATE TABLE properties (key TEXT, setting TEXT)");
     },
     "not laid out as a book this program reads (no such column: card)"},
    {"overwritten.sqlite",
     [](const std::string& path) {
         manyCards(path);
         // The first page with the file header stays whole, so the file still looks like a
         // database and the damage shows only on reading further.
         writeBytes(path, std::string(4096, '\xA5'), 4096);  // the first table's root page
     },
     "damaged database ("},
    {"cut.sqlite",
     [](const std::string& path) {
         manyCards(path);
         // Leaves 4196 bytes: the first page complete and 100 bytes of the second, while the
         // header still speaks of the full size.
         fs::resize_file(path, 4096 + 100);
     },
     "damaged database ("},
    {"header-only.sqlite",
     [](const std::string& path) {
         // The length of 16 keeps the zero byte that ends the signature. With 84 bytes of filler
         // this makes 100, the size of an SQLite header, with a right start and senseless values.
         std::ofstream(path, std::ios::binary) << std::string("SQLite format 3\0", 16) << std::string(84, '\x7F');
     },
     "not an SQLite database"},
};

TEST(DatabaseBooksReadTest, DamagedAndForeignFilesArePassedOverWithTheirReason) {
    FixtureTree tree;
    std::unique_ptr<TestDatabase> program;
    // One sound book among the bad ones, to show that they do not keep it from being read.
    closedThunderbirdBook(tree, program);
    for (const DamagedCase& c : kDamagedCases) c.make(tree.hostPath("contacts/" + std::string(c.file)));

    EXPECT_EQ(identitiesOf(recordsOf(ItemKind::Contact, {tree.hostPath("contacts")})), (std::vector<std::string>{"tb-1"}));
    const auto check = platform::pimstore::checkFolder(tree.hostPath("contacts"), ItemKind::Contact);
    // Each file counts, read or not: seven bad ones and the sound book make 8.
    EXPECT_EQ(check.files, std::size(kDamagedCases) + 1);
    ASSERT_EQ(check.books.size(), 1u);
    EXPECT_EQ(check.books[0].name, "abook.sqlite");
    EXPECT_EQ(check.books[0].program, "Thunderbird");
    std::map<std::string, std::string> reasons;
    // Looked up by name, so the order in which the files are reported does not matter.
    for (const auto& passed : check.passedOver) reasons[passed.name] = passed.reason;
    for (const DamagedCase& c : kDamagedCases) {
        // Checked before the lookup below, since `reasons[...]` would add an empty entry for a
        // missing name.
        ASSERT_EQ(reasons.count(c.file), 1u) << c.file;
        EXPECT_EQ(reasons[c.file].rfind(c.reason, 0), 0u) << c.file << ": " << reasons[c.file];
    }
}

// Reading such a book properly would mean rolling its journal back, which writes to the file. The
// store must leave that to the program that owns the book.
TEST(DatabaseBooksReadTest, ABookItsProgramLeftHalfSavedIsPassedOverUntouched) {
    FixtureTree tree;
    manyCards(tree.hostPath("contacts/contacts.sqlite"));
    // A program stopped in the middle of saving: its journal is left behind, unfinished.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* connection = nullptr;
        sqlite3_open(tree.hostPath("contacts/contacts.sqlite").c_str(), &connection);
        // With room for a single page in the cache, SQLite has to write changed pages to the book
        // before any commit. The journal then holds the old pages that are needed to undo them.
        sqlite3_exec(connection, "PRAGMA cache_size = 1; BEGIN; UPDATE properties SET value = 'changed';", nullptr,
                     nullptr, nullptr);
        // Ends the process without closing the connection, as a crash would: nothing is rolled
        // back and the journal remains. It also keeps the child from running the rest of the
        // tests.
        _exit(0);
    }
    int status = 0;
    // The child's locks go with its process. Reading before it has ended could report the book as
    // locked instead.
    waitpid(child, &status, 0);
    // Without the journal there would be nothing unfinished to detect, so the rest would test the
    // wrong thing.
    ASSERT_TRUE(fs::exists(tree.hostPath("contacts/contacts.sqlite-journal")));
    const auto before = filesIn(tree.hostPath("contacts"));

    EXPECT_TRUE(recordsOf(ItemKind::Contact, {tree.hostPath("contacts")}).empty());
    const auto check = platform::pimstore::checkFolder(tree.hostPath("contacts"), ItemKind::Contact);
    ASSERT_EQ(check.passedOver.size(), 1u);
    EXPECT_EQ(check.passedOver[0].reason,
              "holds a change its program did not finish saving: open the book in that program once");
    EXPECT_EQ(filesIn(tree.hostPath("contacts")), before);
}

TEST(DatabaseBooksReadTest, AWalFileWithoutItsIndexIsPassedOverAndNothingIsCreated) {
    FixtureTree tree;
    std::unique_ptr<TestDatabase> program;
    // `program` stays open during the copy; closing the last connection would fold the -wal into
    // the book and delete it.
    openThunderbirdBook(tree, program);
    // The book and its -wal copied as a backup tool copies them, without the index.
    fs::create_directories(tree.hostPath("copy"));
    fs::copy_file(tree.hostPath("contacts/abook.sqlite"), tree.hostPath("copy/abook.sqlite"));
    fs::copy_file(tree.hostPath("contacts/abook.sqlite-wal"), tree.hostPath("copy/abook.sqlite-wal"));
    // Opening such a copy in the usual way would make SQLite create the missing index, which this
    // comparison would reveal as an added file.
    const auto before = filesIn(tree.hostPath("copy"));
    // Nothing is read, not even from the main file, because the committed card is in the -wal and
    // the book alone would be out of date.
    EXPECT_TRUE(recordsOf(ItemKind::Contact, {tree.hostPath("copy")}).empty());
    const auto check = platform::pimstore::checkFolder(tree.hostPath("copy"), ItemKind::Contact);
    ASSERT_EQ(check.passedOver.size(), 1u);
    EXPECT_EQ(check.passedOver[0].reason,
              "its -wal file has no -shm file beside it: open the book in its program once");
    EXPECT_EQ(filesIn(tree.hostPath("copy")), before);
}

}  // namespace
}  // namespace testing_support
