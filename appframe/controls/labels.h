#pragma once
// The framework's labels: a painted label with the skin of its own, ellipsis and vertical
// auto-size (TXCustomLabel, published as TXLabel), the link label that opens an address or
// raises an action, and the label with a shadow. Texts are plain: "<b>" and "&" show as they
// stand unless ShowAccelChar asks for mnemonics.
#include "appframe/controls/graphic_control.h"
#include "appframe/controls/label_text.h"
#include "appframe/window/form_metrics.h"
#include "host/system_colors.h"

namespace XLoom {

enum TXTextLayout { tlTop, tlCenter, tlBottom };

class TXCustomLabel : public TXGraphicControl {
    X_OBJECT(TXCustomLabel, TXGraphicControl)
public:
    static void DescribeProperties(host::PropertyList& list);
    ~TXCustomLabel() override;

    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& value);
    // Left, right or centre (Qt::AlignLeft, AlignRight, AlignHCenter).
    Qt::Alignment Alignment() const { return alignment_; }
    void SetAlignment(Qt::Alignment value);
    TXTextLayout Layout() const { return layout_; }
    void SetLayout(TXTextLayout value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);
    // Off: "&" shows as it stands. On: "&x" underlines x and "&&" shows one "&".
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool value);
    TXEllipsis Ellipsis() const { return ellipsis_; }
    void SetEllipsis(TXEllipsis value);
    // Only the height follows the text; left, top and width stay.
    bool VerticalAutoSize() const { return verticalAutoSize_; }
    void SetVerticalAutoSize(bool value);
    // The colour of the text; invalid: the window text colour of the label's palette.
    QColor FontColor() const;
    void SetFontColor(const QColor& value);

    // Sizes the label to its text (when AutoSize or VerticalAutoSize is on).
    void AdjustBounds();
    QSize AutoSizeExtent() const override;
    // Runs OnClick; a click of the left button inside the label calls it.
    virtual void Click();
    TXNotifyEventHandler OnClick;

protected:
    explicit TXCustomLabel(host::Component* owner = nullptr, QWidget* parent = nullptr);

    // The Qt text flags of the caption (alignment, layout, word wrap, tabs, mnemonics).
    int TextFlags() const;
    // The text drawn into Bounds: a blank for an empty caption, shortened by the ellipsis
    // when one is set and AutoSize is off.
    QString TextToDraw(const QFontMetrics& metrics, const QRect& bounds) const;
    // The rectangle the text takes when measured (word wrapped at the present width).
    QRect MeasureText() const;
    // What auto-size adds to the measured text (a shadow).
    virtual QSize ExtraExtent() const { return QSize(0, 0); }
    // Draws the caption into Bounds in Color.
    void DrawCaption(QPainter& painter, const QRect& bounds, const QColor& color) const;
    // Paints the text; descendants add their effects.
    virtual void DoDrawText(QPainter& painter, const QRect& bounds);
    // The colour of the text while the label is enabled.
    virtual QColor TextColor() const;

    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void skinChanged(XCore::IXNotification* notification);
    int ellipsisProp() const { return int(ellipsis_); }
    void setEllipsisProp(int value) { SetEllipsis(TXEllipsis(value)); }

    QString caption_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    TXTextLayout layout_ = tlTop;
    bool wordWrap_ = false;
    bool showAccelChar_ = false;
    TXEllipsis ellipsis_ = xepNone;
    bool verticalAutoSize_ = false;
    QColor fontColor_;
    bool adjusting_ = false;
    bool pressed_ = false;
};

class TXLabel : public TXCustomLabel {
    X_OBJECT(TXLabel, TXCustomLabel)
protected:
    using TXCustomLabel::TXCustomLabel;
};

// What a link label opens for Link: mailto addresses as they stand, text without a scheme
// that holds "@" as a "mailto:" address, http and https addresses as they stand; empty for
// anything else (files, folders, other schemes), which is never opened.
QString LinkLabelTarget(const QString& link);

// The colour of a link in a skin: for a skin of its own, its hot check-box text colour when
// that differs from the normal one and is not a grey, else its highlight colour; for the
// system style the colour of the link font.
QColor PickLinkColor(bool systemStyle, const QColor& hotText, const QColor& normalText,
                     const QColor& highlight, const QColor& linkFont);

class TXLinkLabel : public TXCustomLabel {
    X_OBJECT(TXLinkLabel, TXCustomLabel)
public:
    static void DescribeProperties(host::PropertyList& list);

    int ActionCode() const { return actionCode_; }
    void SetActionCode(int value) { actionCode_ = value; }
    const QString& Link() const { return link_; }
    void SetLink(const QString& value) { link_ = value; }
    // The colour the link is drawn in now.
    QColor LinkColor() const;

    // Opens Link when set (through the system object), else posts an action aspect with
    // ActionCode (when not 0) to the application engine; then OnClick.
    void Click() override;
    void ChangeScale(int m, int d) override;
    // Takes the link font again (after the component is read).
    void Loaded();

protected:
    explicit TXLinkLabel(host::Component* owner = nullptr, QWidget* parent = nullptr);
    QColor TextColor() const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void takeLinkFont();

    int actionCode_ = 0;
    QString link_;
    QColor linkFontColor_;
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
    void DoDrawText(QPainter& painter, const QRect& bounds) override;

private:
    host::TColor shadowColor_ = clBtnShadow;
    int shadowDistance_ = 0;
};

} // namespace XLoom
