// Files a person's folders may really hold: broken, truncated, binary, huge. Each is read as
// far as it makes sense or passed over, and the items around it are still found.
#include <gtest/gtest.h>

#include "core/search_options.h"
#include "tests/pim/pim_fixture.h"

namespace testing_support {
namespace {

using quarrix::DateMode;
using quarrix::searchOptions;

// Deterministic bytes of every value, zeros included.
std::string noise(std::size_t size) {
    std::string bytes(size, '\0');
    // The fixed seed gives the same bytes in every run, so a failure can be repeated. Each call
    // starts over from it, which makes a shorter noise the beginning of a longer one.
    uint32_t state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245 + 12345;
        // Takes bits 16 to 23 of the state, since the lowest bits of such a generator repeat after
        // very few steps. The multiplication wraps at 32 bits, which is well defined for an
        // unsigned type.
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}

class BadInputTest : public PimTest {};

TEST_F(BadInputTest, BrokenVCardsAreReadAsFarAsTheyGo) {
    tree.file("contacts/a.vcf",
              // not closed: it ends where the next card begins
              "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Unclosed;Alpha;;;\r\n" +
                  vcard("N:Good;Beta;;;\r\n") +
                  // lines that are no properties, and a NOTE of binary bytes
                  vcard("this is not a property\r\n:::\r\n;;;\r\nN:Junk;Gamma;;;\r\nNOTE:" + noise(200) + "\r\n") +
                  // an empty card is no contact
                  "BEGIN:VCARD\r\nEND:VCARD\r\n"
                  // cut off in the middle of its last line
                  "BEGIN:VCARD\nVERSION:2.1\nN:Cut;Delta");
    // Alpha, Beta, Gamma and Delta all hold the searched letter, so each card whose name was read
    // has to show up, in file order.
    EXPECT_EQ(contacts("a"), (std::vector<std::string>{"Unclosed,Alpha |       ", "Good,Beta |       ",
                                                       "Junk,Gamma |       ", "Cut,Delta |       "}));
}

TEST_F(BadInputTest, FilesThatAreNoTextOrNoFileArePassedOver) {
    tree.file("contacts/a-noise.vcf", noise(100000));
    tree.file("contacts/b-noise-in-card.vcf", "BEGIN:VCARD\r\n" + noise(5000) + "\r\nEND:VCARD\r\n");
    // Opening a pipe that nobody writes to normally blocks, so a reader that opened it like a
    // plain file could hang the test here.
    tree.fifo("contacts/c-pipe.vcf");
    tree.folder("contacts/d-folder.vcf");
    // The link points to itself, so following it can never reach a file.
    tree.symlink("contacts/e-loop.vcf", "e-loop.vcf");
    tree.file("contacts/f.vcf", vcard("N:Real;Zoe;;;\r\n"));
    tree.symlink("contacts/g-link.vcf", "f.vcf");
    // The same person comes twice because a link to a readable file is followed and listed like a
    // file of its own.
    EXPECT_EQ(contacts("zoe"), (std::vector<std::string>{"Real,Zoe |       ", "Real,Zoe |       "}));
}

TEST_F(BadInputTest, BrokenCalendarFilesKeepTheirGoodEvents) {
    tree.file("calendar/a.ics", noise(50000));
    tree.file("calendar/b.ics",
              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
              "BEGIN:VEVENT\r\nSUMMARY:Meet unclosed\r\nDTSTART:20060101T100000Z\r\n"
              "BEGIN:VEVENT\r\nSUMMARY:Meet good\r\nDTSTART:20060102T100000Z\r\nEND:VEVENT\r\n"
              "BEGIN:VEVENT\r\nSUMMARY:Meet zone unknown\r\nDTSTART;TZID=Nowhere/Atlantis:20060103T100000\r\nEND:VEVENT\r\n"
              "BEGIN:VEVENT\r\n" + noise(300) + "\r\nEND:VEVENT\r\n"
              "BEGIN:VEVENT\r\nSUMMARY:Meet cut off at the end");
    // The unclosed event ends where the next BEGIN:VEVENT starts and keeps its own date. A TZID
    // that names no zone leaves the time floating, so 10:00 stays 10:00. The last event has
    // neither a line break nor an END and still gives its subject.
    const auto rows = appointments("meet");
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "Meet unclosed |    1/1/2006 10:--  to  1/1/2006  10:--   ",
                        "Meet good |    1/2/2006 10:--  to  1/2/2006  10:--   ",
                        "Meet zone unknown |    1/3/2006 10:--  to  1/3/2006  10:--   ",
                        "Meet cut off at the end |       ",
                    }));
}

TEST_F(BadInputTest, DatesThatDoNotParseAreMissingSides) {
    tree.file("calendar/a.ics",
              calendar("BEGIN:VEVENT\r\nSUMMARY:Odd garbled\r\nDTSTART:2006XX10T100000\r\nDTEND:20060110T110000Z\r\nEND:VEVENT\r\n"
                       "BEGIN:VEVENT\r\nSUMMARY:Odd ancient\r\nDTSTART:00010101T100000Z\r\nEND:VEVENT\r\n"));
    tree.file("tasks/a.ics", calendar("BEGIN:VTODO\r\nSUMMARY:Odd task\r\nDUE:tomorrow\r\nEND:VTODO\r\n"));
    EXPECT_EQ(appointments("odd"), (std::vector<std::string>{"Odd garbled |      to  1/10/2006  11:--   ",
                                                             "Odd ancient |       "}));
    searchOptions.apptDateMode = DateMode::Before;
    // Before 2100 would let through any start in these files. The garbled event has a readable end
    // in 2006, but an end does not stand in for the start.
    searchOptions.apptDate = platform::SYSTEMTIME{2100, 1, 0, 1, 0, 0, 0, 0};
    EXPECT_TRUE(appointments("odd").empty()) << "without a start no date filter passes";
    EXPECT_EQ(tasks("odd"), (std::vector<std::string>{"Odd task | Task   "}));
}

TEST_F(BadInputTest, TenMegabyteNotesAreSearchedWholeAndRowsStayInTheirFields) {
    // The searched word comes after 10,485,760 other characters, so a reader or a search that
    // stopped early would miss it.
    const std::string notes = std::string(10 << 20, 'x') + " needle";
    tree.file("contacts/a.vcf", vcard("N:Big;Notes;;;\r\nNOTE:" + notes + "\r\n"));
    tree.file("calendar/a.ics", calendar("BEGIN:VEVENT\r\nSUMMARY:" + std::string(5000, 's') +
                                         "\r\nDESCRIPTION:" + notes + "\r\nEND:VEVENT\r\n"));
    searchOptions.contactNotes = 1;
    searchOptions.apptNotes = 1;
    EXPECT_EQ(contacts("needle"), (std::vector<std::string>{"Big,Notes |       "}));
    const auto rows = appointments("needle");
    ASSERT_EQ(rows.size(), 1u);
    // Of the 5000 characters of the subject the row shows the first 29.
    EXPECT_EQ(rows[0], std::string(29, 's') + " |       ");
}

}  // namespace
}  // namespace testing_support
