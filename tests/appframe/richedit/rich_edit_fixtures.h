#pragma once
// What the rich edit tests share: a shown control in a window, RTF documents written for the
// tests, where a character sits on the screen, and a recorder of the control's aspects.
#include "appframe/richedit/rich_edit.h"
#include "host/owned.h"
#include "tests/appframe/ui_harness.h"

#include <QStringList>

namespace rich_edit_testing {

using EditPtr = host::Owned<XLoom::TXRichEdit>;

// A rich edit of Size in a shown window, holding Rtf when given.
EditPtr MakeEdit(QWidget* window, const QByteArray& rtf = QByteArray(), QSize size = {400, 200});

// A document of plain paragraphs in one font, without spacing.
QByteArray ParagraphsRtf(int count, const QString& prefix = QStringLiteral("Line"));
QByteArray ReadSourceFile(const QString& relativePath);

// The middle of the character at Position, in the control's viewport.
QPoint CharacterPoint(const XLoom::TXRichEdit& edit, int position);

// The position of the first occurrence of Text in the control.
int PositionOf(const XLoom::TXRichEdit& edit, const QString& text);

// Records the class names of the aspects a control reports, with the text length at each.
class AspectLog {
public:
    explicit AspectLog(XLoom::TXCustomRichEdit* edit);
    ~AspectLog();
    AspectLog(const AspectLog&) = delete;
    AspectLog& operator=(const AspectLog&) = delete;
    QStringList Entries;

private:
    void Notify(XCore::IXNotification* n);
    XLoom::TXCustomRichEdit* edit_;
};

} // namespace rich_edit_testing
