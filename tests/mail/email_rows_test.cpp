// The rows of email hits and the body read of the message view.
#include <vector>

#include "mail/message_body.h"
#include "search_fixture.h"
#include "shell/email_rows.h"

namespace {

using namespace testing_support;
using namespace quarrix;
using namespace platform;

struct Row {
    int position;
    std::u16string name;
    std::u16string detail;
    bool operator==(const Row&) const = default;
};

class RecordingSink : public ResultRowSink {
public:
    // The texts are copied into the row's own strings, so a recorded row doesn't depend on the
    // buffers behind the two pointers once the call returns.
    void insertRow(int position, const char16_t* name, const char16_t* detail) override {
        rows.push_back({position, name, detail});
    }
    std::vector<Row> rows;
};

std::string message(const std::string& subject, const std::string& from, const std::string& body) {
    return mailText({"From: " + from, "Subject: " + subject, "Date: Wed, 10 May 2006 08:00:00 +0000"}, body);
}

using EmailRowsTest = EmailSearchTest;

TEST_F(EmailRowsTest, RowsInStoreFolderAndDeliveryOrder) {
    mail.add("b", "", "cur/1.x", message("b-inbox", "b1@x.org", "q\n"));
    mail.add("a", ".Trash", "cur/1.x", message("a-trash", "a5@x.org", "q\n"));
    mail.add("a", ".Sent", "cur/1.x:2,S", message("a-sent", "a4@x.org", "q\n"));
    mail.add("a", "", "cur/2.x", message("a-inbox-2", "a2@x.org", "q\n"));
    mail.add("a", "", "new/1.x", message("a-inbox-1", "a1@x.org", "q\n"));
    mail.add("a", ".Outbox", "cur/1.x:2,S", message("a-outbox", "a3@x.org", "q\n"));
    search(u"@x.org");

    RecordingSink sink;
    // The second argument is the position of the first row: hit 0 gets row 3 and hit 5 gets row 8.
    listEmailHits(sink, 3);
    const std::vector<Row> expected = {
        {3, u"a-inbox-1", u"from a1@x.org"}, {4, u"a-inbox-2", u"from a2@x.org"}, {5, u"a-outbox", u"from a3@x.org"},
        {6, u"a-sent", u"from a4@x.org"},    {7, u"a-trash", u"from a5@x.org"},   {8, u"b-inbox", u"from b1@x.org"},
    };
    EXPECT_EQ(sink.rows, expected);
    // The view's copies stay; the hit keeps only what opening it needs.
    EXPECT_EQ(std::u16string(messageDetails[5].subject), u"b-inbox");
    EXPECT_EQ(std::u16string(messageDetails[5].sender), u"b1@x.org");
    EXPECT_EQ(std::u16string(messageDetails[5].timeText), u"5/10/2006  8:0:0");
    // The lengths are unsigned, so a sum of zero means that each of the three texts is empty.
    EXPECT_EQ(textLength(messageHits[5].subject) + textLength(messageHits[5].sender) + textLength(messageHits[5].detailText), 0u);
    EXPECT_NE(messageHits[5].message, nullptr);
}

// The sender has 76 characters. The row shows all of them, while the copy kept in messageDetails
// ends after 59.
TEST_F(EmailRowsTest, LongSenderIsCutAtTheDetailField) {
    const std::string sender = std::string(70, 'a') + "@x.org";
    mail.add("s", "", "cur/1.x", message("s", sender, "q\n"));
    search(u"aaaa");
    RecordingSink sink;
    listEmailHits(sink, 0);
    ASSERT_EQ(sink.rows.size(), 1u);
    EXPECT_EQ(sink.rows[0].detail, u"from " + std::u16string(70, u'a') + u"@x.org");
    EXPECT_EQ(std::u16string(messageDetails[0].sender), std::u16string(59, u'a'));
}

// The body read of a found message, through the store.
TEST_F(EmailRowsTest, BodyOfAFoundMessageIsReadWholeUpToTwentyChunks) {
    struct Case {
        std::size_t characters;  // ASCII, two bytes each in the stream
        std::size_t shown;
    };
    // A character takes two bytes, so 1500 characters make 3000 bytes, read as 1024, 1024 and 952.
    // 1024 characters end exactly on a chunk border, 10240 fill twenty chunks, and 30000 are cut
    // at those same 10240.
    for (const Case& c : {Case{1500, 1500}, Case{1024, 1024}, Case{10240, 10240}, Case{30000, 10240}}) {
        SCOPED_TRACE(c.characters);
        // Each case gets its own folder, so the message of the case before isn't found as a second
        // hit.
        MailFolder fresh;
        std::string body;
        for (std::size_t i = 0; i < c.characters; ++i) body.push_back(static_cast<char>('a' + i % 26));
        fresh.add("s", "", "cur/1.x", message("s", "a@x.org", body));
        ASSERT_EQ(search(u"a@x").size(), 1u);
        // A mark in the buffer's last unit shows whether the read ends the text itself: a mark
        // left inside the text would change the size compared below.
        messageBody[kMessageBodyUnits - 1] = u'#';
        readMessageBody(0);
        const std::u16string shown = messageBody;
        ASSERT_EQ(shown.size(), c.shown);
        EXPECT_EQ(shown, std::u16string(body.begin(), body.begin() + static_cast<long>(c.shown)));
        EXPECT_EQ(selectedMessage, 0);
    }
}

TEST_F(EmailRowsTest, MessageStaysReadableAfterTheSearchEvenWhenItsFileIsGone) {
    const auto path = mail.add("s", "", "cur/1.x", message("s", "a@x.org", "still here\n"));
    mail.add("s", "", "cur/2.x", message("t", "a@x.org", "gone\n"));
    ASSERT_EQ(search(u"a@x").size(), 2u);
    // The second file is removed only after the search, so its hit exists but its body can no
    // longer be fetched.
    std::filesystem::remove(path.parent_path() / "2.x");
    readMessageBody(0);
    EXPECT_EQ(std::u16string(messageBody), u"still here\n");
    // The text of the first message must not stay in the shared buffer when the second can't be
    // read. The selection moves to the second message even so.
    readMessageBody(1);
    EXPECT_EQ(std::u16string(messageBody), u"");
    EXPECT_EQ(selectedMessage, 1);
    // Index 7 lies past the two hits and has to give an empty body.
    readMessageBody(7);
    EXPECT_EQ(std::u16string(messageBody), u"");
}

// A body stream that records the reads it is asked for.
class RecordingStream final : public IStream {
public:
    // The vector is held by reference and belongs to the test, so it must outlive the stream. The
    // object starts with one reference, which goes to whoever receives the stream.
    RecordingStream(std::size_t size, std::vector<ULONG>& reads) : size_(size), reads_(reads) {}
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override {
        // A read is cut to what is left. At the end it delivers 0 bytes and still returns S_OK, so
        // a reader has to notice the end by the count.
        const std::size_t n = std::min<std::size_t>(cb, size_ - position_);
        auto* out = static_cast<unsigned char*>(pv);
        // An even position gives 'x' and an odd one 0, which together form one little-endian
        // UTF-16 x. Position runs on across reads, so a chunk of odd length doesn't shift the
        // pattern.
        for (std::size_t i = 0; i < n; ++i, ++position_) out[i] = position_ % 2 == 0 ? 'x' : 0;
        // The bytes delivered are recorded, not the size asked for: the last read of a 3000-byte
        // stream appears as 952.
        reads_.push_back(static_cast<ULONG>(n));
        *pcbRead = static_cast<ULONG>(n);
        return S_OK;
    }

private:
    ~RecordingStream() override = default;
    ULONG references_ = 1;
    std::size_t size_;
    std::size_t position_ = 0;
    std::vector<ULONG>& reads_;
};

class StreamMessage final : public IMessage {
public:
    StreamMessage(std::size_t size, std::vector<ULONG>& reads) : size_(size), reads_(reads) {}
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT GetProps(const SPropTagArray*, ULONG, ULONG*, SPropValue**) override { return MAPI_E_NO_SUPPORT; }
    // PR_BODY_W is the one property offered. Each opening makes a new stream that starts at
    // position 0, and its first reference passes to the caller.
    HRESULT OpenProperty(ULONG tag, InterfaceId, ULONG, ULONG, IUnknown** out) override {
        if (tag != PR_BODY_W) return MAPI_E_NOT_FOUND;
        *out = new RecordingStream(size_, reads_);
        return S_OK;
    }
    HRESULT GetRecipientTable(ULONG, IMAPITable**) override { return MAPI_E_NO_SUPPORT; }

private:
    ~StreamMessage() override = default;
    ULONG references_ = 1;
    std::size_t size_;
    std::vector<ULONG>& reads_;
};

TEST_F(EmailRowsTest, BodyIsReadInChunksOf1024Bytes) {
    struct Case {
        std::size_t bytes;
        std::vector<ULONG> reads;
        std::size_t units;
    };
    // A stream of 2048 bytes takes a third read, which returns 0, because two full chunks don't
    // tell that the end is reached. In 1025 bytes the odd last byte makes no unit, leaving 512. Of
    // 21 chunks only 20 are read, which gives 20 * 1024 / 2 = 10240 units.
    const Case cases[] = {
        {2 * 1024 + 952, {1024, 1024, 952}, 1500},
        {2048, {1024, 1024, 0}, 1024},
        {1025, {1024, 1}, 512},
        {21 * 1024, std::vector<ULONG>(20, 1024), 10240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::vector<ULONG> reads;
        messageHits[0] = MessageHit{};
        // The hit is set up by hand without a search, so the count has to be set as well before
        // index 0 is a valid hit.
        messageHits[0].message.reset(new StreamMessage(c.bytes, reads));
        messageHitCount = 1;
        readMessageBody(0);
        EXPECT_EQ(reads, c.reads);
        EXPECT_EQ(textLength(messageBody), c.units);
        // The hits are released inside the loop, while the vector that the message refers to still
        // exists.
        releaseMessageHits();
    }
}

}  // namespace
