// The rich edit's lines, streams and attributes: encodings and line ends of plain text, the
// second attempt as text, selection streams, load and save failures, files, and the
// character and paragraph attributes with their round trip through RTF.
#include "host/exceptions.h"
#include "host/stream.h"
#include "tests/appframe/richedit/rich_edit_fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>

using namespace XLoom;
using namespace rich_edit_testing;

namespace {

// The result owns the stream. Used as a temporary inside a call's arguments, it lives until that
// call has returned, which is why the tests can pass its raw pointer.
host::Owned<host::MemoryStream> StreamOf(const QByteArray& bytes) {
    return host::Owned<host::MemoryStream>(host::Construct<host::MemoryStream>(bytes));
}

// One row of the table: the raw bytes of the stream, whether the control is set to plain text
// before loading, and the lines expected afterwards.
struct LoadCase {
    const char* name;
    QByteArray bytes;
    bool plainText;
    QStringList lines;
};

class LoadTable : public ui_testing::UiTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadTable, ReadsTheLinesOfTheStream) {
    const LoadCase& c = GetParam();
    QWidget window;
    EditPtr edit = MakeEdit(&window);
    edit->SetPlainText(c.plainText);
    // Created after the mode is set and the control is filled, so only the load itself can add
    // entries.
    AspectLog log(edit.get());
    edit->Lines()->LoadFromStream(StreamOf(c.bytes).get());
    EXPECT_EQ(edit->Lines()->GetLines(), c.lines);
    EXPECT_EQ(log.Entries.size(), 1); // one change report, after the load
}

// The carriage return is byte 4096 and the line feed byte 4097, so a reader working in blocks of
// 4096 bytes sees the pair split. Treating the halves as two breaks would show up as an extra
// empty line.
const QByteArray kLongCrLf = QByteArray(4095, 'a') + "\r\nb";

// The UTF-16 rows give their length explicitly because the bytes contain zeros, at which a plain C
// string would end. In the odd row the stream stops in the middle of a character, and the lone
// byte becomes U+FFFD. The last row checks that a U+FFFC in the input is replaced too, so that
// loaded text cannot pass for an embedded object. A final line break, as in the mixed row, does
// not add an empty line to the list.
INSTANTIATE_TEST_SUITE_P(
    Rows, LoadTable,
    ::testing::Values(
        LoadCase{"Utf8MarkNotInText", "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9", true, {"\u00e9t\u00e9"}},
        LoadCase{"Utf16LittleEndian", QByteArray("\xFF\xFEh\0i\0", 6), true, {"hi"}},
        LoadCase{"Utf16BigEndian", QByteArray("\xFE\xFF\0h\0i", 6), true, {"hi"}},
        LoadCase{"AnsiWithoutMark", "\x80\xE9", true, {"\u20ac\u00e9"}},
        LoadCase{"LineFeeds", "a\nb", true, {"a", "b"}},
        LoadCase{"CarriageReturns", "a\rb", true, {"a", "b"}},
        LoadCase{"CrLfAndMixed", "a\r\nb\rc\nd\r\n", true, {"a", "b", "c", "d"}},
        LoadCase{"CrLfAcrossFourKilobytes", kLongCrLf, true, {QString(4095, u'a'), "b"}},
        LoadCase{"OddUtf16Byte", QByteArray("\xFF\xFEh\0i", 5), true, {"h\ufffd"}},
        LoadCase{"NotRtfLoadsAsText", "just text\nmore", false, {"just text", "more"}},
        LoadCase{"RtfSourceAsPlainText", "{\\rtf1 x}", true, {"{\\rtf1 x}"}},
        LoadCase{"Rtf", "{\\rtf1\\ansi a\\par b\\'e9}", false, {"a", "b\u00e9"}},
        LoadCase{"ObjectMarksNeverEnterText",
                 "\xEF\xBB\xBF"
                 "a\xEF\xBF\xBC",
                 false,
                 {"a\ufffd"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A conversion that fails as a broken stream does.
class BrokenConversion : public TXConversion {
public:
    // Throws from inside the load. The caller is expected to see the control's own error and not
    // this one.
    qint64 ConvertReadStream(host::Stream*, char*, qint64) override {
        throw host::EReadError(QStringLiteral("unreadable"));
    }
    // Reports one byte fewer than it was given. Such a short write raises nothing by itself, so
    // the saving code has to compare the counts to notice it.
    qint64 ConvertWriteStream(host::Stream*, const char*, qint64 count) override {
        return count - 1;
    }
};

class RichEditStreams : public ui_testing::UiTest {};

TEST_F(RichEditStreams, FailuresRaiseAndLeaveTheText) {
    QWidget window;
    EditPtr edit = MakeEdit(&window, ParagraphsRtf(2));
    // Set once and used by both halves of the test: the load meets the exception, the save meets
    // the short write.
    edit->Lines()->SetConverter(std::make_unique<BrokenConversion>());
    try {
        edit->Lines()->LoadFromStream(StreamOf("{\\rtf1 new}").get());
        ADD_FAILURE() << "no error";
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Failed to Load Stream"));
    }
    // Checked after the failed load, since a control that cleared its text before reading would
    // have lost both lines by now.
    EXPECT_EQ(edit->Lines()->GetLines(), (QStringList{"Line 1", "Line 2"}));
    host::Owned<host::MemoryStream> out(host::Construct<host::MemoryStream>());
    try {
        edit->Lines()->SaveToStream(out.get());
        ADD_FAILURE() << "no error";
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Failed to Save Stream"));
    }
}

TEST_F(RichEditStreams, SelectionStreamsReplaceAndWriteTheSelectionOnly) {
    QWidget window;
    EditPtr edit = MakeEdit(&window, ParagraphsRtf(2));
    // From here on, loading and saving through Lines work on the selection and leave the rest of
    // the text alone.
    edit->SetStreamMode(smSelection);
    edit->SetSelStart(0);
    edit->SetSelLength(4); // "Line"
    host::Owned<host::MemoryStream> out(host::Construct<host::MemoryStream>());
    // Saves the word as RTF. The stream is kept and loaded back at the end of the test.
    edit->Lines()->SaveToStream(out.get());
    edit->SetPlainText(true);
    host::Owned<host::MemoryStream> plain(host::Construct<host::MemoryStream>());
    edit->Lines()->SaveToStream(plain.get(), host::TextEncoding::Utf8);
    // Three bytes of UTF-8 mark and then the selected word, without the rest of its line.
    EXPECT_EQ(plain->Data(), QByteArray("\xEF\xBB\xBFLine"));
    edit->SetPlainText(false);
    edit->SetSelStart(7);
    edit->SetSelLength(4); // the second "Line"
    edit->Lines()->LoadFromStream(StreamOf("{\\rtf1 {\\b Row}}").get());
    EXPECT_EQ(edit->Lines()->GetLines(), (QStringList{"Line 1", "Row 2"}));
    // An empty selection turns the load into an insertion at the caret, so the saved word lands in
    // front of the first line and replaces nothing.
    edit->SetSelStart(0);
    edit->SetSelLength(0);
    // Saving left the position at the end of the stream, so without going back the load would find
    // nothing to read.
    out->SetPosition(0);
    edit->Lines()->LoadFromStream(out.get());
    EXPECT_EQ(edit->Lines()->GetLines(), (QStringList{"LineLine 1", "Row 2"}));
}

TEST_F(RichEditStreams, FilesChooseTheirConversionAndReplaceWhole) {
    QTemporaryDir folder;
    QWidget window;
    EditPtr edit = MakeEdit(&window, ParagraphsRtf(2));
    const QString rtfFile = folder.filePath(QStringLiteral("note.RTF"));
    const QString textFile = folder.filePath(QStringLiteral("note.txt"));
    edit->Lines()->SaveToFile(rtfFile);
    // Clears the converter between files, so that the one used for the RTF file is not carried
    // over to the text file.
    edit->Lines()->SetConverter(nullptr);
    edit->SetPlainText(true);
    edit->Lines()->SaveToFile(textFile);
    QFile text(textFile);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // The paragraphs are separated by a carriage return and line feed, and no break follows the
    // last one.
    EXPECT_EQ(text.readAll(), QByteArray("Line 1\r\nLine 2"));
    edit->SetPlainText(false);
    edit->Clear();
    edit->Lines()->SetConverter(nullptr);
    // The text was cleared first, so the lines checked next can only come from the file. Its
    // extension is in capitals, which must not matter.
    edit->Lines()->LoadFromFile(rtfFile);
    EXPECT_EQ(edit->Lines()->GetLines(), (QStringList{"Line 1", "Line 2"}));
    EXPECT_EQ(edit->TextLimit(), 0x7FFFFFF0);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              (QStringList{"note.RTF", "note.txt"})); // no replacement left behind
}

TEST_F(RichEditStreams, LinesInsertPutAndDelete) {
    QWidget window;
    EditPtr edit = MakeEdit(&window);
    TXRichEditStrings* lines = edit->Lines();
    EXPECT_EQ(lines->Count(), 0);
    // The text is now "b" and a break. The empty line after the break exists in the document but
    // is not counted, so Count is 1 and not 2.
    lines->Insert(0, QStringLiteral("b")); // before line 0: "b" and a break
    EXPECT_EQ(lines->GetLines(), (QStringList{"b"}));
    lines->Insert(0, QStringLiteral("a"));
    lines->Add(QStringLiteral("c")); // before the empty last line
    EXPECT_EQ(lines->GetLines(), (QStringList{"a", "b", "c"}));
    lines->Insert(5, QStringLiteral("lost")); // past the end after an empty line: nothing
    EXPECT_EQ(lines->Count(), 3);
    // Replaces the text of one line and keeps its break, so the lines around it stay separate.
    lines->Put(1, QStringLiteral("B"));
    lines->Delete(0);
    EXPECT_EQ(lines->GetLines(), (QStringList{"B", "c"}));
    // This text does not end with a break, unlike the one before, which is the case that the next
    // insertion needs.
    lines->SetText(QStringLiteral("x\r\ny"));
    lines->Insert(2, QStringLiteral("z")); // after a last line that has text
    EXPECT_EQ(lines->GetLines(), (QStringList{"x", "y", "z"}));
    // Takes away "z" but leaves the break in front of it, so the text ends with a break while the
    // list has two lines.
    lines->Delete(2);
    EXPECT_EQ(lines->Text(), QStringLiteral("x\r\ny\r\n"));
}

// ---- attributes ----

TEST_F(RichEditStreams, CharacterAttributesReadWhatWasWritten) {
    QWidget window;
    EditPtr edit = MakeEdit(&window, ParagraphsRtf(1, QStringLiteral("Word")));
    edit->SetSelStart(0);
    edit->SetSelLength(4);
    TXTextAttributes* sel = edit->SelAttributes();
    sel->SetSize(12);
    // Names are cut to 31 characters, so the 40 written here read back as 31.
    sel->SetName(QString(40, u'N'));
    sel->SetStyle(fsBold | fsUnderline);
    sel->SetColor(host::TColor(0x0000FF)); // red in TColor order
    EXPECT_EQ(sel->Size(), 12);
    EXPECT_EQ(sel->Name(), QString(31, u'N'));
    EXPECT_EQ(sel->Style(), TXFontStyles(fsBold | fsUnderline));
    EXPECT_EQ(sel->Color(), host::TColor(0x0000FF));
    // The system text colour is stored as no colour at all: the foreground property is removed,
    // and its absence reads back as clWindowText.
    sel->SetColor(clWindowText);
    EXPECT_EQ(sel->Color(), clWindowText);
    EXPECT_FALSE(sel->Format().hasProperty(QTextFormat::ForegroundBrush)); // automatic
    // Sets an explicit colour again, so that the round trip below has one to carry.
    sel->SetColor(host::TColor(0x00FF00));

    // The word at the caret, without a selection.
    edit->SetSelStart(1);
    EXPECT_EQ(edit->WordAttributes()->Size(), 12);
    // Replaces the style of the whole word, not just at the caret. Bold and underline are gone
    // afterwards, since a style is set as a complete set and not added to the old one.
    edit->WordAttributes()->SetStyle(fsItalic);
    edit->SetSelStart(0);
    edit->SetSelLength(4);
    EXPECT_EQ(sel->Style(), TXFontStyles(fsItalic));

    // Saved and read back, the attributes stay.
    const QString rtf = edit->GetRTFText();
    // The attribute object fetched at the start remains in use after the text has been replaced.
    // It reads whatever is selected at the time, so the word is selected again first.
    edit->SetRTFText(rtf);
    edit->SetSelStart(0);
    edit->SetSelLength(4);
    EXPECT_EQ(sel->Size(), 12);
    EXPECT_EQ(sel->Name(), QString(31, u'N'));
    EXPECT_EQ(sel->Style(), TXFontStyles(fsItalic));
    EXPECT_EQ(sel->Color(), host::TColor(0x00FF00));

    QFont font(QStringLiteral("DejaVu Serif"), 14);
    font.setBold(true);
    // Changes the defaults of the control, which show up in the document's default font as well as
    // in the attributes.
    edit->DefAttributes()->Assign(font);
    EXPECT_EQ(edit->DefAttributes()->Name(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(edit->DefAttributes()->Size(), 14);
    EXPECT_EQ(edit->document()->defaultFont().pointSize(), 14);
}

TEST_F(RichEditStreams, ParagraphAttributesAndTheirRoundTrip) {
    QWidget window;
    EditPtr edit = MakeEdit(&window, ParagraphsRtf(3));
    edit->SetSelStart(8); // in "Line 2"
    TXParaAttributes* para = edit->Paragraph();
    para->SetLeftIndent(4);
    para->SetFirstIndent(20);
    para->SetRightIndent(6);
    para->SetAlignment(taCenter);
    EXPECT_EQ(para->LeftIndent(), 4);
    EXPECT_EQ(para->FirstIndent(), 20);
    para->SetNumbering(nsBullet); // raises the offset to 10
    EXPECT_EQ(para->Numbering(), nsBullet);
    EXPECT_EQ(para->LeftIndent(), 10);
    EXPECT_EQ(para->FirstIndent(), 20);
    para->SetTab(2, 72);   // slots 0 and 1 stay empty
    para->SetTab(31, 300); // ignored
    // Slot 30 is the last one accepted. The count is the highest slot in use plus one, 31 here,
    // although only two slots hold a tab.
    para->SetTab(30, 400);
    EXPECT_EQ(para->TabCount(), 31);
    EXPECT_EQ(para->Tab(0), 0);
    EXPECT_EQ(para->Tab(2), 72);
    EXPECT_EQ(para->Tab(30), 400);

    // Writes the document as RTF and reads it straight back, which replaces the text, so the caret
    // is put back into the second paragraph before reading.
    edit->SetRTFText(edit->GetRTFText());
    edit->SetSelStart(8);
    EXPECT_EQ(para->Alignment(), taCenter);
    EXPECT_EQ(para->Numbering(), nsBullet);
    // Only the sum is compared, 20 + 10 = 30. How it divides between the two indents may differ
    // after the round trip.
    EXPECT_EQ(para->FirstIndent() + para->LeftIndent(), 30); // the text stays where it was
    EXPECT_EQ(para->RightIndent(), 6);
    EXPECT_EQ(para->Tab(0), 72); // empty slots are not written
    EXPECT_EQ(para->Tab(1), 400);

    para->SetNumbering(nsNone); // drops the offset
    EXPECT_EQ(para->LeftIndent(), 0);
    EXPECT_EQ(para->Numbering(), nsNone);
    // In a right-to-left layout, alignment set as left reads back as right.
    edit->setLayoutDirection(Qt::RightToLeft);
    para->SetAlignment(taLeftJustify);
    EXPECT_EQ(para->Alignment(), taRightJustify);
    edit->SetSelStart(0); // other paragraphs kept their layout
    EXPECT_EQ(para->Alignment(), taLeftJustify);
    EXPECT_EQ(para->Numbering(), nsNone);
}

} // namespace
