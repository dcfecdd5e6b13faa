#pragma once
// The framework's rich text control: a QTextEdit over a document that our RTF reader builds
// and our RTF writer saves. It gives selection and caret access, text and paragraph
// attributes, lines and streams, protected text, an undo limit, clickable links (a press and a
// release on one link), printing and drawing into pictures. It reports changes, clipboard
// operations, painting and context-menu requests to the subscribers of its skin.
//
// Embedded objects are never instantiated: a document's objects and pictures are inert
// placeholders (rich_edit_ole.h keeps the control's object interfaces).
#include "appframe/controls/control_props.h"
#include "appframe/richedit/rich_edit_strings.h"
#include "appframe/richedit/text_attributes.h"
#include "appframe/skin/control_skin.h"
#include "core/base/component.h"
#include "core/messaging/delegated_observable.h"
#include "host/method.h"

#include <QImage>
#include <QPicture>
#include <QPointer>
#include <QTextEdit>
#include <memory>

class QMenu;
class QPagedPaintDevice;
class QPrinter;

namespace XLoom {

class TXRichEditOleCallback;

enum TXRichLangOption : uint8_t {
    rlAutoKeyboard = 1,
    rlAutoFont = 2,
    rlImeCancelComplete = 4,
    rlImeAlwaysSendNotify = 8
};
using TXRichLangOptions = uint8_t;
enum TXScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TXMouseButton { mbLeft, mbRight, mbMiddle };
enum TXSelectionType : uint8_t { stText = 1, stObject = 2, stMultiChar = 4, stMultiObject = 8 };
using TXSelectionTypes = uint8_t;

// The window messages that a protected-text change names.
enum TXEditMessage : int {
    kKeyDownMessage = 0x0100,
    kCharMessage = 0x0102,
    kCutMessage = 0x0300,
    kPasteMessage = 0x0302,
    kClearMessage = 0x0303,
    kReplaceSelMessage = 0x00C2,
};

using TXRichEditProtectChangeEvent =
    host::Method<void(host::Object* sender, int startPos, int endPos, bool& allowChange)>;
using TXRichEditProtectChangeExEvent = host::Method<void(
    host::Object* sender, int message, int startPos, int endPos, bool& allowChange)>;
using TXRichEditResizeEvent = host::Method<void(host::Object* sender, const QRect& rect)>;
using TXRichEditSaveClipboardEvent =
    host::Method<void(host::Object* sender, int numObjects, int numChars, bool& saveClipboard)>;
using TXRichEditNotifyEvent = host::Method<void(host::Object* sender)>;
using TXRichEditFindErrorEvent = host::Method<void(host::Object* sender, const QString& findText)>;
using TXRichEditCloseFindDialogEvent = host::Method<void(host::Object* sender, QObject* dialog)>;
using TXRichEditUrlClickEvent =
    host::Method<void(host::Object* sender, const QString& urlText, TXMouseButton button)>;

class TXCustomRichEdit : public QTextEdit,
                         public XCore::TXComponent,
                         public TXControlProps,
                         public IXSkinnedControl,
                         public XCore::TXDelegatedObservable {
    X_OBJECT(TXCustomRichEdit, XCore::TXComponent)
public:
    ~TXCustomRichEdit() override;

    TXControlSkin* ControlSkin() const override { return skin_; }

    // ---- parts ----
    TXTextAttributes* SelAttributes() const { return selAttributes_.get(); }
    TXTextAttributes* DefAttributes() const { return defAttributes_.get(); }
    TXTextAttributes* WordAttributes() const { return wordAttributes_.get(); }
    TXParaAttributes* Paragraph() const { return paragraph_.get(); }
    TXRichEditStrings* Lines() const { return lines_.get(); }

    // ---- properties ----
    bool AllowInPlace() const { return allowInPlace_; }
    void SetAllowInPlace(bool value) { allowInPlace_ = value; }
    bool AllowObjects() const { return allowObjects_; }
    void SetAllowObjects(bool value) { allowObjects_ = value; }
    // Links written as plain addresses in the text can be clicked too.
    bool AutoURLDetect() const { return autoUrlDetect_; }
    void SetAutoURLDetect(bool value) { autoUrlDetect_ = value; }
    bool AutoVerbMenu() const { return autoVerbMenu_; }
    void SetAutoVerbMenu(bool value) { autoVerbMenu_ = value; }
    // The selection is drawn only while the control has the focus.
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool value);
    // Scroll bars show only when needed; otherwise always.
    bool HideScrollBars() const { return hideScrollBars_; }
    void SetHideScrollBars(bool value);
    TXRichLangOptions LangOptions() const { return langOptions_; }
    void SetLangOptions(TXRichLangOptions value) { langOptions_ = value; }
    bool PlainText() const;
    void SetPlainText(bool value);
    // A strip at the left where the pointer selects whole lines.
    bool SelectionBar() const { return selectionBar_; }
    void SetSelectionBar(bool value);
    TXRichStreamModes StreamMode() const;
    void SetStreamMode(TXRichStreamModes value);
    const QString& Title() const { return title_; }
    void SetTitle(const QString& value);
    int UndoLimit() const { return undoLimit_; }
    void SetUndoLimit(int value);
    bool WordSelection() const { return wordSelection_; }
    void SetWordSelection(bool value) { wordSelection_ = value; }
    TXScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TXScrollStyle value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool value) { setReadOnly(value); }
    // 0: the control's own limit of 0xFFFFFF characters.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int value) { maxLength_ = std::max(0, value); }
    // The most characters the control takes.
    int TextLimit() const { return textLimit_ ? textLimit_ : maxLength_ ? maxLength_ : 0xFFFFFF; }
    void SetTextLimit(int value) { textLimit_ = value; }
    bool Modified() const;
    void SetModified(bool value);
    // The background colour (also the colour DrawToBitmap fills with).
    void SetColor(const QColor& value);
    // Printing margins in device pixels; empty: the whole printable page.
    QRect PageRect;
    // The menu the context request shows; none by default.
    QPointer<QMenu> PopupMenu;

    // ---- events ----
    TXRichEditNotifyEvent OnChange;
    TXRichEditProtectChangeEvent OnProtectChange;
    TXRichEditProtectChangeExEvent OnProtectChangeEx;
    TXRichEditResizeEvent OnResizeRequest;
    TXRichEditSaveClipboardEvent OnSaveClipboard;
    TXRichEditNotifyEvent OnSelectionChange;
    TXRichEditFindErrorEvent OnTextNotFound;
    TXRichEditCloseFindDialogEvent OnCloseFindDialog;
    TXRichEditUrlClickEvent OnURLClick;

    // ---- selection ----
    int SelStart() const;
    void SetSelStart(int value);
    int SelLength() const;
    // Scrolls the caret into view.
    void SetSelLength(int value);
    // Paragraph ends as CR LF; placeholders are left out.
    QString SelText() const;
    // Replaces the selection (undoable when UndoLimit > 1) and selects what was inserted.
    void SetSelText(const QString& value);
    // At most BufSize - 1 characters of the selection; nothing for a size below 1.
    QString GetSelTextBuf(int bufSize) const;
    // X: the column, Y: the line (paragraph).
    QPoint CaretPos() const;
    void SetCaretPos(const QPoint& value);
    QString GetTextRange(int startPos, int endPos) const;
    TXSelectionTypes SelectionType() const;
    // The number of characters, paragraph ends counted as one.
    int TextLength() const;

    // ---- content ----
    // Closes the embedded objects (there are none to run), clears the text, not modified.
    void Clear();
    // Loads RTF (or plain text when it is not RTF); an empty text leaves the control empty.
    virtual void SetRTFText(const QString& text);
    virtual QString GetRTFText();
    // The clipboard operations with their aspects before and after.
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();

    // ---- virtual operations ----
    virtual void RequestSize(const QRect& rect);
    virtual void TextNotFound(const QString& findText);
    virtual void CloseFindDialog(QObject* dialog);
    // Prints the whole text, page by page, on the program's printer.
    virtual void Print(const QString& caption);
    void Print(const QString& caption, QPrinter& printer);

    // ---- what the attributes and lines work through ----
    // The format of text that carries none of its own.
    QTextCharFormat DefaultCharFormat() const { return defaultFormat_; }
    void SetDefaultCharFormat(const QTextCharFormat& format);
    // Reports a change of the content to OnChange and the subscribers (unless held back).
    void Changed();
    void DeliverChanged();
    // Lines hold the change report back while they set the whole text.
    bool HoldChange = false;
    bool HoldSelectionChange = false;
    // Set while Lines replace text: SetSelText then neither selects nor marks undo.
    bool ReplacingLines = false;
    // The selection or edit that touches protected text goes ahead only when the handler
    // allows it (refused without a handler).
    bool ProtectedChangeAllowed(int message, int startPos, int endPos);
    TXRichEditOleCallback* OleCallback() const { return oleCallback_.get(); }

protected:
    explicit TXCustomRichEdit(host::Component* owner = nullptr, QWidget* parent = nullptr);
    XCore::IXObservable* Delegate() const override { return skin_; }

    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;

    void notify(XCore::TXCustomAspect* aspect);

private:
    // The link under a point of the viewport: its range and target.
    struct LinkHit {
        int start = -1;
        int end = -1;
        QString url;
    };
    LinkHit linkAt(const QPoint& viewportPos) const;
    // The range a key press would change; {-1, -1} for keys that change nothing.
    std::pair<int, int> editRangeOf(const QKeyEvent* event) const;
    bool rangeIsProtected(int start, int end) const;
    // What may still be inserted in place of the selection under the text limit.
    QString limited(const QString& text) const;
    void insertRichOrPlain(const QMimeData* source);
    void applyScrollBars();
    void applySelectionColours();
    void trimUndo();

    TXControlSkin* skin_ = nullptr;
    std::unique_ptr<TXTextAttributes> selAttributes_;
    std::unique_ptr<TXTextAttributes> defAttributes_;
    std::unique_ptr<TXTextAttributes> wordAttributes_;
    std::unique_ptr<TXParaAttributes> paragraph_;
    std::unique_ptr<TXRichEditStrings> lines_;
    std::unique_ptr<TXRichEditOleCallback> oleCallback_;
    QTextCharFormat defaultFormat_;
    bool allowInPlace_ = true;
    bool allowObjects_ = true;
    bool autoUrlDetect_ = true;
    bool autoVerbMenu_ = true;
    bool hideSelection_ = true;
    bool hideScrollBars_ = true;
    TXRichLangOptions langOptions_ = rlAutoFont;
    bool selectionBar_ = true;
    QString title_;
    int undoLimit_ = 100;
    bool trimQueued_ = false;
    int stepsSinceTrim_ = 0;
    // What selection change was reported last (anchor, position).
    std::pair<int, int> reportedSelection_{0, 0};
    bool wordSelection_ = true;
    TXScrollStyle scrollBars_ = ssBoth;
    bool wordWrap_ = true;
    int maxLength_ = 0;
    int textLimit_ = 0;
    // The link under the left button since it was pressed.
    int pressedLinkStart_ = -1;
    int pressedLinkEnd_ = -1;
};

class TXRichEdit : public TXCustomRichEdit {
    X_OBJECT(TXRichEdit, TXCustomRichEdit)
public:
    static void DescribeProperties(host::PropertyList& list);

    // Draws the text at Width (the client width when 0 or less) into Bitmap, filled with the
    // control's colour, inside the margins, as many whole lines as fit in Height (the client
    // height when 0 or less). The picture is as high as the lines drawn; a null picture when
    // there is no text. False when the text did not fit whole.
    virtual bool DrawToBitmap(QImage& bitmap, int width, int height, int leftMargin, int topMargin,
                              int rightMargin, int bottomMargin);
    // The same into a picture with no background; Height returns the height used (0 when
    // nothing was drawn).
    virtual bool DrawToMetafile(QPicture& metafile, int width, int& height, int leftMargin,
                                int topMargin, int rightMargin, int bottomMargin);

protected:
    explicit TXRichEdit(host::Component* owner = nullptr, QWidget* parent = nullptr)
        : TXCustomRichEdit(owner, parent) {}

private:
    quint64 langOptionsProp() const { return LangOptions(); }
    void setLangOptionsProp(quint64 v) { SetLangOptions(TXRichLangOptions(v)); }
    quint64 streamModeProp() const { return StreamMode(); }
    void setStreamModeProp(quint64 v) { SetStreamMode(TXRichStreamModes(v)); }
};

// Renders RTF through a hidden rich edit of Width on a white ground (see DrawToBitmap);
// False on any failure and when the text did not fit whole.
bool RenderRichTextToBitmap(QWidget* owner, const QString& rtfText, QImage& bitmap, int width,
                            int height, int leftMargin, int topMargin, int rightMargin,
                            int bottomMargin);

} // namespace XLoom
