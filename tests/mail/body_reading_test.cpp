// The bodies of mail as mail clients, lists and mail servers write it. The locator that finds
// the text part in a file's bytes must read every common shape exactly as GMime's parser reads
// it, and leave to GMime what it cannot read the same way; where both read a shape wrongly,
// the text the file plainly holds must come out.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/mailtext/body_stream.h"
#include "platform/mailtext/header_block.h"
#include "platform/mailtext/html_text.h"
#include "platform/mailtext/text_part_locator.h"
#include "platform/owners.h"
#include "tests/mail/library_readings.h"
#include "tests/mail/mail_fixture.h"
#include "tests/support/text.h"

namespace {

using namespace platform;
using namespace platform::mailtext;

// The whole body as the stream hands it out, in reads of readSize bytes, as UTF-8.
std::string readAll(ObjectPtr<IStream> stream, ULONG readSize) {
    // A missing stream gets a text of its own, so that it differs from a stream with nothing in
    // it. When two readers are compared, both finding no body counts as agreement.
    if (stream == nullptr) return "no body";
    const std::string bytes = testing_support::streamBytes(std::move(stream), readSize);
    std::u16string units;
    // The stream gives UTF-16 with the low byte first: the bytes E9 00 become U+00E9. A single
    // byte left over at the end forms no unit and is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                              (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return testing_support::utf8(units);
}

// Wraps a message as if it had just been loaded from a file. With complete set to false the text
// stands for only the beginning of a longer message, and the readers may not take its end for the
// message's end.
MessageStart loaded(const std::string& message, bool complete = true) { return MessageStart{message, complete}; }

// Gives only the locator's verdict and drops the part it found. Tests that also look at the
// content call locateTextPart themselves. The size of the header block has to be worked out first,
// because the locator takes it as an argument.
TextPartSearch located(const std::string& message, bool complete = true) {
    TextPart part;
    return locateTextPart(message, headerBlockSize(message), complete, part);
}

// The body through the locator and through GMime alone, in two read sizes.
void expectReadAsGMimeReadsIt(const std::string& message) {
    const MessageStart file = loaded(message);
    // Both sizes are odd, so reads end in the middle of a two-byte unit: 7 bytes are three units
    // and a half. A stream must carry the other half over to the next read. Reading uses a stream
    // up, so each size opens both anew.
    for (ULONG readSize : {ULONG{1023}, ULONG{7}})
        EXPECT_EQ(readAll(ObjectPtr<IStream>(openBodyStream(file, "")), readSize),
                  readAll(ObjectPtr<IStream>(openParsedBodyStream(file, "")), readSize));
}

// Ends after a complete field line but without the blank line that closes a header. A case can
// therefore add fields of its own, and has to write the blank line itself before its body.
const std::string kHead = "From: a@example.com\nSubject: s\nMIME-Version: 1.0\n";

// The boundary goes into the header in quotes, which lets it hold characters such as '='. The body
// is appended as it stands, so the caller writes the "--" lines in it, and can leave out the
// closing one or misplace it to get a broken message.
std::string multipart(const std::string& subtype, const std::string& boundary, const std::string& body) {
    return kHead + "Content-Type: multipart/" + subtype + "; boundary=\"" + boundary + "\"\n\n" + body;
}

TEST(BodyLocator, CommonShapesAreReadAsGMimeReadsThem) {
    // A part that holds no text, for the search to pass over. It ends in a line break, so a
    // boundary line can be appended to it directly.
    const std::string attachment =
        "Content-Type: application/pdf; name=\"a.pdf\"\nContent-Disposition: attachment; filename=\"a.pdf\"\n"
        "Content-Transfer-Encoding: base64\n\nJVBERi0xLjQKJcfs\nj6IKMSAwIG9iago8\n";
    const struct {
        const char* name;
        std::string message;
    } cases[] = {
        {"alternative, plain first",
         multipart("alternative", "b1",
                   "--b1\nContent-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: quoted-printable\n\n"
                   "caf=C3=A9 and a soft=\n break\n--b1\nContent-Type: text/html; charset=utf-8\n\n<p>caf&eacute;</p>\n"
                   "--b1--\n")},
        {"alternative, html first: the plain part wins",
         multipart("alternative", "b1",
                   "--b1\nContent-Type: text/html\n\n<p>html</p>\n--b1\nContent-Type: text/plain\n\nplain\n--b1--\n")},
        {"mixed: base64 text, then an attachment",
         multipart("mixed", "=_m",
                   "preface\n--=_m\nContent-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: base64\n\n"
                   "R3LDvMOfZSwgV2VsdAo=\n--=_m\n" + attachment + "--=_m--\nepilogue\n")},
        {"mixed: an alternative inside, then an attachment",
         multipart("mixed", "----=_Part_1_2.3",
                   "------=_Part_1_2.3\nContent-Type: multipart/alternative;\n boundary=\"----=_Part_2_4.5\"\n\n"
                   "------=_Part_2_4.5\nContent-Type: text/plain; charset=us-ascii\n\ninner plain\n"
                   "------=_Part_2_4.5\nContent-Type: text/html\n\n<b>x</b>\n------=_Part_2_4.5--\n\n"
                   "------=_Part_1_2.3\n" + attachment + "------=_Part_1_2.3--\n")},
        {"mixed: html and an attachment only",
         multipart("mixed", "b", "--b\n" + attachment + "--b\nContent-Type: text/html; charset=iso-8859-1\n"
                   "Content-Transfer-Encoding: quoted-printable\n\n<p title=3D\"x\">=E9t=E9 &amp; co</p>\n--b--\n")},
        {"forwarded message after an attachment",
         multipart("mixed", "f", "--f\n" + attachment +
                   "--f\nContent-Type: message/rfc822\n\nFrom: b@example.com\nSubject: inner\n"
                   "Content-Type: text/plain; charset=iso-8859-15\nContent-Transfer-Encoding: 8bit\n\n"
                   "forwarded \xA4 text\n--f--\n")},
        {"forwarded message after a note",
         multipart("mixed", "f", "--f\nContent-Type: text/plain\n\nsee below\n--f\nContent-Type: message/rfc822\n\n"
                   "Subject: inner\n\ninner text\n--f--\n")},
        {"digest: its parts are messages",
         multipart("digest", "d", "--d\n\nSubject: one\nContent-Type: text/html\n\n<i>first</i>\n--d\n\n"
                   "Subject: two\n\nsecond\n--d--\n")},
        {"delivery report",
         kHead + "Content-Type: multipart/report; report-type=delivery-status; boundary=\"r\"\n\n--r\n"
                 "Content-Description: Notification\nContent-Type: text/plain\n\nCould not be delivered.\n--r\n"
                 "Content-Type: message/delivery-status\n\nReporting-MTA: dns; mx\n\nAction: failed\n--r\n"
                 "Content-Type: text/rfc822-headers\n\nSubject: lost\n--r--\n"},
        {"delivery report without its text: the returned message's",
         kHead + "Content-Type: multipart/report; report-type=delivery-status; boundary=\"r\"\n\n--r\n"
                 "Content-Type: message/delivery-status\n\nReporting-MTA: dns; mx\n\nAction: failed\n--r\n"
                 "Content-Type: message/disposition-notification\n\nFinal-Recipient: x\n--r\n"
                 "Content-Type: message/global\n\nSubject: lost\n\nreturned text\n--r--\n"},
        {"CRLF throughout",
         "From: a@example.com\r\nContent-Type: multipart/alternative; boundary=c\r\n\r\n--c\r\n"
         "Content-Type: text/plain\r\n\r\nline one\r\nline two\r\n\r\n--c\r\nContent-Type: text/html\r\n\r\n<p>h</p>\r\n"
         "--c--\r\n"},
        {"CRLF boundary lines after LF text",
         multipart("mixed", "c", "--c\r\n\r\ntext\n--c\r\nContent-Type: text/html\r\n\r\nx\r\n--c--\r\n")},
        {"boundary lines with trailing blanks",
         multipart("mixed", "t", "--t \t\nContent-Type: text/plain\n\nbody\n--t--  \n")},
        {"never closed", multipart("mixed", "n", "--n\nContent-Type: text/plain\n\nruns to the end\n")},
        {"a part with an empty header", multipart("mixed", "e", "--e\n\ndefault type\n--e--\n")},
        {"an inner multipart closed by the outer boundary",
         multipart("mixed", "o", "--o\nContent-Type: multipart/alternative; boundary=i\n\n--i\n"
                   "Content-Type: text/html\n\n<p>inner</p>\n--o\nContent-Type: text/plain\n\nouter\n--o--\n")},
        {"Windows-1252 quoted-printable",
         multipart("mixed", "w", "--w\nContent-Type: text/plain; charset=windows-1252\n"
                   "Content-Transfer-Encoding: quoted-printable\n\n=93quoted=94 =96 dash =80\n--w--\n")},
        {"KOI8-R base64",
         multipart("mixed", "k", "--k\nContent-Type: text/plain; charset=\"koi8-r\"\n"
                   "Content-Transfer-Encoding: base64\n\n8NLJ18XU\n--k--\n")},
        {"an unknown charset", multipart("mixed", "u", "--u\nContent-Type: text/plain; charset=x-unknown\n\n"
                                         "readable \xE9 text\n--u--\n")},
        {"base64 with garbage and no padding",
         multipart("mixed", "g", "--g\nContent-Type: text/plain\nContent-Transfer-Encoding: base64\n\n"
                   "SGVsbG8g!!d29y*bGQ\n--g--\n")},
        {"quoted-printable ending in a soft break",
         multipart("mixed", "q", "--q\nContent-Type: text/plain\nContent-Transfer-Encoding: quoted-printable\n\n"
                   "end=\n--q--\n")},
        {"a boundary with nothing after it", multipart("alternative", "z", "preface\n--z\n")},
        {"a boundary with a header and nothing after it",
         multipart("alternative", "z", "--z\nContent-Type: text/html\n")},
        {"no text part at all", multipart("mixed", "z", "--z\n" + attachment + "--z--\n")},
        {"a boundary that never appears", multipart("mixed", "never", "just text\n")},
        {"a single part without a header", "\nonly a body\n"},
        {"an empty file", ""},
        {"a type with no subtype, and a charset",
         kHead + "Content-Type: text2html; charset=windows-1252\nContent-Transfer-Encoding: base64\n\nk3F1b3RllA==\n"},
        {"a type ending in a semicolon", kHead + "Content-Type: text/plain;\nContent-Transfer-Encoding: base64\n\n"
                                                 "c2VtaWNvbG9u\n"},
        {"an unquoted boundary with '=' in it",
         kHead + "Content-Type: multipart/alternative;\n  boundary=----=_Part_1_2.3\n\n------=_Part_1_2.3\n"
                 "Content-Type: text/plain; charset = \"utf-8\" ;\n\nJava mail\n------=_Part_1_2.3--\n"},
        {"a single html part in ISO-8859-2",
         kHead + "Content-Type: text/html; charset=iso-8859-2\n\n<div>\xB3\xF3\x64\xBC</div>\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This has to hold for the comparison after it to mean something. With an unclear verdict
        // the locator leaves the message to GMime, and GMime's reading would then be compared with
        // itself.
        EXPECT_NE(located(c.message), TextPartSearch::Unclear);
        expectReadAsGMimeReadsIt(c.message);
    }
}

// An unclear verdict is the right answer here, not a failure to find text. These are shapes where
// a guess by the locator could differ from GMime's reading, so it must decline even where a text
// part seems plain to see.
TEST(BodyLocator, WhatItCannotReadAsGMimeDoesIsLeftToGMime) {
    const struct {
        const char* name;
        std::string message;
        bool complete;
    } cases[] = {
        {"boundary in RFC 2231 form", multipart("mixed", "x", "").substr(0, kHead.size()) +
                                          "Content-Type: multipart/mixed; boundary*=''b\n\n--b\n\nx\n--b--\n", true},
        {"a comment in the type", kHead + "Content-Type: text/plain (note); charset=utf-8\n\nx\n", true},
        {"a repeated type in a part",
         multipart("mixed", "r", "--r\nContent-Type: text/html\nContent-Type: text/plain\n\nx\n--r--\n"), true},
        {"an inner boundary that begins with the outer one",
         multipart("mixed", "ab", "--ab\nContent-Type: multipart/alternative; boundary=abc\n\n--abc\n\nx\n--abc--\n"
                   "--ab--\n"), true},
        {"uuencoded text", kHead + "Content-Transfer-Encoding: x-uuencode\n\nbegin 644 a\n`\nend\n", true},
        {"a boundary line where a part's header should be",
         multipart("mixed", "h", "--h\n--h\nContent-Type: text/plain\n\nsecond\n--h--\n"), true},
        {"a zero byte in a field, where GMime's reading of it stops",
         kHead + "Content-Type: te" + std::string(1, '\0') + "xt; charset=windows-1254\n\n\x93x\x94\n", true},
        {"a partial message", kHead + "Content-Type: message/partial; id=\"1\"; number=1\n\nSubject: x\n\ny\n", true},
        {"a multipart without a boundary", kHead + "Content-Type: multipart/mixed\n\n--b\n\nx\n--b--\n", true},
        {"a field name with blanks before its colon",
         multipart("mixed", "s", "--s\nContent-Type : text/html\n\n<p>x</p>\n--s--\n"), true},
        {"an attachment cut off by the end of what was loaded",
         multipart("mixed", "c", "--c\nContent-Type: image/png\n\niVBORw0KGgo"), false},
    };
    // Only the last case is passed as incomplete. Its attachment runs to the end of what was
    // loaded, so a text part may still follow, and neither "found" nor "no text" could be said for
    // certain.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(located(c.message, c.complete), TextPartSearch::Unclear);
    }
    // The text part cut off by the end of what was loaded: its start is found; only reading
    // past it needs the rest of the message.
    const std::string cut = multipart("mixed", "c", "--c\nContent-Type: text/plain\n\ncut off here");
    // The text part reaches the end of an incomplete message, so where it stops is not known. The
    // verdict FoundStart tells the caller that the content is right as far as it goes but may
    // continue, which Found would deny.
    TextPart start;
    ASSERT_EQ(locateTextPart(cut, headerBlockSize(cut), false, start), TextPartSearch::FoundStart);
    EXPECT_EQ(start.content, "cut off here");
    // Loaded only in part, but the text part ends inside what was loaded: no need for GMime.
    const std::string early = multipart("mixed", "c", "--c\nContent-Type: text/plain\n\nwhole\n--c\n"
                                                      "Content-Type: image/png\n\niVBORw0KGgo");
    // Here the boundary line after the text proves where the part ends, so the verdict is Found
    // although the message is incomplete. The line break before a boundary belongs to the
    // boundary, which is why the content is "whole" without a newline.
    TextPart part;
    ASSERT_EQ(locateTextPart(early, headerBlockSize(early), false, part), TextPartSearch::Found);
    EXPECT_EQ(part.content, "whole");
}

// Mail that both readers read wrongly, or that only a tolerant reader reads: the text the file
// holds must come out, through the store as the search and the message view read it.
TEST(BodyReading, TextComesOutOfMailThatIsReadWronglyElsewhere) {
    using testing_support::mailText;
    // The expected text is what is left after transfer encoding, charset and markup are undone, in
    // that order. In the case with garbage, "SGVsbG8g" gives "Hello ", the '!' is skipped, "d29y"
    // gives "wor" across the line break and the unpadded "bGQ" gives "ld". In the soft break case
    // "=3D" becomes '=', while the '=' at the very end stands for a line break that is not there
    // and vanishes.
    const struct {
        const char* name;
        std::string message;
        std::u16string expected;
    } cases[] = {
        {"\"text\" without a subtype", mailText({"Content-Type: text; charset=us-ascii"}, "hello\n"), u"hello\n"},
        {"a type with no subtype at all", mailText({"Content-Type: application-x-gzip; name=\"d.gz\""}, "blah\n"),
         u"blah\n"},
        {"\"text/\" inside a multipart",
         mailText({"Content-Type: multipart/mixed; boundary=b"}, "--b\nContent-Type: text/\n\ninside\n--b--\n"),
         u"inside"},
        {"no Content-Type in a part", mailText({"Content-Type: multipart/mixed; boundary=b"}, "--b\n\nplain\n--b--\n"),
         u"plain"},
        {"a part's header with no blank line after it",
         mailText({"Content-Type: multipart/alternative; boundary=b"},
                  "--b\nContent-Type: text/plain; charset=utf-8\nHello there,\nsee you soon.\n--b\n"
                  "Content-Type: text/html\n\n<p>other</p>\n--b--\n"),
         u"Hello there,\nsee you soon."},
        {"an unknown charset",
         mailText({"Content-Type: text/plain; charset=x-mac-unknown"}, "meeting at noon\n"), u"meeting at noon\n"},
        {"base64 with garbage and no padding",
         mailText({"Content-Transfer-Encoding: base64"}, "SGVsbG8g!d29y\nbGQ\n"), u"Hello world"},
        {"quoted-printable with a soft break at the very end",
         mailText({"Content-Transfer-Encoding: quoted-printable"}, "soft =3D end="), u"soft = end"},
        {"Windows-1252 punctuation",
         mailText({"Content-Type: text/plain; charset=windows-1252", "Content-Transfer-Encoding: quoted-printable"},
                  "=93quoted=94 =96 =80 5"),
         u"\u201Cquoted\u201D \u2013 \u20AC 5"},
        {"ISO-8859-2 in 8 bits", mailText({"Content-Type: text/plain; charset=ISO-8859-2"}, "\xA3\xF3\x64\xBC"),
         u"\u0141\u00F3d\u017A"},
        {"forwarded message: the first text part is inside it",
         mailText({"Content-Type: multipart/mixed; boundary=f"},
                  "--f\nContent-Type: image/gif\nContent-Transfer-Encoding: base64\n\nR0lGODlh\n--f\n"
                  "Content-Type: message/rfc822\n\nFrom: x@example.com\nSubject: fwd\n"
                  "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: base64\n\nb3JpZ2luYWwgdGV4dA==\n"
                  "--f--\n"),
         u"original text"},
        {"bounce: the report's text",
         mailText({"Content-Type: multipart/report; report-type=delivery-status; boundary=r"},
                  "--r\nContent-Type: text/plain\n\nDelivery failed.\n--r\nContent-Type: message/delivery-status\n\n"
                  "Status: 5.1.1\n--r\nContent-Type: message/rfc822\n\nSubject: original\n\noriginal body\n--r--\n"),
         u"Delivery failed."},
        {"digest: the first message's text",
         mailText({"Content-Type: multipart/digest; boundary=d"},
                  "--d\n\nSubject: one\n\nfirst message\n--d\n\nSubject: two\n\nsecond message\n--d--\n"),
         u"first message"},
        {"HTML only, with a '<' before no letter",
         mailText({"Content-Type: text/html; charset=utf-8"}, "<p>if qty < 50, We <3 you; a <= b &amp; c</p>"),
         u"\nif qty < 50, We <3 you; a <= b & c\n"},
        {"a message sent as the base64 of another",
         mailText({"Content-Type: message/rfc822", "Content-Transfer-Encoding: base64"},
                  // Subject: inner / Content-Type: text/plain; charset=utf-8 / blank / caf\xC3\xA9 text
                  "U3ViamVjdDogaW5uZXIKQ29udGVudC1UeXBlOiB0ZXh0L3BsYWluOyBjaGFyc2V0PXV0Zi04\nCgpjYWbDqSB0ZXh0Cg==\n"),
         u"caf\u00E9 text\n"},
        {"a message sent as the quoted-printable of another",
         mailText({"Content-Type: message/rfc822", "Content-Transfer-Encoding: quoted-printable"},
                  "Subject: inner\nContent-Type: text/html\n\n<b>bold</b> caf=C3=A9=\n and more\n"),
         u"bold caf\u00E9 and more\n"},
    };
    testing_support::MailFolder mail;
    // Three-digit numbers starting at 100 sort the same way as text and as numbers, so message i
    // of the result can be compared with case i.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        mail.add("s", "", "cur/" + std::to_string(100 + i) + ".x", cases[i].message);  // names in table order
    const auto all = testing_support::readAllMessages();
    // Stops the test if a message is missing or extra, since the loop below indexes the table by
    // position and would compare texts with the wrong cases or run past its end.
    ASSERT_EQ(all.size(), std::size(cases));
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // Checked apart from the text, so that a message in which no body was found is told from
        // one whose body came out wrong.
        EXPECT_TRUE(all[i].hasBody);
        EXPECT_EQ(all[i].body, cases[i].expected);
    }
}

// GMime reads the encoded text of a message/rfc822 sent in a transfer encoding as the enclosed
// message itself, and found no text in it; both readers now read the message it encodes,
// the file loaded whole or only in part.
TEST(BodyReading, AMessageSentInATransferEncodingGivesTheEnclosedMessagesText) {
    // Two layers have to be undone in turn. Only after the base64 is decoded do the inner header
    // and its boundary appear, and only the inner part's charset says that the byte E9 is an
    // accented e, which is C3 A9 in the expected UTF-8.
    const std::string inner = "From: a@example.com\nSubject: inner\nContent-Type: multipart/alternative; boundary=b\n\n"
                              "--b\nContent-Type: text/plain; charset=iso-8859-1\n\nthe enclosed \xE9t\xE9\n--b--\n";
    const std::string base64 = testing_support::gmimeBase64Encoded(inner);
    const std::string message = kHead + "Content-Type: message/rfc822\nContent-Transfer-Encoding: base64\n\n" + base64 + "\n";
    const std::string expected = "the enclosed \xC3\xA9t\xC3\xA9";
    // Shows that the locator finds the text without help, so the two readings that follow really
    // come from two different readers.
    EXPECT_EQ(located(message), TextPartSearch::Found);
    EXPECT_EQ(readAll(ObjectPtr<IStream>(openBodyStream(loaded(message), "")), 1023), expected);
    EXPECT_EQ(readAll(ObjectPtr<IStream>(openParsedBodyStream(loaded(message), "")), 1023), expected);
    // Loaded only as far as its header: the file is read again, by GMime.
    testing_support::MailFolder mail;
    const std::filesystem::path file = mail.add("s", "", "cur/1.x", message);
    // The first empty line closes the outer header. Of the 12 characters taken from there, two are
    // line breaks and ten are base64, which decode to "From: a" and a few bits. That is too little
    // to hold even the first line of the enclosed header, so the locator cannot decide.
    const std::size_t loadedSize = message.find("\n\n") + 12;  // the header and a little more
    // The view points into message, which lives until the end of the test. Cutting the string
    // itself would make a temporary that is gone after this statement.
    const MessageStart start{std::string_view(message).substr(0, loadedSize), false};
    EXPECT_EQ(located(message.substr(0, loadedSize), false), TextPartSearch::Unclear);
    // The text lies beyond the loaded start, so it can only come from the file, and the path must
    // name the same message that the start was cut from.
    EXPECT_EQ(readAll(ObjectPtr<IStream>(openBodyStream(start, file.string())), 7), expected);
}

// Feeds the page in pieces to one reader, which has to remember between calls whether it is inside
// a tag, a comment or a name. finish comes once, after the last piece, because only then is it
// known that nothing more follows. The piece size must not be zero, or the loop would not advance.
std::string htmlText(const std::string& html, std::size_t pieceSize) {
    HtmlText reader;
    std::string out;
    for (std::size_t at = 0; at < html.size(); at += pieceSize)
        reader.feed(html.data() + at, std::min(pieceSize, html.size() - at), out);
    reader.finish(out);
    return out;
}

TEST(HtmlBodies, TextIsWhatABrowserShows) {
    // Block tags such as p leave a line break where they open and close, while a link leaves
    // nothing. In the numeric references, 233 is U+00E9, but zero and the lone surrogate D800 are
    // no characters and each become U+FFFD. In the comment case "-- >" does not end the comment
    // because of its blank; only "-->" does.
    const struct {
        const char* name;
        std::string html;
        std::string expected;
    } cases[] = {
        {"a > inside a quoted attribute value",
         "<p title=\"a > b\" data-x='c > d'>shown</p><img alt=\"1 > 0 secret\">", "\nshown\n"},
        {"a quote that does not begin a value", "<a href=x's>link</a> after", "link after"},
        {"HTML 4 names", "&eacute;&uuml;&szlig;&Omega;&sum;&hearts;&thetasym;&lang;&rang;&yen;&frac12;",
         "\u00E9\u00FC\u00DF\u03A9\u2211\u2665\u03D1\u27E8\u27E9\u00A5\u00BD"},
        {"punctuation mail uses", "it&rsquo;s&hellip;&nbsp;&ldquo;q&rdquo; &mdash; &euro;5",
         "it\u2019s\u2026\u00A0\u201Cq\u201D \u2014 \u20AC5"},
        {"HTML5 names", "&apos;&NotEqualTilde;&check;&bigstar;&CounterClockwiseContourIntegral;",
         "'\u2242\u0338\u2713\u2605\u2233"},
        {"names are case-sensitive", "&Eacute;&eacute;&EACUTE;", "\u00C9\u00E9&EACUTE;"},
        {"unknown names and names without a semicolon stay as written", "&bogus; &amp &copy", "&bogus; &amp &copy"},
        {"numeric references", "&#233;&#x20AC;&#X1F600;&#0;&#xD800;", "\u00E9\u20AC\U0001F600\uFFFD\uFFFD"},
        {"script and style are not text",
         "<style>p > a { color: red }</style><script>if (a < b && c > d) x = '</p>';</script>text",
         "text"},
        {"a comment with > in it", "a<!-- x > y -- > z -->b", "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Pieces of one byte cut inside each tag and name, and pieces of three cut at shifting
        // places: "&eacute;" arrives as "&ea", "cut" and "e;". At 4096 each case fits into a
        // single piece, which shows the result without any cut.
        for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{4096}})
            EXPECT_EQ(htmlText(c.html, piece), c.expected) << "pieces of " << piece;
    }
}

}  // namespace

namespace {

// Files of a folder are read ahead at first only as far as headers go, whole once a body is
// asked for: a header or a body longer than that first read must still come out whole.
TEST(BodyReading, LongHeadersAndLongBodiesComeOutWhole) {
    using testing_support::mailText;
    // Each entry goes on a line that begins with a blank, which continues the field, so this is
    // one field of more than 40000 bytes. The subject stands after it and is found only if the
    // header is read on to its end.
    std::string references = "References:";
    for (int i = 0; references.size() < 40000; ++i) references += "\n <" + std::to_string(i) + ".thread@example.com>";
    std::string longBody;
    // Ends in a line break, which the multipart case needs: the boundary appended after it must
    // begin a line to count as one.
    for (int i = 0; longBody.size() < 100000; ++i) longBody += "line " + std::to_string(i) + " of a long body\n";
    // The long stretch lies in a different place each time: before the subject, in the text
    // itself, and in an attachment that has to be passed over before the text is reached. The
    // short message at the end shows that reading the long ones leaves the next one intact.
    const std::vector<std::string> messages = {
        mailText({references, "Subject: after a long header"}, "short body\n"),
        mailText({"Subject: long body"}, longBody + "the end\n"),
        mailText({"Subject: long body in a multipart", "Content-Type: multipart/mixed; boundary=b"},
                 "--b\nContent-Type: application/octet-stream\n\n" + longBody + "--b\n\n" + "text after it\n--b--\n"),
        mailText({"Subject: last"}, "last body\n"),
    };
    testing_support::MailFolder mail;
    for (std::size_t i = 0; i < messages.size(); ++i)
        mail.add("s", "", "cur/" + std::to_string(100 + i) + ".x", messages[i]);
    const auto all = testing_support::readAllMessages();
    ASSERT_EQ(all.size(), messages.size());
    EXPECT_EQ(all[0].subject, u"after a long header");
    EXPECT_EQ(all[0].body, u"short body\n");
    EXPECT_EQ(all[1].subject, u"long body");
    EXPECT_TRUE(all[1].body.ends_with(u"the end\n"));
    // The closing line "the end\n" is 8 characters, and the text is plain ASCII, so bytes in the
    // file and UTF-16 units in the body count the same. A piece lost or read twice in the middle
    // would show here, though the ending looks right.
    EXPECT_EQ(all[1].body.size(), longBody.size() + 8);
    // The part has an empty header and so is plain text by default; its last line break belongs to
    // the boundary after it.
    EXPECT_EQ(all[2].body, u"text after it");
    EXPECT_EQ(all[3].body, u"last body\n");
}

// Base64 in lines of 76 characters, as mail writes it.
std::string base64Lines(const std::string& bytes) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes fill 24 bits, read back as four groups of six. "caf" is 63 61 66, which
        // splits into 24, 54, 5 and 38 and gives "Y2Fm". Bytes missing from the last group stay
        // zero.
        uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[group >> 18];
        out += kAlphabet[(group >> 12) & 63];
        // One byte left over gives two characters and "==", two bytes give three characters and a
        // single '='.
        out += i + 1 < bytes.size() ? kAlphabet[(group >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[group & 63] : '=';
        // 57 bytes make 19 groups, which is 76 characters. The index moves in steps of three, so
        // the last group of a line begins at 54, then at 111, and the break goes after it.
        if (i % 57 == 54) out += '\n';
    }
    // The text must end in a line break, because the caller puts a boundary line right after it.
    return out + "\n";
}

// A message larger than what was loaded of it has its text read from the start loaded; read
// past that start, the text goes on from the message read whole, so the body is the same
// whichever way it is read and wherever the start was cut off (inside a line, a character,
// an escape or a quantum).
TEST(BodyReading, TextReadFromAStartGoesOnAsTheWholeMessagesText) {
    // The second text has characters of two, three and four bytes in each line, the last of which
    // takes two UTF-16 units. A cut can thus fall inside a character, and a short read inside a
    // pair of units.
    std::string lines, utf8Lines;
    for (int i = 0; lines.size() < 30000; ++i) {
        lines += "line " + std::to_string(i) + " of the text\n";
        utf8Lines += "Zeile " + std::to_string(i) + " f\xC3\xBCr \xE2\x82\xAC und \xF0\x9F\x98\x80\n";
    }
    std::string quoted;  // quoted-printable, with soft breaks every 60 bytes
    for (std::size_t i = 0, column = 0; i < utf8Lines.size(); ++i) {
        // Made unsigned before it is formatted: as a negative char, C3 would print as eight hex
        // digits. This way an escape is three characters, "=C3", and fits the buffer with its
        // closing zero.
        const auto c = static_cast<unsigned char>(utf8Lines[i]);
        char escape[4];
        std::snprintf(escape, sizeof escape, "=%02X", c);
        const std::string piece = c == '\n' ? "\n" : c >= 0x80 || c == '=' ? escape : std::string(1, static_cast<char>(c));
        // The break goes before a piece that would not fit, so an escape stays in one line: at
        // column 57 "=C3" still fits, at column 58 it moves to the next line. A real line break is
        // exempt, as it takes no room.
        if (c != '\n' && column + piece.size() > 60) {
            quoted += "=\n";
            column = 0;
        }
        quoted += piece;
        // Counts encoded characters, not bytes of the text, so an escape counts three.
        column = c == '\n' ? 0 : column + piece.size();
    }
    // Each case asks something else of the point where the start ends and the whole message takes
    // over. The multipart's text must still stop at its boundary. In the last case the one byte
    // outside ASCII comes after some 30000 bytes, beyond the longest start, so the charset must
    // still hold in the continued text.
    const struct {
        const char* name;
        std::string message;
    } cases[] = {
        {"plain text", kHead + "Content-Type: text/plain\n\n" + lines},
        {"quoted-printable UTF-8",
         kHead + "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: quoted-printable\n\n" + quoted},
        {"base64 UTF-8 in a multipart, an attachment after it",
         multipart("mixed", "b", "--b\nContent-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: base64\n\n" +
                                     base64Lines(utf8Lines) + "--b\nContent-Type: image/png\n\nxx\n--b--\n")},
        {"ISO-8859-1", kHead + "Content-Type: text/plain; charset=iso-8859-1\n\n" + lines + "caf\xE9\n" + lines},
    };
    // The process number keeps test runs that go on at the same time from writing over each
    // other's file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() / ("quarrix-start-" + std::to_string(::getpid()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before it is read. Opening it again for the next case empties it first.
        std::ofstream(path, std::ios::binary) << c.message;
        const std::string whole = readAll(ObjectPtr<IStream>(openParsedBodyStream(loaded(c.message), "")), 1023);
        // The text is longer than the largest start below, so each start leaves some of it to be
        // read from the file. It also rules out that both readings agree merely by finding no
        // body.
        ASSERT_GT(whole.size(), 20000u);
        // Even the smallest start reaches past the headers into the text. In the base64 case the
        // headers take 173 bytes, so a start of 1001 holds 828 bytes of text: ten lines of 77 with
        // their breaks, and 58 characters more, which ends two characters into a quantum.
        for (std::size_t loadedSize : {std::size_t{300}, std::size_t{1001}, std::size_t{4097}, std::size_t{12345}}) {
            SCOPED_TRACE(loadedSize);
            const MessageStart start{std::string_view(c.message).substr(0, loadedSize), false};
            for (ULONG readSize : {ULONG{1023}, ULONG{7}})
                EXPECT_TRUE(readAll(ObjectPtr<IStream>(openBodyStream(start, path.string())), readSize) == whole);
        }
    }
    std::filesystem::remove(path);
}

}  // namespace
