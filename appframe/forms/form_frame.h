#pragma once
// The frame of a skinned form. A form whose skin is a style of our own is frameless and
// gets its caption (icon, title, minimize, maximize and close) and border painted through
// that style; dragging the caption moves it and dragging the border sizes it through the
// window system. A form whose skin is the system style keeps the window manager's frame.
#include "appframe/styles/style_services.h"
#include "appframe/window/hit_codes.h"

#include <QMargins>
#include <QObject>
#include <QPointer>

class QWidget;

namespace XLoom {

class TXFormFrame : public QObject {
public:
    // Watches Form (which becomes the frame's parent) and takes its style from the
    // form's skin.
    explicit TXFormFrame(QWidget* form);
    ~TXFormFrame() override;

    QWidget* Form() const { return form_; }
    // True while the frame is painted by us (the form is frameless).
    bool IsPainted() const { return painted_; }
    // The form's contents margins without those of the painted frame.
    QMargins OwnMargins() const;
    TXStyleServices* Services() const;
    // The part of the form under Point (form coordinates).
    TXHitCode HitTest(const QPoint& point) const;
    // What the caption shows now.
    TXCaptionState CaptionState() const;
    // The form's own icon, else the skin's 16-pixel application picture.
    QIcon CaptionIcon() const;
    // Takes the frame the form's style asks for (called when the skin changes).
    void Update();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paint();
    // A frameless window can miss where the window manager put it, when the manager moves
    // the frame it wraps the window in without telling (a race while the window maps). Qt
    // then maps the controls to the screen from the wrong place and popups open away from
    // their control; the form's own place is given to the window again.
    void keepPlace();
    bool mousePress(const QPoint& pos);
    bool mouseRelease(const QPoint& pos);
    void mouseMove(const QPoint& pos);
    void perform(TXCaptionButton button);
    bool resizable() const;
    void setHot(TXCaptionButton button);

    QPointer<QWidget> form_;
    bool painted_ = false;
    QMargins ownMargins_;
    TXCaptionButton hot_ = TXCaptionButton::None;
    TXCaptionButton pressed_ = TXCaptionButton::None;
    bool edgeCursor_ = false;
};

// The edges a sizing hit code stands for (none for any other code).
Qt::Edges HitEdges(TXHitCode code);

// The frame that watches Form, nullptr when it has none.
TXFormFrame* FormFrameOf(const QWidget* form);
// The picture "Application16" of the skin's application images as an icon; an empty icon
// when the skin has none.
QIcon SkinApplicationIcon();

} // namespace XLoom
