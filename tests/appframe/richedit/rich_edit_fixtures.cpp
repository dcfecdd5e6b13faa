/*
 * Builds shown rich edit controls and RTF input for tests, maps text to document positions and
 * positions to screen points, and records what a control reports. A test usually makes the edit
 * first, finds a word with PositionOf, and passes that position to CharacterPoint to get a spot to
 * click. AspectLog registers with the edit when constructed and unregisters when destroyed, so the
 * edit has to outlive it.
 */
#include "tests/appframe/richedit/rich_edit_fixtures.h"

#include "appframe/richedit/rich_edit_notices.h"

#include <QFile>
#include <QTextCursor>
#include <QTextDocument>

namespace rich_edit_testing {

EditPtr MakeEdit(QWidget* window, const QByteArray& rtf, QSize size) {
    window->resize(size + QSize(20, 20));
    EditPtr edit(host::Construct<XLoom::TXRichEdit>(nullptr, window));
    edit->setGeometry(QRect(QPoint(10, 10), size));
    if (!rtf.isEmpty())
        edit->SetRTFText(QString::fromLatin1(rtf));
    window->show();
    edit->show();
    return edit;
}

// The break goes between paragraphs and not after the last, so a count of 3 gives three lines
// without an empty fourth.
QByteArray ParagraphsRtf(int count, const QString& prefix) {
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}\\fs20 ";
    for (int i = 1; i <= count; ++i) {
        rtf += prefix.toLatin1() + ' ' + QByteArray::number(i);
        if (i < count)
            rtf += "\\par ";
    }
    return rtf + "}";
}

// A file that cannot be opened gives the same empty array as an empty file, so callers have to
// check for it.
QByteArray ReadSourceFile(const QString& relativePath) {
    QFile file(QStringLiteral(CORVELLO_SOURCE_DIR "/") + relativePath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Averages the caret's left edges before and after the character: edges at 20 and 28 give x = 24.
// Both positions must exist and lie on one visual line.
QPoint CharacterPoint(const XLoom::TXRichEdit& edit, int position) {
    QTextCursor cursor(edit.document());
    cursor.setPosition(position);
    const QRect before = edit.cursorRect(cursor);
    cursor.setPosition(position + 1);
    const QRect after = edit.cursorRect(cursor);
    return QPoint((before.left() + after.left()) / 2, before.center().y());
}

// Gives -1 when the text is absent.
int PositionOf(const XLoom::TXRichEdit& edit, const QString& text) {
    return int(edit.document()->toPlainText().indexOf(text));
}

AspectLog::AspectLog(XLoom::TXCustomRichEdit* edit) : edit_(edit) {
    edit_->AddObserverForAll(XCore::TXNotifyEvent(this, &AspectLog::Notify));
}

AspectLog::~AspectLog() {
    edit_->RemoveCallback(XCore::TXNotifyEvent(this, &AspectLog::Notify));
}

// Paint aspects are dropped because repaints would add entries unrelated to the text. The length
// is read during the notification, so it tells whether the text had already changed by then.
void AspectLog::Notify(XCore::IXNotification* n) {
    auto* aspect = XCore::AspectOf<XLoom::TXRichEditAspect>(n);
    if (!aspect || XCore::AspectOf<XLoom::TXPaintAspect>(n))
        return;
    Entries << QStringLiteral("%1@%2")
                   .arg(aspect->ClassType().ClassName())
                   .arg(aspect->RichEdit->TextLength());
}

} // namespace rich_edit_testing
