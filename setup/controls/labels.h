#pragma once
// The installer's labels: the program's painted label, coloured by the label skin data it
// finds by name in its form's skin (disabled, hot while the mouse is over it, off otherwise;
// without skin data a disabled label is drawn embossed), shortened by an ellipsis or grown
// in height only; and the label with a shadow.
#include "setup/controls/skin_colors.h"

#include "appframe/controls/labels.h"

namespace XInstall {

using XLoom::TXNotifyEventHandler;

class TXCustomLabel : public XLoom::TXCustomLabel {
    X_OBJECT(TXCustomLabel, XLoom::TXCustomLabel)
public:
    static void DescribeProperties(host::PropertyList& list);
    ~TXCustomLabel() override;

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
    void Notification(host::Component* component, host::Operation operation) override;
    QColor TextColor() const override;
    void DoDrawText(QPainter& painter, const QRect& bounds) override;
    bool event(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QColor resolved(host::TColor color) const;

    QString skinDataName_ = QStringLiteral("XLabel");
    TXLabelSkinData* skinData_ = nullptr;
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

class TXEffectLabel : public TXLabel {
    X_OBJECT(TXEffectLabel, TXLabel)
public:
    static void DescribeProperties(host::PropertyList& list);

    host::TColor ShadowColor() const { return shadowColor_; }
    void SetShadowColor(host::TColor value);
    // Pixels right and down; 0 draws no shadow.
    int ShadowDistance() const { return shadowDistance_; }
    void SetShadowDistance(int value);

protected:
    using TXLabel::TXLabel;
    QSize ExtraExtent() const override;
    // Enabled with a distance: the text in the shadow colour, moved by the distance, then in
    // the font colour.
    void DoDrawText(QPainter& painter, const QRect& bounds) override;

private:
    host::TColor shadowColor_ = XLoom::clBtnShadow;
    int shadowDistance_ = 0;
};

} // namespace XInstall
