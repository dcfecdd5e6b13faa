#pragma once
// The services of one named style: the Qt style and palette of the widgets that use it, the
// colours the system asks for by index, and the geometry and painting of the caption and
// border of a form that draws its own frame.
#include "host/system_colors.h"

#include <QColor>
#include <QIcon>
#include <QPalette>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>

class QPainter;
class QStyle;
class QWidget;

namespace XLoom {

// The look of a frame that a form paints itself.
struct TXFrameLook {
    int CaptionHeight = 30;
    int BorderWidth = 4; // also the width of the sizing zone
    int ButtonWidth = 40;
    int IconSize = 16;
    QColor CaptionActive, CaptionInactive;
    QColor CaptionTextActive, CaptionTextInactive;
    QColor BorderActive, BorderInactive;
    QColor ButtonHot, ButtonPressed, CloseHot, ClosePressed;
};

enum class TXCaptionButton { None, Minimize, Maximize, Close };

// What a caption shows.
struct TXCaptionState {
    QString Title;
    QIcon Icon;
    bool Active = true;
    bool Maximized = false;
    bool CanMinimize = true;
    bool CanMaximize = true;
    TXCaptionButton Hot = TXCaptionButton::None;
    TXCaptionButton Pressed = TXCaptionButton::None;
};

class TXStyleServices {
public:
    using StyleFactory = std::function<QStyle*()>;

    TXStyleServices(const QString& name, bool systemStyle, StyleFactory factory,
                    const QPalette& palette, const TXFrameLook& look);
    ~TXStyleServices();
    TXStyleServices(const TXStyleServices&) = delete;
    TXStyleServices& operator=(const TXStyleServices&) = delete;

    const QString& Name() const { return name_; }
    // The platform's own look: its widgets and frames are the window system's.
    bool IsSystemStyle() const { return system_; }
    // Skinned widgets paint through these services; the system style leaves them to Qt.
    bool HandlesMessages() const { return !system_; }
    // The style instance that widgets of this style share (owned here).
    QStyle* Style() const;
    // A new instance, for an owner that takes it (the application).
    QStyle* NewStyle() const { return factory_(); }
    const QPalette& Palette() const { return palette_; }
    const TXFrameLook& Frame() const { return look_; }

    // A system colour (negative TColor) resolved in this style's palette; any other colour
    // as it is.
    QColor SystemColor(host::TColor color) const;
    // Gives Widget alone this style and palette.
    void ApplyTo(QWidget* widget) const;

    // Frame geometry inside a window rectangle (window coordinates).
    QRect CaptionRect(const QRect& window) const;
    QRect ClientRect(const QRect& window) const;
    QRect CaptionButtonRect(const QRect& window, TXCaptionButton button,
                            const TXCaptionState& state) const;
    TXCaptionButton CaptionButtonAt(const QRect& window, const QPoint& point,
                                    const TXCaptionState& state) const;
    // Paints the border and the caption (icon, title, buttons) around the client rectangle.
    void DrawFrame(QPainter& painter, const QRect& window, const TXCaptionState& state) const;

private:
    void drawButton(QPainter& painter, const QRect& r, TXCaptionButton button,
                    const TXCaptionState& state) const;

    QString name_;
    bool system_;
    StyleFactory factory_;
    QPalette palette_;
    TXFrameLook look_;
    mutable std::unique_ptr<QStyle> style_;
};

} // namespace XLoom
