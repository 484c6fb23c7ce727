/*
 * Checks the date and size texts of a listed file, written into buffers that the caller supplies
 * along with their lengths.
 */
#include "shell/file_texts.h"

#include "platform/posix/device_files.h"
#include "tests/filesearch/search_fixture.h"
#include "tests/support/text.h"

using namespace quarrix;
using testing_support::utf8;

namespace {

class FileTexts : public testing_support::SearchTest {};

TEST_F(FileTexts, DateUsesBackslashesAndNoLeadingZeros) {
    tree.file("a.doc", std::string(2048, 'x'), 1136469900);  // 5 January 2006 14:05 UTC
    tree.file("b.doc", "", 1160708700);                      // 13 October 2006 03:05 UTC
    char16_t date[50], size[20];
    listedFileTexts(u"\\a.doc", date, 50, size, 20);
    // Minutes are not padded either: 14:05 becomes "14:5".
    EXPECT_EQ(utf8(date), "1\\5\\2006   14:5");
    EXPECT_EQ(utf8(size), "2048");
    listedFileTexts(u"\\b.doc", date, 50, size, 20);
    EXPECT_EQ(utf8(date), "10\\13\\2006   3:5");
    EXPECT_EQ(utf8(size), "0");
}

TEST_F(FileTexts, AFileThatCannotBeOpenedHasEmptyTexts) {
    // Opening a FIFO for reading normally waits for a writer, so the call must turn it down
    // without blocking.
    tree.fifo("pipe.doc");
    // The old contents show that a failure empties the buffers and does not leave them untouched.
    char16_t date[50] = u"stale", size[20] = u"stale";
    listedFileTexts(u"\\gone.doc", date, 50, size, 20);
    EXPECT_EQ(utf8(date), "");
    EXPECT_EQ(utf8(size), "");
    listedFileTexts(u"\\pipe.doc", date, 50, size, 20);
    EXPECT_EQ(utf8(date), "");
}

}  // namespace
