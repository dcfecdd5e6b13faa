#pragma once
// The installer's labels: the program's painted label, coloured by the label skin data it
// finds by name in its form's skin (disabled, hot while the mouse is over it, off otherwise;
// without skin data a disabled label is drawn embossed), shortened by an ellipsis or grown
// in height only; and the program's label with a shadow, which the installer uses as it is.
#include "setup/controls/skin_colors.h"

#include "appframe/controls/labels.h"
#include "host/watched.h"

namespace XInstall {

using XLoom::TXNotifyEventHandler;

class TXCustomLabel : public XLoom::TXCustomLabel {
    X_OBJECT(TXCustomLabel, XLoom::TXCustomLabel)
public:
    static void DescribeProperties(host::PropertyList& list);

    // "XLabel" unless set; a new name looks the skin data up at once.
    const QString& SkinDataName() const { return skinDataName_; }
    void SetSkinDataName(const QString& value);
    TXLabelSkinData* SkinData() const { return skinData_; }
    void SetSkinData(TXLabelSkinData* value);
    // The skin data of SkinDataName in the skin of the label's form (none: the plain look).
    void LookUpSkinData();

    bool MouseInside() const { return mouseInside_; }
    TXNotifyEventHandler OnMouseEnter;
    TXNotifyEventHandler OnMouseLeave;

protected:
    explicit TXCustomLabel(host::Component* owner = nullptr, QWidget* parent = nullptr);
    void AfterConstruction() override;
    QColor TextColor() const override;
    void DoDrawText(QPainter& painter, const QRect& bounds) override;
    bool event(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QColor resolved(host::TColor color) const;

    QString skinDataName_ = QStringLiteral("XLabel");
    // Forgotten when the skin data goes; the label then shows the plain look.
    host::Watched<TXLabelSkinData> skinData_{[this] { update(); }};
    bool mouseInside_ = false;
};

enum TXTextMinimizeType { miNone, miPathEllipsis, miEndEllipsis, miHeight };

class TXLabel : public TXCustomLabel {
    X_OBJECT(TXLabel, TXCustomLabel)
public:
    static void DescribeProperties(host::PropertyList& list);

    // How a text too long for the label is shown: shortened in the middle of a path or at
    // its end, or (miHeight) the label's height follows the text while its width stays.
    TXTextMinimizeType MinimizeType() const { return minimizeType_; }
    void SetMinimizeType(TXTextMinimizeType value);

protected:
    using TXCustomLabel::TXCustomLabel;

private:
    TXTextMinimizeType minimizeType_ = miNone;
};

// The settings the installer's forms give their labels: one line in its designed box; a
// text that wraps and takes the height it needs; a path shortened in its middle.
TXLabel* OneLine(TXLabel* label);
TXLabel* Wrapping(TXLabel* label);
TXLabel* PathLine(TXLabel* label);

using XLoom::TXEffectLabel;

} // namespace XInstall
