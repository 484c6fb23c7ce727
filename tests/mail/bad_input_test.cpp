// Messages that are broken, odd or hostile: each is searched as far as it makes sense and
// never stops the search of the others.
#include <sys/stat.h>

#include <fstream>

#include "mail/message_body.h"
#include "search_fixture.h"
#include "shell/email_rows.h"

namespace {

using namespace testing_support;
using namespace quarrix;

std::string withSubject(const std::string& subject, const std::vector<std::string>& more, const std::string& body) {
    std::vector<std::string> headers = {"From: a@x.org", "Subject: " + subject};
    headers.insert(headers.end(), more.begin(), more.end());
    return mailText(headers, body);
}

// Writes a message with a base64 attachment of `megabytes` after a short text part.
void writeLargeMessage(const std::filesystem::path& path, int megabytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << withSubject("large", {"MIME-Version: 1.0", "Content-Type: multipart/mixed; boundary=\"L\""},
                       "--L\nContent-Type: text/plain\n\nneedle before the attachment\n--L\n"
                       "Content-Type: application/octet-stream\nContent-Transfer-Encoding: base64\n\n");
    const std::string line = std::string(76, 'A') + "\n";
    for (long written = 0; written < megabytes * 1024L * 1024L; written += static_cast<long>(line.size())) out << line;
    out << "--L--\n";
}

TEST_F(EmailSearchTest, BrokenAndOddMessagesAreSearchedAsFarAsTheyGo) {
    mail.add("s", "", "cur/01", withSubject("unclosed multipart", {"Content-Type: multipart/mixed; boundary=\"B\""},
                                            "--B\nContent-Type: text/plain\n\nneedle in a part that never closes\n--B\n"
                                            "Content-Type: text/plain; charset=\"\n"));
    mail.add("s", "", "cur/02", withSubject("bad base64", {"Content-Transfer-Encoding: base64"}, "bmVlZGxl!!!*\n"));
    mail.add("s", "", "cur/03", withSubject("unknown charset", {"Content-Type: text/plain; charset=x-no-such-42"},
                                            "needle caf\xE9\n"));
    mail.add("s", "", "cur/04", withSubject("no date", {}, "needle\n"));
    mail.add("s", "", "cur/05", withSubject("garbled date", {"Date: 99 Foo 20x6 25:61 +9999"}, "needle\n"));
    writeLargeMessage(mail.root() / "s" / "cur" / "06", 50);
    mail.add("s", "", "cur/07", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR needle \xFF\xFE", 27));
    mail.add("s", "", "cur/08", "");
    mail.add("s", "", "cur/09", withSubject("deep", {"Content-Type: multipart/mixed; boundary=b"},
                                            std::string(200 * 40, '-') + "\nneedle\n"));
    mail.add("s", "", "cur/10", withSubject("=?utf-8?B?broken", {"Content-Type: text/html"}, "<p>needle &#99999999; <b"));
    ASSERT_EQ(::mkfifo((mail.root() / "s" / "cur" / "11-fifo").c_str(), 0600), 0);
    std::filesystem::create_directories(mail.root() / "s" / "cur" / "12-directory");
    mail.add("nocur", "", "new/1", withSubject("store without cur", {}, "needle\n"));

    onlyFields(0, 0, 1, 1);
    // Base64 is decoded as far as it is valid. The binary file's text ends at its first zero
    // unit, as every content test does; the multipart whose boundary never appears has no
    // part to read.
    EXPECT_EQ(search(u"needle"), (Subjects{u"store without cur", u"unclosed multipart", u"bad base64", u"unknown charset",
                                          u"no date", u"garbled date", u"large", u"=?utf-8?B?broken"}));
    // A message without a readable Date is dated by its file.
    EXPECT_EQ(std::u16string(messageDetails[4].timeText), u"5/10/2006  12:0:0");
    EXPECT_EQ(std::u16string(messageDetails[5].timeText), u"5/10/2006  12:0:0");
    readMessageBody(6);
    EXPECT_EQ(std::u16string(messageBody), u"needle before the attachment");
    readMessageBody(3);
    EXPECT_EQ(std::u16string(messageBody), u"needle caf\uFFFD\n");

    // Every regular file is a message, whatever it holds; the FIFO and the folder are not.
    EXPECT_EQ(readAllMessages().size(), 11u);
}

// Nesting far deeper than real mail: GMime reads groups and parts by recursion, so these
// must never reach it as they are.
TEST_F(EmailSearchTest, DeeplyNestedGroupsAndPartsNeitherCrashNorHideTheRest) {
    std::string groups;
    for (int i = 0; i < 50000; ++i) groups += "g:";
    mail.add("s", "", "cur/01", withSubject("nested groups", {"To: " + groups + " needle@x.org;"}, "needle in the body\n"));
    std::string parts = "--b0\n";
    for (int i = 1; i < 30000; ++i) parts += "Content-Type: multipart/mixed; boundary=b" + std::to_string(i) + "\n\n--b" + std::to_string(i) + "\n";
    mail.add("s", "", "cur/02", withSubject("nested parts", {"Content-Type: multipart/mixed; boundary=b0"}, parts + "needle\n"));
    mail.add("s", "", "cur/03", withSubject("plain", {"To: Friends: a@x.org, needle@x.org;"}, "needle\n"));

    onlyFields(0, 1, 1, 0);  // the recipients of every message are read, the nested ones flat
    EXPECT_EQ(search(u"nested"), (Subjects{u"nested groups", u"nested parts"}));
    onlyFields(0, 1, 0, 0);  // a real group still lists its members
    EXPECT_EQ(search(u"needle"), (Subjects{u"plain"}));
    onlyFields(0, 0, 0, 1);
    EXPECT_EQ(search(u"needle"), (Subjects{u"nested groups", u"plain"}));  // the nested parts give no body
    readMessageBody(0);
    EXPECT_EQ(std::u16string(messageBody), u"needle in the body\n");
}

}  // namespace
