// The rich edit control: the link click protocol and which links may be opened, protected
// text, the clipboard aspects, the undo limit, the selection, and embedded objects that stay
// inert.
#include "appframe/richedit/rich_edit_notices.h"
#include "appframe/richedit/rich_edit_ole.h"
#include "appframe/richedit/rich_text_links.h"
#include "host/rtf/rich_text_format.h"
#include "host/shell.h"
#include "tests/appframe/richedit/rich_edit_fixtures.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

using namespace XLoom;
using namespace rich_edit_testing;

namespace {

// Two links side by side, then an address written as plain text.
const QByteArray kLinksRtf =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}\\fs24 "
    "{\\field{\\*\\fldinst HYPERLINK \"https://example.com/a\"}{\\fldrslt Alpha}}"
    "{\\field{\\*\\fldinst HYPERLINK \"https://example.com/b\"}{\\fldrslt Beta}}"
    " plain see www.example.org/c now\\par"
    "{\\field{\\*\\fldinst HYPERLINK \"file:///etc/passwd\"}{\\fldrslt Local}}}";

// One row of the table: the words on which the button goes down and up, the button used, and
// whether addresses in plain text are detected.
struct ClickCase {
    const char* name;
    const char* pressOn;
    const char* releaseOn;
    Qt::MouseButton button;
    bool autoDetect;
    const char* expected; // the URL reported, "" for none
};

// Collects the links reported to the handler. A report for another button would carry a suffix, so
// it could not be mistaken for the expected URL.
class UrlClickTable : public ui_testing::UiTest, public ::testing::WithParamInterface<ClickCase> {
public:
    QStringList clicked;
    void UrlClick(host::Object*, const QString& url, TXMouseButton button) {
        clicked << url + (button == mbLeft ? QString() : QStringLiteral(" (not left)"));
    }
};

TEST_P(UrlClickTable, FiresOnlyForPressAndReleaseOfTheLeftButtonOnOneLink) {
    const ClickCase& c = GetParam();
    QWidget window;
    EditPtr edit = MakeEdit(&window, kLinksRtf);
    edit->SetReadOnly(true);
    // Set before the mouse events, since one row expects the address to be reported and another,
    // with detection off, expects silence on the same word.
    edit->SetAutoURLDetect(c.autoDetect);
    edit->OnURLClick =
        TXRichEditUrlClickEvent(static_cast<UrlClickTable*>(this), &UrlClickTable::UrlClick);
    // The middle of the second character of each word.
    const QPoint press = CharacterPoint(*edit, PositionOf(*edit, c.pressOn) + 1);
    // One past the start of the word keeps the point clear of the border between the two adjoining
    // links: "Alpha" covers positions 0 to 4 and "Beta" starts at 5.
    const QPoint release = CharacterPoint(*edit, PositionOf(*edit, c.releaseOn) + 1);
    QTest::mousePress(edit->viewport(), c.button, {}, press);
    // Moves the mouse before the release, as a real drag from one word to another would.
    QTest::mouseMove(edit->viewport(), release);
    QTest::mouseRelease(edit->viewport(), c.button, {}, release);
    // Comparing whole lists also catches a link reported twice. An empty expected URL becomes an
    // empty list, meaning no report at all.
    const QStringList expected =
        *c.expected ? QStringList{QString::fromLatin1(c.expected)} : QStringList{};
    EXPECT_EQ(clicked, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, UrlClickTable,
    ::testing::Values(
        ClickCase{"PressAndReleaseOnOneLink", "Alpha", "Alpha", Qt::LeftButton, true,
                  "https://example.com/a"},
        ClickCase{"PressOnOneReleaseOnAnother", "Alpha", "Beta", Qt::LeftButton, true, ""},
        ClickCase{"PressOnTextReleaseOnLink", "plain", "Beta", Qt::LeftButton, true, ""},
        ClickCase{"ReleaseOffTheLink", "Beta", "plain", Qt::LeftButton, true, ""},
        ClickCase{"RightButton", "Beta", "Beta", Qt::RightButton, true, ""},
        ClickCase{"DetectedAddress", "example.org", "example.org", Qt::LeftButton, true,
                  "http://www.example.org/c"},
        ClickCase{"DetectionOff", "example.org", "example.org", Qt::LeftButton, false, ""},
        // The control reports any link; the handler decides what it opens.
        ClickCase{"LocalLinkIsReported", "Local", "Local", Qt::LeftButton, true,
                  "file:///etc/passwd"}),
    [](const auto& info) { return std::string(info.param.name); });

// One row of the table: a link and whether OpenRichTextLink should hand it on.
struct SchemeCase {
    const char* name;
    const char* url;
    bool opens;
};

class SchemeTable : public ::testing::TestWithParam<SchemeCase> {};

TEST_P(SchemeTable, OnlyWebAndMailLinksReachTheOpener) {
    const SchemeCase& c = GetParam();
    QStringList opened;
    // Stands in for the system's opener, so nothing is really started. It reports success for any
    // target, so a false result can only come from the check made before it.
    host::SetShellOpener([&](const QString& target) {
        opened << target;
        return true;
    });
    EXPECT_EQ(OpenRichTextLink(QString::fromUtf8(c.url)), c.opens);
    // The opener is shared by the whole process and holds a reference to the local list, so it has
    // to be removed before this test returns.
    host::SetShellOpener({});
    // The return value alone would not show that a refused link was kept from the opener; the
    // count does.
    EXPECT_EQ(opened.size(), c.opens ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SchemeTable,
    ::testing::Values(SchemeCase{"Https", "https://example.com/help?x=1", true},
                      SchemeCase{"HttpUpperCase", "HTTP://EXAMPLE.COM/", true},
                      SchemeCase{"Mailto", "mailto:support@example.com", true},
                      SchemeCase{"AtInPath", "https://example.com/@user", true},
                      SchemeCase{"File", "file:///etc/passwd", false},
                      SchemeCase{"LocalPath", "/usr/bin/xterm", false},
                      SchemeCase{"Script", "javascript:alert(1)", false},
                      SchemeCase{"Ftp", "ftp://example.com/f", false},
                      SchemeCase{"Smb", "smb://host/share", false},
                      SchemeCase{"HttpWithoutHost", "http:///etc/passwd", false},
                      SchemeCase{"EmptyMailto", "mailto:", false}, SchemeCase{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- protected text ----

const QByteArray kProtectedRtf =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}open {\\protect locked} end}";

// One row of the table. The handler field is a set of bits, so 3 installs both handlers; the
// answer is what an installed handler gives when asked.
struct ProtectCase {
    const char* name;
    int handler; // 0 none, 1 OnProtectChange, 2 OnProtectChangeEx, 3 both
    bool answer;
    const char* selectWord;
    const char* expectedText;
    const char* expectedCall;
};

// The fixture serves as the handler object. Both handlers record their call and give the same
// answer, so the recorded text shows which of them was asked.
class ProtectTable : public ui_testing::UiTest, public ::testing::WithParamInterface<ProtectCase> {
public:
    QStringList calls;
    bool answer = false;
    void Protect(host::Object*, int start, int end, bool& allow) {
        calls << QStringLiteral("plain %1-%2").arg(start).arg(end);
        allow = answer;
    }
    void ProtectEx(host::Object*, int message, int start, int end, bool& allow) {
        // The message is written in base 16, so the "102" in the expected call stands for 0x102.
        calls << QStringLiteral("ex %1 %2-%3").arg(message, 0, 16).arg(start).arg(end);
        allow = answer;
    }
};

TEST_P(ProtectTable, AChangeOfProtectedTextNeedsTheHandlersConsent) {
    const ProtectCase& c = GetParam();
    QWidget window;
    EditPtr edit = MakeEdit(&window, kProtectedRtf);
    answer = c.answer;
    // The two bits are tested separately, so either handler, both or neither can be installed for
    // a row.
    if (c.handler & 1)
        edit->OnProtectChange =
            TXRichEditProtectChangeEvent(static_cast<ProtectTable*>(this), &ProtectTable::Protect);
    if (c.handler & 2)
        edit->OnProtectChangeEx = TXRichEditProtectChangeExEvent(static_cast<ProtectTable*>(this),
                                                                 &ProtectTable::ProtectEx);
    edit->SetSelStart(PositionOf(*edit, QString::fromLatin1(c.selectWord)));
    // Selects exactly the word, so typing one character replaces it. In "open locked end" the
    // protected word starts at 5 and has 6 characters, which gives the range 5-11 with the end
    // exclusive.
    edit->SetSelLength(int(strlen(c.selectWord)));
    edit->setFocus();
    // Goes through the control's key handling, because an edit made directly on the document would
    // not show whether typing is stopped.
    QTest::keyClick(edit.get(), Qt::Key_X);
    EXPECT_EQ(edit->document()->toPlainText(), QString::fromLatin1(c.expectedText));
    const QStringList expectedCalls =
        *c.expectedCall ? QStringList{QString::fromLatin1(c.expectedCall)} : QStringList{};
    // The comparison also requires that a handler was asked just once, or not at all when the
    // expected call is empty.
    EXPECT_EQ(calls, expectedCalls);
}

// Without a handler the change is refused, and the answer in that row goes unused. When both
// handlers are present only the extended one is asked, and its consent is enough. In the last row
// the answer is a refusal, yet the text changes, which shows that unprotected text does not depend
// on the handlers.
INSTANTIATE_TEST_SUITE_P(
    Rows, ProtectTable,
    ::testing::Values(
        ProtectCase{"NoHandlerRefuses", 0, true, "locked", "open locked end", ""},
        ProtectCase{"HandlerAllows", 1, true, "locked", "open x end", "plain 5-11"},
        ProtectCase{"HandlerRefuses", 1, false, "locked", "open locked end", "plain 5-11"},
        ProtectCase{"ExtendedHandlerFirst", 3, true, "locked", "open x end", "ex 102 5-11"},
        ProtectCase{"UnprotectedTextAsksNobody", 3, false, "open", "x locked end", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- clipboard, undo, selection ----

class RichEdit : public ui_testing::UiTest {};

TEST_F(RichEdit, ClipboardAspectsComeBeforeAndAfterTheOperation) {
    QWidget window;
    EditPtr edit = MakeEdit(&window, ParagraphsRtf(1, QStringLiteral("Copy")));
    edit->setFocus();
    edit->SetSelStart(0);
    edit->SetSelLength(4);
    {
        // The block ends this log before the next one is created, so the copy entries stay out of
        // the list for cut and paste.
        AspectLog log(edit.get());
        QTest::keyClick(edit.get(), Qt::Key_C, Qt::ControlModifier);
        // Copies again by a direct call. The key and the method must report the same pair of
        // aspects, hence four entries in the list.
        edit->CopyToClipboard();
        EXPECT_EQ(log.Entries,
                  (QStringList{"TXBeforeClipboardCopyAspect@6", "TXAfterClipboardCopyAspect@6",
                               "TXBeforeClipboardCopyAspect@6", "TXAfterClipboardCopyAspect@6"}));
    }
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Copy"));
    AspectLog log(edit.get());
    // "Copy 1" has 6 characters, and cutting the word leaves " 1" with 2. The length therefore
    // drops between the aspects before and after the cut, and rises from 2 back to 6 around the
    // paste.
    QTest::keyClick(edit.get(), Qt::Key_X, Qt::ControlModifier); // the cut happens in between
    // Puts the caret after the remaining " 1", which is why the pasted word ends up behind it.
    edit->SetSelStart(2);
    QTest::keyClick(edit.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(log.Entries,
              (QStringList{"TXBeforeClipboardCutAspect@6", "TXRichEditChangedAspect@2",
                           "TXAfterClipboardCutAspect@2", "TXBeforeClipboardPasteAspect@2",
                           "TXRichEditChangedAspect@6", "TXAfterClipboardPasteAspect@6"}));
    EXPECT_EQ(edit->document()->toPlainText(), QStringLiteral(" 1Copy"));
}

// One row of the table: the undo limit and the text left after the first and the second undo.
struct UndoCase {
    const char* name;
    int limit;
    const char* afterOneUndo;
    const char* afterTwoUndos;
};

class UndoTable : public ui_testing::UiTest, public ::testing::WithParamInterface<UndoCase> {};

TEST_P(UndoTable, KeepsNoMoreStepsThanTheLimit) {
    const UndoCase& c = GetParam();
    QWidget window;
    EditPtr edit = MakeEdit(&window);
    edit->SetUndoLimit(c.limit);
    EXPECT_EQ(edit->UndoLimit(), c.limit);
    // Each word is inserted in an edit block of its own, so the three words should make three
    // steps to undo.
    for (const char* word : {"one", "two", "three"}) {
        QTextCursor cursor(edit->document());
        cursor.movePosition(QTextCursor::End);
        cursor.beginEditBlock();
        cursor.insertText(QStringLiteral(" ") + QLatin1String(word));
        cursor.endEditBlock();
        // Has to run after every word. Without it the trimming would still be waiting when the
        // undo calls come, and more steps than the limit allows could be left.
        QCoreApplication::processEvents(); // the trim runs once the edit is done
    }
    edit->document()->undo();
    EXPECT_EQ(edit->document()->toPlainText(), QString::fromLatin1(c.afterOneUndo));
    // Asks for a second undo even where the limit leaves no step for it. Then the text has to stay
    // as it was: with a limit of 1 it remains " one two".
    edit->document()->undo();
    EXPECT_EQ(edit->document()->toPlainText(), QString::fromLatin1(c.afterTwoUndos));
}

// With three steps made, a limit of 2 and one of 100 look alike after two undos. Only the rows for
// 0 and 1 run out of steps.
INSTANTIATE_TEST_SUITE_P(Rows, UndoTable,
                         ::testing::Values(UndoCase{"None", 0, " one two three", " one two three"},
                                           UndoCase{"SingleLevel", 1, " one two", " one two"},
                                           UndoCase{"TwoLevels", 2, " one two", " one"},
                                           UndoCase{"Default", 100, " one two", " one"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RichEdit, SelectionCaretAndTextRanges) {
    QWidget window;
    EditPtr edit = MakeEdit(&window, ParagraphsRtf(3));
    edit->SetSelStart(3);
    edit->SetSelLength(6); // " 1", the break, "Lin"
    // The break counts as one position here: 3 to 9 covers "e 1", the break and "Li". SelText
    // writes that break as two characters, so its result has 7 characters for a length of 6.
    EXPECT_EQ(edit->SelStart(), 3);
    EXPECT_EQ(edit->SelLength(), 6);
    EXPECT_EQ(edit->SelText(), QStringLiteral("e 1\r\nLi"));
    // The size passed in includes room for a terminator, so 3 gives two characters and 1 gives
    // none. A size of 0 has to work as well and also gives an empty text.
    EXPECT_EQ(edit->GetSelTextBuf(0), QString());
    EXPECT_EQ(edit->GetSelTextBuf(1), QString());
    EXPECT_EQ(edit->GetSelTextBuf(3), QStringLiteral("e "));
    EXPECT_EQ(edit->SelectionType(), TXSelectionTypes(stText | stMultiChar));
    // Column first, then line, both counted from 0. The caret is at the end of the selection,
    // position 9, which is 2 into the line starting at 7.
    EXPECT_EQ(edit->CaretPos(), QPoint(2, 1));
    edit->SetSelectionBar(false); // keeps the text and the selection
    EXPECT_EQ(edit->SelLength(), 6);
    // The end is exclusive, so 7 to 13 stops before the second break. An end of -1 means up to the
    // end of the text.
    EXPECT_EQ(edit->GetTextRange(7, 13), QStringLiteral("Line 2"));
    EXPECT_EQ(edit->GetTextRange(14, -1), QStringLiteral("Line 3"));

    edit->SetCaretPos(QPoint(4, 2));
    EXPECT_EQ(edit->SelStart(), 18);
    EXPECT_EQ(edit->SelLength(), 0);
    EXPECT_EQ(edit->SelectionType(), TXSelectionTypes(0));

    // Selects " 3", the last two characters, which the next call replaces.
    edit->SetSelLength(2);
    edit->SetSelText(QStringLiteral("\u00e9\n")); // replaced, then selected
    EXPECT_EQ(edit->Lines()->GetLines(),
              (QStringList{"Line 1", "Line 2", "Line\u00e9"})); // and an empty last line
    // The selection covers the new text, a letter and a break, and the break again counts as one.
    EXPECT_EQ(edit->SelLength(), 2);
    edit->Clear();
    EXPECT_EQ(edit->TextLength(), 0);
    // Clearing counts as a fresh start and not as a change by the user, so the flag is off
    // although the text was edited just before.
    EXPECT_FALSE(edit->Modified());
}

TEST_F(RichEdit, EmbeddedObjectsStayInertPlaceholders) {
    QWidget window;
    EditPtr edit = MakeEdit(&window, ReadSourceFile(QStringLiteral("tests/data/rtf/object.rtf")));
    const QString text = edit->document()->toPlainText();
    // An embedded object shows up in the text as one U+FFFC character. Loading turns such a
    // character in plain input into U+FFFD, so finding one here means that an object was read.
    const int object = int(text.indexOf(QChar::ObjectReplacementCharacter));
    ASSERT_GE(object, 0);
    edit->SetSelStart(object);
    edit->SetSelLength(1);
    // Only the object flag is set; the placeholder does not count as text.
    EXPECT_EQ(edit->SelectionType(), TXSelectionTypes(stObject));
    EXPECT_EQ(edit->SelText(), QString()); // placeholders carry no text
    TXRichEditOleCallback* ole = edit->OleCallback();
    // The callback turns down inserting objects, giving them storage and showing their properties,
    // so there is no way to bring an object to life through it.
    EXPECT_EQ(ole->QueryInsertObject(), kResultFalse);
    EXPECT_EQ(ole->GetNewStorage(), kResultNotImplemented);
    EXPECT_FALSE(ole->ObjectPropertiesDialog());
    EXPECT_EQ(ole->GetPopupMenu(), nullptr);
    QMenu menu;
    // The callback hands out the control's own menu, and null as long as none is set.
    edit->PopupMenu = &menu;
    EXPECT_EQ(ole->GetPopupMenu(), &menu);
    // Nothing of the object's data reaches the text, and it saves without the object.
    EXPECT_FALSE(edit->GetRTFText().contains(QStringLiteral("\\object")));
    edit->SetTitle(QStringLiteral("Help"));
    EXPECT_EQ(ole->ContainerObjectName(), QStringLiteral("Help"));
    // Joins the title and the second name with a dash. A title of nothing but spaces counts as
    // missing, so the second name then stands alone.
    EXPECT_EQ(ObjectLocation(QStringLiteral("Help"), QStringLiteral("Corvello")),
              QStringLiteral("Help - Corvello"));
    EXPECT_EQ(ObjectLocation(QStringLiteral("  "), QStringLiteral("Corvello")),
              QStringLiteral("Corvello"));
}

TEST_F(RichEdit, PublishedPropertiesStartAtTheirDefaults) {
    QWidget window;
    EditPtr edit = MakeEdit(&window);
    // Gathers the names of the properties that differ, so that a failure lists them together and
    // does not stop at the first.
    QStringList notDefault;
    for (const host::PropertyInfo& p : edit->ClassType().Properties())
        if (p.defaultValue && !p.IsDefault(*edit))
            notDefault << p.name;
    EXPECT_EQ(notDefault, QStringList{});
    // Checks the text form as well: a set is written as its members in square brackets.
    EXPECT_EQ(edit->ClassType().FindProperty(QStringLiteral("LangOptions"))->Text(*edit),
              QStringLiteral("[rlAutoFont]"));
}

} // namespace
