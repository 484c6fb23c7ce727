// Mail of the fixture device: two stores, a sent message whose body alone holds "Lisbon", and
// an SMS store that no email search may list.
#include "tests/device/device_fixture_parts.h"

#include <string>

namespace testing_support {

namespace {

// The double line break after Content-Type is the blank line that ends the headers. The body
// follows unchanged, so callers end its lines with CRLF themselves.
std::string message(const std::string& from, const std::string& to, const std::string& subject,
                    const std::string& date, const std::string& body) {
    return "From: " + from + "\r\nTo: " + to + "\r\nSubject: " + subject + "\r\nDate: " + date +
           "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + body;
}

}  // namespace

void addMail(const testing_support::FixtureTree& tree) {
    // The number opening the file name is 10:00 UTC on that day, while the Date header says 23:59,
    // so a time taken from the name would differ from the header's. The ":2,S" suffix is the
    // Maildir mark for a message already seen.
    tree.file("mail/Personal/cur/1147255200.M1P1.fixture:2,S",
              message("Ana Silva <ana.silva@example.pt>", "Me <me@example.com>", "Lisbon photos",
                      "Wed, 10 May 2006 23:59:00 +0000", "The photos of the old town are attached.\r\nAna\r\n"));
    tree.file("mail/Personal/cur/1147341600.M2P1.fixture:2,S",
              message("tom@example.com", "Me <me@example.com>", "Harbour cafe", "Thu, 11 May 2006 10:00:00 +0000",
                      "Lunch at noon?\r\n"));
    // No message goes into this folder, so it has to be made by itself; files written elsewhere
    // create their own parents.
    tree.folder("mail/Personal/new");
    tree.file("mail/SMS/cur/1147255300.M3P1.fixture:2,S",
              message("+351215550101", "me@example.com", "Lisbon", "Wed, 10 May 2006 10:01:40 +0000", "Lisbon SMS\r\n"));
    // Here the word "Lisbon" stands in the recipient's name and address, not in the subject or
    // body.
    tree.file("mail/Work/cur/1147426200.M4P1.fixture:2,S",
              message("boss@example.com", "Lisbon office <lisbon@example.pt>", "Quarterly figures",
                      "Fri, 12 May 2006 09:30:00 +0000", "Figures for the second quarter.\r\n"));
    tree.file("mail/Work/.Sent/cur/1147514400.M5P1.fixture:2,S",
              message("me@example.com", "boss@example.com", "Travel plans", "Sat, 13 May 2006 10:00:00 +0000",
                      "I will be in Lisbon next week.\r\n"));
}

}  // namespace testing_support
