/*
 * Builds a rich text control on QTextEdit, adding protected text, a text limit, an undo limit,
 * link clicks, RTF on the clipboard and drawing to images. Keys, input methods, pastes and drops
 * are first checked against protection, and typing and pasting also against the limit, before the
 * document changes. The document's signals then lead to the control's events and to aspects sent
 * through the skin to its observers; two hold flags silence the change and selection events during
 * internal edits. Loading and saving go through lines_, and drawing works on a laid out copy of
 * the document.
 */
#include "appframe/richedit/rich_edit.h"

#include "appframe/richedit/rich_edit_notices.h"
#include "appframe/richedit/rich_edit_ole.h"
#include "appframe/richedit/rich_text_links.h"
#include "appframe/richedit/rich_text_pages.h"
#include "appframe/window/event_path.h"
#include "host/owned.h"
#include "host/property_info.h"
#include "host/rtf/rich_text_format.h"
#include "host/rtf/rtf_reader.h"
#include "host/rtf/rtf_writer.h"
#include "host/stream.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QTextBlock>
#include <cmath>

namespace XLoom {

X_DEFINE_CLASS(TXCustomRichEdit)
X_DEFINE_CLASS_PROPS(TXRichEdit)

namespace {

// The width of the strip at the left that the selection bar keeps free.
constexpr int kSelectionBarWidth = 8;
constexpr int kDefaultWidth = 185;
constexpr int kDefaultHeight = 89;

// A QTextDocument stores an inline object, such as a picture, as one such character, so an object
// counts as one position in the text.
bool IsObjectCharacter(QChar c) {
    return c == QChar::ObjectReplacementCharacter;
}

} // namespace

// The helper objects are made before the signals are connected and the settings applied, since
// those reach them: a font change goes to DefAttributes(), and the last step uses oleCallback_.
TXCustomRichEdit::TXCustomRichEdit(host::Component* owner, QWidget* parent)
    : QTextEdit(parent), XCore::TXComponent(owner), TXControlProps(this) {
    skin_ = XCore::Construct<TXControlSkin>(static_cast<QWidget*>(this));
    selAttributes_ = std::make_unique<TXTextAttributes>(this, atSelected);
    defAttributes_ = std::make_unique<TXTextAttributes>(this, atDefaultText);
    wordAttributes_ = std::make_unique<TXTextAttributes>(this, atWord);
    paragraph_ = std::make_unique<TXParaAttributes>(this);
    lines_ = std::make_unique<TXRichEditStrings>(this);
    oleCallback_ = std::make_unique<TXRichEditOleCallback>(this);

    resize(kDefaultWidth, kDefaultHeight);
    setFocusPolicy(Qt::StrongFocus);
    // Tab types a tab here instead of moving the focus, and editRangeOf counts it as typing.
    setTabChangesFocus(false);
    // The margin of the selection bar shows the text's ground, not the window's.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    // Without tracking, moves arrive just while a button is held, and mouseMoveEvent could not
    // show the hand over a link.
    viewport()->setMouseTracking(true);
    document()->setUndoRedoEnabled(true);

    connect(this, &QTextEdit::textChanged, this, [this] { Changed(); });
    const auto selectionMoved = [this] {
        const QTextCursor cursor = textCursor();
        const std::pair<int, int> now{cursor.anchor(), cursor.position()};
        // One move of the cursor can raise both signals connected below, so the pair of anchor and
        // position is compared and reported once. The exchange stands before the hold flag on
        // purpose: a move made while held is still recorded, and is not reported late by the next
        // signal.
        if (std::exchange(reportedSelection_, now) == now || HoldSelectionChange)
            return;
        Fire(OnSelectionChange, this);
    };
    connect(this, &QTextEdit::cursorPositionChanged, this, selectionMoved);
    connect(this, &QTextEdit::selectionChanged, this, selectionMoved);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this](const QSizeF& size) {
                // The height asked for is the text's, rounded up, and the frame above and below:
                // 100.2 with a frame of 1 gives 101 + 2 = 103.
                RequestSize(QRect(0, 0, width(), int(std::ceil(size.height())) + 2 * frameWidth()));
            });
    connect(document(), &QTextDocument::undoCommandAdded, this, [this] {
        ++stepsSinceTrim_;
        // With a limit of 100, the 101st step queues a trim, and steps added before it runs queue
        // no second one. The count may therefore pass the limit for a short while.
        if (stepsSinceTrim_ > undoLimit_ && !trimQueued_) {
            // The document is still inside its edit here; the trim runs right after it.
            trimQueued_ = true;
            QMetaObject::invokeMethod(
                this, [this] { trimUndo(); }, Qt::QueuedConnection);
        }
    });

    DefAttributes()->Assign(font());
    // The fields already hold their starting values; these calls carry them over to the widget,
    // which begins with Qt's own settings.
    applyScrollBars();
    applySelectionColours();
    SetSelectionBar(selectionBar_);
    oleCallback_->SetHostNames();
}

TXCustomRichEdit::~TXCustomRichEdit() {
    // The document goes with the text edit after this class's parts: nothing may call back.
    document()->documentLayout()->disconnect(this);
    document()->disconnect(this);
    disconnect(this, nullptr, this, nullptr);
    oleCallback_->CloseObjects();
    // The member is null before the skin is freed, so a notification sent meanwhile finds no skin
    // and is dropped by notify.
    if (skin_)
        std::exchange(skin_, nullptr)->Free();
}

// Takes over the aspect: callers pass a new one and must not touch it afterwards. Without a skin
// there is nobody to tell, and it is deleted here.
void TXCustomRichEdit::notify(XCore::TXCustomAspect* aspect) {
    if (skin_)
        skin_->NotifyObservers(XCore::CreateNotification(aspect));
    else
        delete aspect;
}

// ---- properties ----

void TXCustomRichEdit::SetHideSelection(bool value) {
    hideSelection_ = value;
    applySelectionColours();
}

// Changes just the inactive colours, those drawn while the window is not active. Hidden, the
// selection has a transparent ground and ordinary text; shown, it borrows the active colours. The
// selection itself stays in either case.
void TXCustomRichEdit::applySelectionColours() {
    QPalette own = palette();
    const QPalette active = own;
    if (hideSelection_) {
        own.setBrush(QPalette::Inactive, QPalette::Highlight, QBrush(Qt::transparent));
        own.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     active.color(QPalette::Inactive, QPalette::Text));
    } else {
        own.setBrush(QPalette::Inactive, QPalette::Highlight,
                     active.brush(QPalette::Active, QPalette::Highlight));
        own.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     active.color(QPalette::Active, QPalette::HighlightedText));
    }
    setPalette(own);
}

void TXCustomRichEdit::SetHideScrollBars(bool value) {
    hideScrollBars_ = value;
    applyScrollBars();
}

void TXCustomRichEdit::SetScrollBars(TXScrollStyle value) {
    scrollBars_ = value;
    applyScrollBars();
}

void TXCustomRichEdit::SetWordWrap(bool value) {
    wordWrap_ = value;
    applyScrollBars();
}

// Works out wrapping and both bars afresh from four fields, so the setters may be called in
// whatever order. A wanted bar is shown as needed or permanently, depending on hideScrollBars_.
// Wrapped text has no use for a horizontal bar: ssBoth with word wrap gives the vertical one
// alone.
void TXCustomRichEdit::applyScrollBars() {
    const auto policy = [this](bool wanted) {
        if (!wanted)
            return Qt::ScrollBarAlwaysOff;
        return hideScrollBars_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn;
    };
    setLineWrapMode(wordWrap_ ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    setVerticalScrollBarPolicy(policy(scrollBars_ == ssVertical || scrollBars_ == ssBoth));
    setHorizontalScrollBarPolicy(
        policy((scrollBars_ == ssHorizontal || scrollBars_ == ssBoth) && !wordWrap_));
}

bool TXCustomRichEdit::PlainText() const {
    return lines_->PlainText();
}

void TXCustomRichEdit::SetPlainText(bool value) {
    lines_->SetPlainText(value);
}

void TXCustomRichEdit::SetSelectionBar(bool value) {
    selectionBar_ = value;
    // The strip is a margin outside the viewport, so text, scrolling and mouse positions in the
    // viewport need no correction for it.
    setViewportMargins(value ? kSelectionBarWidth : 0, 0, 0, 0);
}

TXRichStreamModes TXCustomRichEdit::StreamMode() const {
    return lines_->StreamModes();
}

void TXCustomRichEdit::SetStreamMode(TXRichStreamModes value) {
    lines_->SetStreamModes(value);
}

void TXCustomRichEdit::SetTitle(const QString& value) {
    title_ = value;
    oleCallback_->SetHostNames();
}

// A limit of 0 or less turns undo off, and Qt then drops the steps it kept. Otherwise the count is
// taken anew from the document, and the surplus goes at once: 40 steps under a new limit of 10
// leave 10.
void TXCustomRichEdit::SetUndoLimit(int value) {
    undoLimit_ = std::max(0, value);
    document()->setUndoRedoEnabled(undoLimit_ > 0);
    stepsSinceTrim_ = document()->availableUndoSteps();
    trimUndo();
}

void TXCustomRichEdit::trimUndo() {
    // Cleared before the early return, or a trim that found nothing to do would keep later ones
    // from being queued.
    trimQueued_ = false;
    QTextDocument* text = document();
    if (undoLimit_ <= 0 || stepsSinceTrim_ <= undoLimit_)
        return;
    // Qt keeps every step: the newest ones are undone, the older ones dropped, and the newest
    // redone, so that no more than the limit stay.
    const bool wasModified = text->isModified();
    const QTextCursor kept = textCursor();
    // Undoing and redoing raise the document's signals although the text ends as it began, so both
    // kinds of event are held. The former flags are kept and put back at the end, so a hold set by
    // a caller stays in force.
    const bool held = std::exchange(HoldChange, true);
    const bool heldSelection = std::exchange(HoldSelectionChange, true);
    int undone = 0;
    // With a limit of 3 and steps 1 to 5, steps 5, 4 and 3 are undone here. Clearing the undo
    // stack drops 1 and 2, and the redo loop brings 3, 4 and 5 back as the steps that can be
    // undone.
    while (undone < undoLimit_ && text->isUndoAvailable()) {
        text->undo();
        ++undone;
    }
    text->clearUndoRedoStacks(QTextDocument::UndoStack);
    for (int i = 0; i < undone; ++i)
        text->redo();
    stepsSinceTrim_ = undone;
    QTextCursor restored(text);
    restored.setPosition(std::min(kept.anchor(), TextLength()));
    restored.setPosition(std::min(kept.position(), TextLength()), QTextCursor::KeepAnchor);
    setTextCursor(restored);
    // The undo and redo above can alter the modified flag, so the value from before is restored.
    text->setModified(wasModified);
    HoldSelectionChange = heldSelection;
    HoldChange = held;
}

bool TXCustomRichEdit::Modified() const {
    return document()->isModified();
}

void TXCustomRichEdit::SetModified(bool value) {
    document()->setModified(value);
}

void TXCustomRichEdit::SetColor(const QColor& value) {
    TXControlProps::SetColor(value);
    QPalette own = palette();
    // The text's ground is painted from the Base role, so the colour has to be in the palette as
    // well as in the control's property.
    own.setColor(QPalette::Base, value);
    setPalette(own);
    applySelectionColours();
}

// Family, size, weight and colour are taken over when the format has them. Italic, underline and
// strikeout are set every time, so a format that doesn't mention them turns them off.
void TXCustomRichEdit::SetDefaultCharFormat(const QTextCharFormat& format) {
    defaultFormat_ = format;
    QFont base = document()->defaultFont();
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty())
        base.setFamilies(families);
    if (format.fontPointSize() > 0)
        base.setPointSizeF(format.fontPointSize());
    if (format.hasProperty(QTextFormat::FontWeight))
        base.setWeight(QFont::Weight(format.fontWeight()));
    base.setItalic(format.fontItalic());
    base.setUnderline(format.fontUnderline());
    base.setStrikeOut(format.fontStrikeOut());
    document()->setDefaultFont(base);
    // Text of automatic colour takes the window text colour.
    QPalette own = palette();
    // A format without a foreground brush sets Text back to WindowText, which removes the colour
    // an earlier default format gave.
    const bool own_colour = format.hasProperty(QTextFormat::ForegroundBrush) &&
                            format.foreground().style() != Qt::NoBrush;
    own.setColor(QPalette::Text,
                 own_colour ? format.foreground().color() : own.color(QPalette::WindowText));
    setPalette(own);
}

// ---- change reports ----

void TXCustomRichEdit::Changed() {
    // Holds back the event and the observers' aspect together.
    if (HoldChange)
        return;
    Fire(OnChange, this);
    DeliverChanged();
}

// Tells the skin's observers of a change without firing OnChange.
void TXCustomRichEdit::DeliverChanged() {
    notify(new TXRichEditChangedAspect(this));
}

void TXCustomRichEdit::RequestSize(const QRect& rect) {
    Fire(OnResizeRequest, this, rect);
}

void TXCustomRichEdit::TextNotFound(const QString& findText) {
    Fire(OnTextNotFound, this, findText);
}

void TXCustomRichEdit::CloseFindDialog(QObject* dialog) {
    Fire(OnCloseFindDialog, this, dialog);
}

// ---- selection ----

int TXCustomRichEdit::TextLength() const {
    // A QTextDocument ends in a paragraph separator that characterCount includes: "ab" counts 3
    // and has length 2, and an empty document gives 0.
    return document()->characterCount() - 1;
}

int TXCustomRichEdit::SelStart() const {
    return textCursor().selectionStart();
}

// Moves the anchor along with the caret, so the selection collapses. To select a range, set the
// start first and the length after it.
void TXCustomRichEdit::SetSelStart(int value) {
    QTextCursor cursor = textCursor();
    cursor.setPosition(std::clamp(value, 0, TextLength()));
    setTextCursor(cursor);
}

int TXCustomRichEdit::SelLength() const {
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

// Selects from the present start, with the caret at the far end. In a text of 8 characters, start
// 5 and length 100 select 5 to 8. A negative length reaches back: start 5 and -2 select 3 to 5,
// with the caret at 3.
void TXCustomRichEdit::SetSelLength(int value) {
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    cursor.setPosition(start);
    cursor.setPosition(std::clamp(start + value, 0, TextLength()), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
}

QString TXCustomRichEdit::SelText() const {
    const QTextCursor cursor = textCursor();
    return host::PlainTextOf(*document(), cursor.selectionStart(), cursor.selectionEnd());
}

void TXCustomRichEdit::SetSelText(const QString& value) {
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    // With a limit of 0 or 1 the replacement is made with undo turned off, which also drops the
    // steps kept so far. While ReplacingLines is set, the undo state is left alone.
    const bool undoable = ReplacingLines || undoLimit_ > 1;
    if (!undoable)
        document()->setUndoRedoEnabled(false);
    const QString clean =
        host::DocumentSafeText(host::DecodePlainText(value.toUtf8(), host::TextEncoding::Utf8));
    cursor.insertText(clean);
    if (!undoable)
        document()->setUndoRedoEnabled(undoLimit_ > 0);
    // During a replacement of lines the control's selection and scroll position are not set here.
    if (ReplacingLines)
        return;
    cursor.setPosition(start);
    // Measured on the cleaned text, which is what went into the document and may differ in length
    // from the value passed in.
    cursor.setPosition(start + int(clean.size()), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
}

// One place of the buffer is held back, as a C string needs for its terminator: a size of 10 gives
// up to 9 characters, and 1 gives none.
QString TXCustomRichEdit::GetSelTextBuf(int bufSize) const {
    if (bufSize < 1)
        return QString();
    return SelText().left(bufSize - 1);
}

// Here x is the position within the paragraph and y the paragraph's number; the lines made by
// wrapping are not counted.
QPoint TXCustomRichEdit::CaretPos() const {
    const QTextCursor cursor = textCursor();
    return QPoint(cursor.positionInBlock(), cursor.blockNumber());
}

void TXCustomRichEdit::SetCaretPos(const QPoint& value) {
    const QTextBlock block = document()->findBlockByNumber(value.y());
    if (!block.isValid())
        return;
    QTextCursor cursor = textCursor();
    // A block's length includes its separator, so "abc" has length 4 and the last place for the
    // caret is 3. Larger values of x stop there instead of running into the next paragraph.
    cursor.setPosition(block.position() + std::clamp(value.x(), 0, block.length() - 1));
    setTextCursor(cursor);
}

QString TXCustomRichEdit::GetTextRange(int startPos, int endPos) const {
    // A negative end stands for the end of the text.
    if (endPos < 0)
        endPos = TextLength();
    return host::PlainTextOf(*document(), startPos, endPos);
}

// Three letters and one object give stText, stMultiChar and stObject. Two objects alone give just
// stMultiObject, because stObject means exactly one. Paragraph separators count as characters, and
// an empty selection gives 0.
TXSelectionTypes TXCustomRichEdit::SelectionType() const {
    const QTextCursor cursor = textCursor();
    int objects = 0;
    int characters = 0;
    for (int pos = cursor.selectionStart(); pos < cursor.selectionEnd(); ++pos) {
        if (IsObjectCharacter(document()->characterAt(pos)))
            ++objects;
        else
            ++characters;
    }
    TXSelectionTypes types = 0;
    if (characters > 0)
        types |= stText;
    if (characters > 1)
        types |= stMultiChar;
    if (objects == 1)
        types |= stObject;
    if (objects > 1)
        types |= stMultiObject;
    return types;
}

// ---- content ----

void TXCustomRichEdit::Clear() {
    // The objects are closed while the text that holds them is still there.
    oleCallback_->CloseObjects();
    document()->clear();
    document()->setModified(false);
}

// Replaces the whole content by way of a memory stream, on the same path as loading from a stream.
// An empty text just clears the control.
void TXCustomRichEdit::SetRTFText(const QString& text) {
    Clear();
    if (text.isEmpty())
        return;
    // RTF is 7-bit text: its characters go as ANSI bytes. Anything else travels as UTF-8 with
    // its mark, so that the plain-text reading keeps every character.
    const QByteArray bytes = host::LooksLikeRtf(text.toLatin1())
                                 ? host::EncodePlainText(text, host::TextEncoding::Ansi, false)
                                 : host::EncodePlainText(text, host::TextEncoding::Utf8, true);
    host::Owned<host::MemoryStream> stream(host::Construct<host::MemoryStream>(bytes));
    lines_->LoadFromStream(stream.get());
}

QString TXCustomRichEdit::GetRTFText() {
    host::Owned<host::MemoryStream> stream(host::Construct<host::MemoryStream>());
    lines_->SaveToStream(stream.get());
    QByteArray bytes = stream->Data();
    // Zero bytes at the end of the stream would otherwise become characters of the returned
    // string.
    while (bytes.endsWith('\0'))
        bytes.chop(1);
    return PlainText() ? host::DecodePlainText(bytes, host::TextEncoding::Ansi)
                       : QString::fromLatin1(bytes);
}

// ---- protected text and edits ----

bool TXCustomRichEdit::rangeIsProtected(int start, int end) const {
    // A cursor's character format is that of the character before it, so the character at pos is
    // asked for from pos + 1. Positions outside the text count as unprotected.
    const auto isProtected = [this](int pos) {
        if (pos < 0 || pos >= TextLength())
            return false;
        QTextCursor cursor(document());
        cursor.setPosition(pos + 1);
        return cursor.charFormat().boolProperty(host::kRichProtectedProperty);
    };
    // Both neighbours must be protected. With characters 5 to 8 protected, inserting at 6, 7 or 8
    // is an edit of protected text, while 5 and 9 are its edges and stay free.
    if (start == end) // an insertion inside protected text
        return isProtected(start - 1) && isProtected(start);
    // Looks at runs of one format instead of single characters. A run that merely touches the
    // range does not count: one from 4 to 8 is outside a range starting at 8.
    for (QTextBlock block = document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() < end && fragment.position() + fragment.length() > start &&
                fragment.charFormat().boolProperty(host::kRichProtectedProperty))
                return true;
        }
    }
    return false;
}

// A range without protected text is allowed without asking. Otherwise a handler has to set allow,
// so with no handler the change is refused. OnProtectChangeEx takes the place of OnProtectChange
// when both are set.
bool TXCustomRichEdit::ProtectedChangeAllowed(int message, int startPos, int endPos) {
    if (!rangeIsProtected(startPos, endPos))
        return true;
    bool allow = false;
    if (OnProtectChangeEx)
        Fire(OnProtectChangeEx, this, message, startPos, endPos, allow);
    else
        Fire(OnProtectChange, this, startPos, endPos, allow);
    return allow;
}

// Foretells which characters a key would change, so that protection can be checked before
// QTextEdit acts. With the caret at 5, Backspace gives 4 to 5, Delete 5 to 6 and a letter the
// empty range 5 to 5. A pair of -1 means the key is not taken as an edit, as for Backspace at the
// start of the text.
std::pair<int, int> TXCustomRichEdit::editRangeOf(const QKeyEvent* event) const {
    if (isReadOnly())
        return {-1, -1};
    const QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    const bool selected = start != end;
    if (event->matches(QKeySequence::DeleteStartOfWord) || event->key() == Qt::Key_Backspace) {
        if (selected)
            return {start, end};
        return start > 0 ? std::pair{start - 1, start} : std::pair{-1, -1};
    }
    if (event->matches(QKeySequence::DeleteEndOfWord) || event->matches(QKeySequence::Delete) ||
        event->key() == Qt::Key_Delete) {
        if (selected)
            return {start, end};
        return end < TextLength() ? std::pair{end, end + 1} : std::pair{-1, -1};
    }
    const QString text = event->text();
    const bool typing = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                        (!text.isEmpty() && (text.at(0).isPrint() || text.at(0) == u'\t') &&
                         !(event->modifiers() & Qt::ControlModifier));
    return typing ? std::pair{start, end} : std::pair{-1, -1};
}

// The selection counts as room, since the new text replaces it: with a limit of 100, a length of
// 98 and 5 characters selected, 100 - 93 = 7 characters fit.
QString TXCustomRichEdit::limited(const QString& text) const {
    const QTextCursor cursor = textCursor();
    const int room =
        TextLimit() - (TextLength() - (cursor.selectionEnd() - cursor.selectionStart()));
    return text.left(std::max(0, room));
}

// The clipboard keys go to this class's own methods, which notify the observers and make their own
// checks. Other editing keys pass protection first and the limit second. A refused key is accepted
// as an event, so it doesn't travel on to the parent widget.
void TXCustomRichEdit::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        CopyToClipboard();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        CutToClipboard();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        PasteFromClipboard();
        event->accept();
        return;
    }
    const auto [start, end] = editRangeOf(event);
    if (start >= 0) {
        const bool typing = start == end || !event->text().isEmpty();
        // A key that carries text is reported as kCharMessage, one without as kKeyDownMessage.
        const int message = typing && !event->text().isEmpty() ? kCharMessage : kKeyDownMessage;
        if (!ProtectedChangeAllowed(message, start, end)) {
            event->accept();
            return;
        }
        const bool inserts = !event->text().isEmpty() && event->key() != Qt::Key_Backspace &&
                             event->key() != Qt::Key_Delete;
        // One space serves as a probe: it comes back empty when the text is full and no selection
        // makes room.
        if (inserts && limited(QStringLiteral(" ")).isEmpty()) {
            event->accept();
            return;
        }
    }
    QTextEdit::keyPressEvent(event);
}

void TXCustomRichEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QTextCursor cursor = textCursor();
    // Text still being composed passes freely; the check comes when the input method commits it.
    if (!event->commitString().isEmpty() && !isReadOnly() &&
        !ProtectedChangeAllowed(kCharMessage, cursor.selectionStart(), cursor.selectionEnd())) {
        event->accept();
        return;
    }
    QTextEdit::inputMethodEvent(event);
}

void TXCustomRichEdit::CopyToClipboard() {
    notify(new TXBeforeClipboardCopyAspect(this));
    copy();
    notify(new TXAfterClipboardCopyAspect(this));
}

// A read-only control copies instead of cutting. A cut refused for protected text leaves the
// clipboard as it was. The observers get both aspects in either case.
void TXCustomRichEdit::CutToClipboard() {
    notify(new TXBeforeClipboardCutAspect(this));
    const QTextCursor cursor = textCursor();
    if (isReadOnly())
        copy();
    else if (ProtectedChangeAllowed(kCutMessage, cursor.selectionStart(), cursor.selectionEnd()))
        cut();
    notify(new TXAfterClipboardCutAspect(this));
}

void TXCustomRichEdit::PasteFromClipboard() {
    notify(new TXBeforeClipboardPasteAspect(this));
    // This ends in insertFromMimeData, where read-only and protected text are checked, so the
    // closing aspect does not mean that something was inserted.
    paste();
    notify(new TXAfterClipboardPasteAspect(this));
}

QMimeData* TXCustomRichEdit::createMimeDataFromSelection() const {
    QMimeData* data = QTextEdit::createMimeDataFromSelection();
    const QTextCursor cursor = textCursor();
    // RTF is added beside the formats QTextEdit supplies, so other programs can take the
    // formatting; a plain text control offers none.
    if (data && !PlainText())
        data->setData(QString::fromLatin1(kRichTextFormatMime),
                      host::WriteRtf(*document(), cursor.selectionStart(), cursor.selectionEnd()));
    return data;
}

// Pasted and dropped data both arrive here, which is why the checks are made here and not in
// PasteFromClipboard.
void TXCustomRichEdit::insertFromMimeData(const QMimeData* source) {
    if (isReadOnly() || !source)
        return;
    const QTextCursor cursor = textCursor();
    if (!ProtectedChangeAllowed(kPasteMessage, cursor.selectionStart(), cursor.selectionEnd()))
        return;
    insertRichOrPlain(source);
}

void TXCustomRichEdit::insertRichOrPlain(const QMimeData* source) {
    // Rich text only through our RTF reader; HTML from outside is never read.
    const QString rtfMime = QString::fromLatin1(kRichTextFormatMime);
    if (!PlainText() && source->hasFormat(rtfMime)) {
        QTextCursor cursor = textCursor();
        // The reader works with a copy of the cursor, and the control's own is set after success.
        // When reading fails, the plain text of the same data is tried below.
        if (host::ReadRtf(source->data(rtfMime), cursor).ok()) {
            if (TextLength() > TextLimit()) { // too much for the control: the paste is undone
                document()->undo();
            } else {
                setTextCursor(cursor);
            }
            return;
        }
    }
    if (!source->hasText())
        return;
    // Cut to the room left after cleaning, because the limit applies to the characters that are
    // really inserted.
    const QString text = limited(host::DocumentSafeText(
        host::DecodePlainText(source->text().toUtf8(), host::TextEncoding::Utf8)));
    QTextCursor cursor = textCursor();
    cursor.insertText(text);
    setTextCursor(cursor);
}

// ---- pointer ----

TXCustomRichEdit::LinkHit TXCustomRichEdit::linkAt(const QPoint& viewportPos) const {
    // The layout works in document coordinates, so the scroll offsets are added: y 10 in a view
    // scrolled down by 200 is 210 in the document.
    const QPointF point(viewportPos.x() + horizontalScrollBar()->value(),
                        viewportPos.y() + verticalScrollBar()->value());
    // An exact hit names the character under the point, not the nearest caret position.
    const int position = document()->documentLayout()->hitTest(point, Qt::ExactHit);
    if (position < 0 || position >= TextLength())
        return {};
    // A link stored in the text comes before an address recognised from its characters, so its own
    // target is used even if the visible text looks like another one.
    const host::RichLink link = host::RichLinkAt(*document(), position);
    if (link.valid())
        return {link.start, link.end, link.href};
    if (!autoUrlDetect_)
        return {};
    const QTextBlock block = document()->findBlock(position);
    const TXDetectedUrl detected = DetectUrlAt(block.text(), position - block.position());
    if (detected.Start < 0)
        return {};
    // The detector counts from the start of the paragraph: a match from 5 to 20 in a paragraph
    // beginning at 40 becomes 45 to 60.
    return {block.position() + detected.Start, block.position() + detected.End, detected.Url};
}

void TXCustomRichEdit::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const LinkHit hit = linkAt(event->position().toPoint());
        // Remembers the link's range for the release; a press beside links overwrites the range of
        // an earlier one.
        pressedLinkStart_ = hit.start;
        pressedLinkEnd_ = hit.end;
    }
    QTextEdit::mousePressEvent(event);
}

void TXCustomRichEdit::mouseReleaseEvent(QMouseEvent* event) {
    QTextEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // The stored range is taken and reset in one step, so one press gives at most one click. The
    // event needs the release on the same link, so dragging off it, or to another link, fires
    // nothing.
    const int start = std::exchange(pressedLinkStart_, -1);
    const int end = std::exchange(pressedLinkEnd_, -1);
    if (start < 0)
        return;
    const LinkHit hit = linkAt(event->position().toPoint());
    if (hit.start == start && hit.end == end)
        Fire(OnURLClick, this, hit.url, mbLeft);
}

void TXCustomRichEdit::mouseMoveEvent(QMouseEvent* event) {
    QTextEdit::mouseMoveEvent(event);
    // While a button is held, as in dragging a selection, the pointer's shape is left alone.
    if (event->buttons() == Qt::NoButton)
        viewport()->setCursor(linkAt(event->position().toPoint()).start >= 0
                                  ? Qt::PointingHandCursor
                                  : Qt::IBeamCursor);
}

// QTextEdit's standard menu does not appear, since its handler is not called. The observers are
// told first, then the menu of the OLE callback opens if there is one.
void TXCustomRichEdit::contextMenuEvent(QContextMenuEvent* event) {
    notify(new TXContextPopUpAspect(this, event->pos()));
    if (QMenu* menu = oleCallback_->GetPopupMenu())
        menu->popup(event->globalPos());
    event->accept();
}

void TXCustomRichEdit::paintEvent(QPaintEvent* event) {
    QTextEdit::paintEvent(event);
    // Sent after the text has been painted.
    notify(new TXPaintAspect(this));
}

void TXCustomRichEdit::changeEvent(QEvent* event) {
    QTextEdit::changeEvent(event);
    // A new widget font becomes the default text's font too.
    if (event->type() == QEvent::FontChange)
        DefAttributes()->Assign(font());
}

// ---- printing and drawing ----

void TXCustomRichEdit::Print(const QString& caption) {
    QPrinter printer(QPrinter::HighResolution);
    Print(caption, printer);
}

void TXCustomRichEdit::Print(const QString& caption, QPrinter& printer) {
    printer.setDocName(caption);
    PrintRichText(*document(), printer, PageRect, palette());
}

namespace {

// The two fields are independent: an empty text fits with height 0, a text of which no line fits
// has false and 0, and a text cut off after some lines has false and the height used.
struct Drawn {
    bool fits = true;
    int height = 0; // 0: nothing drawn
};

// Lays the text out at Width less the margins and draws the whole lines that fit in Height
// less the margins with Paint, which gets the copy and the bottom of the last line.
template <typename Paint>
Drawn DrawFitting(const QTextDocument& document, int width, int height, int left, int top,
                  int right, int bottom, Paint paint) {
    // Works on a copy, so the layout of the document being edited stays as it is. A width of 400
    // with side margins of 10 lays the text out at 380.
    const std::unique_ptr<QTextDocument> copy = LayoutCopy(document, width - left - right);
    const int length = copy->characterCount() - 1;
    if (length == 0)
        return {};
    const TXFittedLines fitted = FitLines(*copy, 0, height - top - bottom);
    if (!fitted.Any) // text that does not fit at all is not drawn, and said so
        return {false, 0};
    // Counts the top margin but not the bottom one: a margin of 5 and text ending at 80.3 use 5 +
    // 81 = 86.
    const int used = top + int(std::ceil(fitted.Bottom));
    paint(*copy, fitted.Bottom, used);
    return {fitted.Whole, used};
}

} // namespace

bool TXRichEdit::DrawToBitmap(QImage& bitmap, int width, int height, int leftMargin, int topMargin,
                              int rightMargin, int bottomMargin) {
    if (width <= 0)
        width = viewport()->width();
    if (height <= 0)
        height = viewport()->height();
    // Emptied first, so the caller gets a null image when no line is drawn. That happens with true
    // for an empty text and with false for one that doesn't fit.
    bitmap = QImage();
    const QColor ground = palette().color(QPalette::Base);
    const QPalette colours = palette();
    const Drawn drawn =
        DrawFitting(*document(), width, height, leftMargin, topMargin, rightMargin, bottomMargin,
                    [&](const QTextDocument& copy, qreal textBottom, int used) {
                        // The image is as high as the part used, not as the height passed in,
                        // which is just an upper bound. A new QImage has undefined pixels, so it
                        // is filled before the text is drawn.
                        bitmap = QImage(width, used, QImage::Format_RGB32);
                        bitmap.fill(ground);
                        QPainter painter(&bitmap);
                        painter.translate(leftMargin, topMargin);
                        DrawTextStretch(painter, copy, 0, textBottom, colours);
                    });
    return drawn.fits;
}

// The height goes in as the limit and comes back as the height used, 0 if nothing was drawn.
bool TXRichEdit::DrawToMetafile(QPicture& metafile, int width, int& height, int leftMargin,
                                int topMargin, int rightMargin, int bottomMargin) {
    if (width <= 0)
        width = viewport()->width();
    if (height <= 0)
        height = viewport()->height();
    metafile = QPicture();
    const QPalette colours = palette();
    const Drawn drawn =
        DrawFitting(*document(), width, height, leftMargin, topMargin, rightMargin, bottomMargin,
                    [&](const QTextDocument& copy, qreal textBottom, int used) {
                        QPainter painter(&metafile);
                        painter.translate(leftMargin, topMargin);
                        DrawTextStretch(painter, copy, 0, textBottom, colours);
                        // The painter records into the picture until it is ended, so the rectangle
                        // is set afterwards. It covers the full width and the top margin, not just
                        // the drawn text.
                        painter.end();
                        metafile.setBoundingRect(QRect(0, 0, width, used));
                    });
    height = drawn.height;
    return drawn.fits;
}

// Loads the text into a hidden temporary control and draws from that. A failure of whatever kind
// gives false with a null image; false with an image means that the text was cut off.
bool RenderRichTextToBitmap(QWidget* owner, const QString& rtfText, QImage& bitmap, int width,
                            int height, int leftMargin, int topMargin, int rightMargin,
                            int bottomMargin) {
    try {
        host::Owned<TXRichEdit> edit(host::Construct<TXRichEdit>(nullptr, owner));
        edit->hide();
        edit->setFrameStyle(QFrame::NoFrame);
        // The height of 600 counts when the caller passes a height of 0 or less, because
        // DrawToBitmap then takes the viewport's.
        edit->resize(width, 600);
        // White ground with the text in black, whatever the skin around.
        QPalette colours = edit->palette();
        // WindowText is set along with Text because SetDefaultCharFormat takes the colour of
        // automatic text from it.
        colours.setColor(QPalette::WindowText, Qt::black);
        colours.setColor(QPalette::Text, Qt::black);
        edit->setPalette(colours);
        edit->SetColor(Qt::white);
        edit->SetRTFText(rtfText);
        return edit->DrawToBitmap(bitmap, width, height, leftMargin, topMargin, rightMargin,
                                  bottomMargin);
    } catch (...) {
        bitmap = QImage();
        return false;
    }
}

// ---- published properties ----

void TXRichEdit::DescribeProperties(host::PropertyList& list) {
    list.Add("AllowInPlace", &TXRichEdit::AllowInPlace, &TXRichEdit::SetAllowInPlace).defaultValue =
        true;
    list.Add("AllowObjects", &TXRichEdit::AllowObjects, &TXRichEdit::SetAllowObjects).defaultValue =
        true;
    list.Add("AutoURLDetect", &TXRichEdit::AutoURLDetect, &TXRichEdit::SetAutoURLDetect)
        .defaultValue = true;
    list.Add("AutoVerbMenu", &TXRichEdit::AutoVerbMenu, &TXRichEdit::SetAutoVerbMenu).defaultValue =
        true;
    list.Add("HideSelection", &TXRichEdit::HideSelection, &TXRichEdit::SetHideSelection)
        .defaultValue = true;
    // HideScrollBars, ScrollBars and WordWrap may be set in any order, since each of their setters
    // works out the bars again from the stored fields.
    list.Add("HideScrollBars", &TXRichEdit::HideScrollBars, &TXRichEdit::SetHideScrollBars)
        .defaultValue = true;
    list.AddSet("LangOptions", &TXRichEdit::langOptionsProp, &TXRichEdit::setLangOptionsProp,
                {"rlAutoKeyboard", "rlAutoFont", "rlImeCancelComplete", "rlImeAlwaysSendNotify"})
        .defaultValue = quint64(rlAutoFont);
    list.Add("PlainText", &TXRichEdit::PlainText, &TXRichEdit::SetPlainText).defaultValue = false;
    list.Add("SelectionBar", &TXRichEdit::SelectionBar, &TXRichEdit::SetSelectionBar).defaultValue =
        true;
    list.AddSet("StreamMode", &TXRichEdit::streamModeProp, &TXRichEdit::setStreamModeProp,
                {"smSelection", "smPlainRtf", "smNoObjects", "smUnicode"})
        .defaultValue = quint64(0);
    list.Add("Title", &TXRichEdit::Title, &TXRichEdit::SetTitle);
    // Lowering this value drops surplus undo steps at once, and 0 turns undo off.
    list.Add("UndoLimit", &TXRichEdit::UndoLimit, &TXRichEdit::SetUndoLimit).defaultValue = 100;
    list.Add("WordSelection", &TXRichEdit::WordSelection, &TXRichEdit::SetWordSelection)
        .defaultValue = true;
    list.AddEnum("ScrollBars", &TXRichEdit::ScrollBars, &TXRichEdit::SetScrollBars,
                 {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"})
        .defaultValue = qint64(ssBoth);
    list.Add("WordWrap", &TXRichEdit::WordWrap, &TXRichEdit::SetWordWrap).defaultValue = true;
    list.Add("ReadOnly", &TXRichEdit::ReadOnly, &TXRichEdit::SetReadOnly).defaultValue = false;
    list.Add("MaxLength", &TXRichEdit::MaxLength, &TXRichEdit::SetMaxLength).defaultValue = 0;
}

} // namespace XLoom
