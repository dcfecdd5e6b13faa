#include "appframe/styles/project_style.h"

#include "appframe/styles/marquee_hook.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolButton>

namespace XLoom {

namespace {

// The ring that marks the control with the keyboard: wide enough to be seen at a glance
// on every kind of control, drawn inside the rectangle it is given.
constexpr qreal kFocusRingWidth = 2;
constexpr qreal kFocusRingRadius = 3;

void DrawFocusRing(QPainter* painter, const QRect& rect, qreal width = kFocusRingWidth) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(ProjectFocusColor(), width));
    painter->setBrush(Qt::NoBrush);
    const qreal inset = width / 2;
    painter->drawRoundedRect(QRectF(rect).adjusted(inset, inset, -inset, -inset), kFocusRingRadius,
                             kFocusRingRadius);
    painter->restore();
}

// The one-pixel frame of a list or an edit field, in the ring's colour.
void DrawFocusFrame(QPainter* painter, const QRect& rect) {
    painter->save();
    painter->setPen(ProjectFocusColor());
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

bool HasFocus(const QStyleOption* option) {
    return (option->state & QStyle::State_HasFocus) && (option->state & QStyle::State_Enabled);
}

// Buttons carry the ring along their own edge: the style's inner focus frame would cross
// their pictures.
bool RingsItsEdge(const QWidget* widget) {
    return qobject_cast<const QPushButton*>(widget) || qobject_cast<const QToolButton*>(widget);
}

// Fusion's controls in our palette; group frames are one quiet rounded line; the control
// with the keyboard carries the accent ring.
class TXProjectStyle : public QProxyStyle {
public:
    TXProjectStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    QPalette standardPalette() const override { return ProjectStylePalette(); }

    // Every progress bar runs its marquee in our steps.
    void polish(QWidget* widget) override {
        QProxyStyle::polish(widget);
        if (auto* bar = qobject_cast<QProgressBar*>(widget))
            TXMarqueeHook::Attach(bar);
    }
    void unpolish(QWidget* widget) override {
        if (auto* bar = qobject_cast<QProgressBar*>(widget))
            TXMarqueeHook::Detach(bar);
        QProxyStyle::unpolish(widget);
    }
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_FrameGroupBox) {
            // Qt's group box: below the title, where Fusion puts its own frame. Any other
            // widget (the framework's group boxes) asks for the frame where its rectangle is.
            const auto* box = qobject_cast<const QGroupBox*>(widget);
            int top = 0;
            if (box) {
                const bool titled = box->isCheckable() || !box->title().isEmpty();
                top = (titled ? std::max(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget),
                                         option->fontMetrics.height())
                              : 0) +
                      3;
            }
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(option->palette.color(QPalette::Mid));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(
                QRectF(option->rect.adjusted(0, top, 0, 0)).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
            painter->restore();
            return;
        }
        if (element == PE_PanelButtonCommand && (option->state & State_MouseOver) &&
            (option->state & State_Enabled) && !(option->state & State_Sunken)) {
            // Fusion barely marks a button under the mouse: ours lights up.
            if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
                QStyleOptionButton hot(*button);
                hot.palette.setColor(QPalette::Button,
                                     button->palette.button().color().lighter(109));
                QProxyStyle::drawPrimitive(element, &hot, painter, widget);
                return;
            }
        }
        if (element == PE_FrameFocusRect) {
            // Whenever a control with the keyboard asks for it, not only after a key moved
            // the keyboard there. A row of a list is marked by a thin line, which leaves its
            // check box and text clear inside the list's accent frame.
            if (qobject_cast<const QAbstractItemView*>(widget))
                DrawFocusRing(painter, option->rect, 1);
            else if (!RingsItsEdge(widget))
                DrawFocusRing(painter, option->rect);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        // A list or an edit field with the keyboard: its frame in the accent colour.
        if ((element == PE_Frame || element == PE_FrameLineEdit) && HasFocus(option) &&
            (qobject_cast<const QAbstractScrollArea*>(widget) ||
             qobject_cast<const QLineEdit*>(widget)))
            DrawFocusFrame(painter, option->rect);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element == CE_PushButtonBevel && HasFocus(option))
            DrawFocusRing(painter, option->rect);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if ((control == CC_ToolButton || control == CC_ComboBox) && HasFocus(option))
            DrawFocusRing(painter, option->rect);
    }
};

} // namespace

QString ProjectStyleName() {
    return QStringLiteral("Smokey Quartz Kamri");
}

QColor ProjectFocusColor() {
    return QColor(0x2D, 0x6A, 0x96);
}

QPalette ProjectStylePalette() {
    QPalette p;
    const auto set = [&p](QPalette::ColorRole role, QColor active, QColor disabled = QColor()) {
        p.setColor(QPalette::Active, role, active);
        p.setColor(QPalette::Inactive, role, active);
        p.setColor(QPalette::Disabled, role, disabled.isValid() ? disabled : active);
    };
    const QColor text(0x2E, 0x2A, 0x27), greyText(0xA3, 0x9B, 0x93);
    set(QPalette::Window, QColor(0xED, 0xEB, 0xE8));
    set(QPalette::WindowText, text, greyText);
    set(QPalette::Base, QColor(0xFB, 0xFA, 0xF9), QColor(0xF1, 0xEF, 0xEC));
    set(QPalette::AlternateBase, QColor(0xF3, 0xF1, 0xEE));
    set(QPalette::Button, QColor(0xE3, 0xDF, 0xDA));
    set(QPalette::ButtonText, text, greyText);
    set(QPalette::Text, text, greyText);
    set(QPalette::BrightText, Qt::white);
    set(QPalette::Light, Qt::white);
    set(QPalette::Midlight, QColor(0xF2, 0xF0, 0xED));
    set(QPalette::Mid, QColor(0xB9, 0xB2, 0xAA));
    set(QPalette::Dark, QColor(0x8C, 0x84, 0x7C));
    set(QPalette::Shadow, QColor(0x5A, 0x53, 0x4D));
    set(QPalette::Highlight, QColor(0x6E, 0x5F, 0x54), QColor(0xB9, 0xB2, 0xAA));
    p.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0x85, 0x78, 0x6D));
    set(QPalette::HighlightedText, Qt::white);
    set(QPalette::Link, QColor(0x2D, 0x6A, 0x96));
    set(QPalette::LinkVisited, QColor(0x6A, 0x4E, 0x8C));
    set(QPalette::ToolTipBase, QColor(0xFF, 0xFB, 0xE8));
    set(QPalette::ToolTipText, text);
    set(QPalette::PlaceholderText, QColor(0x8C, 0x84, 0x7C));
    return p;
}

TXFrameLook ProjectFrameLook() {
    TXFrameLook look;
    look.CaptionHeight = 30;
    look.BorderWidth = 4;
    look.ButtonWidth = 42;
    look.CaptionActive = QColor(0x4E, 0x46, 0x40);
    look.CaptionInactive = QColor(0x8F, 0x87, 0x81);
    look.CaptionTextActive = QColor(0xF5, 0xF2, 0xEE);
    look.CaptionTextInactive = QColor(0xE6, 0xE1, 0xDC);
    look.BorderActive = QColor(0x3A, 0x33, 0x2E);
    look.BorderInactive = QColor(0x7A, 0x72, 0x6C);
    look.ButtonHot = QColor(0x64, 0x5B, 0x54);
    look.ButtonPressed = QColor(0x3F, 0x38, 0x33);
    look.CloseHot = QColor(0xC0, 0x39, 0x2B);
    look.ClosePressed = QColor(0x96, 0x2D, 0x22);
    return look;
}

std::vector<std::unique_ptr<TXStyleServices>> MakeProjectStyles() {
    std::vector<std::unique_ptr<TXStyleServices>> styles;
    styles.push_back(std::make_unique<TXStyleServices>(
        ProjectStyleName(), false, [] { return new TXProjectStyle; }, ProjectStylePalette(),
        ProjectFrameLook()));
    return styles;
}

} // namespace XLoom
