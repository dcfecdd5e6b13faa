#pragma once
// The share frame: a small toolbar of four buttons that the main window shows in its
// composer panel; each opens one of the maker's share pages in the browser.
#include "appframe/forms/custom_frame.h"

#include <QPointer>
#include <QToolButton>
#include <QWidget>
#include <span>

class QAction;

namespace XQV {

// One button of the frame: its action's name, caption (also its hint), picture in the share
// boxes ("ShareImages", "ShareHotImages") and the path of the page it opens.
struct TXShareAction {
    const char* Name;
    const char* Caption;
    const char* Picture;
    const char* Path;
};

// The toolbar: buttons side by side from the left, each showing its action's picture (the
// hot picture under the mouse) and its hint; no ground of its own, so the panel around it
// shows through. Where the bar is narrower or lower than its buttons, they become narrower
// (never narrower than their pictures) and lower, so that they never overlap.
class TXShareToolBar : public QWidget, public XLoom::TXControlProps {
public:
    explicit TXShareToolBar(QWidget* parent = nullptr);
    // A button of ButtonSize with pictures of PictureSize for Action, after the others.
    QToolButton* AddButton(QAction* action, QSize buttonSize, QSize pictureSize);
    const QList<QToolButton*>& Buttons() const { return buttons_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitButtons();

    QList<QToolButton*> buttons_;
    QSize buttonSize_;
    QSize pictureSize_;
};

class TXKVTShareFrm : public XLoom::TXCustomFrame {
    X_OBJECT(TXKVTShareFrm, XLoom::TXCustomFrame)
public:
    static std::span<const TXShareAction> ShareActions();

    TXShareToolBar* ToolBar1() const { return toolBar_; }
    // The action and the button of ShareActions()[Index].
    QAction* Action(int index) const { return actions_.value(index); }
    QToolButton* Button(int index) const;

protected:
    explicit TXKVTShareFrm(host::Component* owner = nullptr, QWidget* parent = nullptr)
        : XLoom::TXCustomFrame(owner, parent) {}
    // 451 x 37 across the top, 1 pixel of padding above the buttons (2, scaled, on a screen
    // that is not at 96 dots per inch).
    void InitializeFrame() override;
    // Put into a lower panel (the main window's row), the frame is no higher than the panel.
    bool event(QEvent* event) override;

private:
    QPointer<TXShareToolBar> toolBar_;
    QList<QAction*> actions_;
};

// The address of the maker's page at Path, on the program's web site.
QString ShareAddress(const QString& path);
// Opens Address in the browser when it is an https address; False (nothing opened) for
// anything else.
bool OpenShareLink(const QString& address);

} // namespace XQV
