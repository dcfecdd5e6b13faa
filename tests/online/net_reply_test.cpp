// The reader of a server script's reply: status codes, formats, the data between the
// first opening and the last closing, what each outcome leaves in the thread's error
// record, and the cap on a reply's size.
#include "core/errors/error_codes.h"
#include "core/errors/thread_errors.h"
#include "core/text/radix_codec.h"
#include "host/owned.h"
#include "online/net_data_filer.h"

#include <gtest/gtest.h>

using namespace XLoom;

namespace {

// One row of the reply table: the bytes fed in and everything Parse must leave behind. The result
// and the recorded error are checked separately, because they can disagree: "nothingForThisClient"
// expects true together with error -1.
struct ReplyCase {
    const char* name;
    QByteArray reply;
    bool result;
    int32_t error; // left in the thread's record
    uint8_t status;
    uint8_t format;
    QByteArray data;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReplyCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const ReplyCase& c, std::ostream* os) {
    *os << c.name;
}

// Both values are text, so a row can pass " 1 " or "one" as well as a plain number.
QByteArray Status(const char* code, const char* format = "0") {
    return QByteArray("<cgi_status><code>") + code + "</code><format>" + format +
           "</format></cgi_status>";
}

class ReplyParse : public ::testing::TestWithParam<ReplyCase> {
protected:
    static void SetUpTestSuite() { XCore::StartupErrorRegistry(); }
};

TEST_P(ReplyParse, StatusFormatDataAndRecordedError) {
    const ReplyCase& c = GetParam();
    host::Owned<TXNetDataFiler> filer(host::Construct<TXNetDataFiler>());
    // An error is recorded beforehand, so the rows expecting 0 pass only if reading a good reply
    // resets the record.
    XCore::SetThreadError(XCore::xecUnspecified);
    // The "empty" row appends zero bytes, which must be accepted; the failure is then expected
    // from Parse.
    ASSERT_TRUE(filer->AppendReply(c.reply.constData(), c.reply.size()));
    EXPECT_EQ(filer->Parse(), c.result);
    EXPECT_EQ(XCore::GetThreadErrorCode(), c.error);
    EXPECT_EQ(filer->Status, c.status);
    EXPECT_EQ(filer->Format, c.format);
    EXPECT_EQ(filer->Data, c.data);
    // Parse must drop the collected bytes on failure as well as on success, since this check runs
    // for every row.
    EXPECT_TRUE(filer->Reply().isEmpty());
    XCore::ClearThreadError();
}

// A known code is kept in Status even when the reply is refused: 3 gives false, error 1003 and
// status 3. An unknown code such as 9, or a missing status block, gives error 44 and status 0. The
// row names become test names, so they must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyParse,
    ::testing::Values(
        ReplyCase{"ok", Status("1") + "<cgi_data>abc</cgi_data>", true, 0, 1, 0, "abc"},
        ReplyCase{"codedFormat",
                  Status(" 1 ", "1") + "<cgi_data>" + XCore::EncodeRadixA("<toc>", 25) +
                      "</cgi_data>",
                  true, 0, 1, 1, "<toc>"},
        ReplyCase{"nothingForThisClient", Status("2") + "<cgi_data>abc</cgi_data>", true, -1, 2, 0,
                  ""},
        ReplyCase{"refused", Status("3"), false, 1003, 3, 0, ""},
        ReplyCase{"unknownCode", Status("9"), false, 44, 0, 0, ""},
        ReplyCase{"codeNotANumber", Status("one"), false, 44, 0, 0, ""},
        ReplyCase{"noStatus", "<code>1</code><cgi_data>abc</cgi_data>", false, 44, 0, 0, ""},
        ReplyCase{"empty", "", false, 44, 0, 0, ""},
        ReplyCase{"formatSevenIsTwo", Status("1", "7") + "<cgi_data>x</cgi_data>", true, 0, 1, 2,
                  "x"},
        ReplyCase{"formatNotANumberIsZero", Status("1", "x") + "<cgi_data>x</cgi_data>", true, 0, 1,
                  0, "x"},
        ReplyCase{"twoClosingsReadToTheLast", Status("1") + "<cgi_data>a</cgi_data>b</cgi_data>",
                  true, 0, 1, 0, "a</cgi_data>b"},
        ReplyCase{"closingBeforeOpening", Status("1") + "</cgi_data><cgi_data>a", true, 0, 1, 0,
                  ""},
        ReplyCase{"noData", Status("1"), true, 0, 1, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Reply, ALongerReplyThanTheCapIsRefused) {
    XCore::StartupErrorRegistry();
    host::Owned<TXNetDataFiler> filer(host::Construct<TXNetDataFiler>());
    const QByteArray good = Status("1") + "<cgi_data>a</cgi_data>";
    ASSERT_TRUE(filer->AppendReply(good.constData(), good.size()));
    const QByteArray block(1 << 20, 'x');
    bool accepted = true;
    // Adds 1 MiB at a time and ends only when an append is refused, so without a cap this loop
    // would go on until memory ran out.
    while (accepted)
        accepted = filer->AppendReply(block.constData(), block.size());
    EXPECT_LE(filer->Reply().size(), TXNetDataFiler::kMaxReplyBytes);
    // Once refused, later bytes are refused too: the reply is incomplete.
    EXPECT_FALSE(filer->AppendReply("y", 1));
    // The buffer began with a well-formed reply, so this failure comes from the refused bytes and
    // not from the text.
    EXPECT_FALSE(filer->Parse());
    EXPECT_EQ(XCore::GetThreadErrorCode(), XCore::xecRead);
    EXPECT_TRUE(filer->Reply().isEmpty());
    // The next reply starts afresh.
    ASSERT_TRUE(filer->AppendReply(good.constData(), good.size()));
    // The same object is used again, which shows that Parse also lifts the refusal.
    EXPECT_TRUE(filer->Parse());
    EXPECT_EQ(filer->Data, "a");
}

} // namespace
