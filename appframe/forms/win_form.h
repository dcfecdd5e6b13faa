#pragma once
// The plain form of the older family: hooks that run in a set order (language texts, building
// its controls, before show and hide, resizing), its place in the application's task-bar list,
// events for the system's close, minimize and maximize, a point it is anchored to, and the
// placement on a monitor that its Position asks for. A system close of a form shown by a
// dialog component tells that dialog to close with result 2 (cancel).
#include "appframe/controls/command_frame.h"
#include "appframe/controls/control_props.h"
#include "appframe/forms/form_kinds.h"
#include "appframe/skin/control_skin.h"
#include "core/base/component.h"
#include "host/watched.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QRect>

#include <functional>

class QScreen;

namespace XLoom {

enum TXDefaultMonitor { dmDesktop, dmPrimary, dmMainForm, dmActiveForm };

// Sender, and Handled: true keeps the system from carrying the command out.
using TXSysCommandEvent = std::function<void(QObject* sender, bool& handled)>;

// One monitor: its whole area and the part that windows may use.
struct TXMonitorArea {
    QRect Bounds;
    QRect WorkArea;
};

// What a placement looks at besides the form.
struct TXPlacementFacts {
    QList<TXMonitorArea> Monitors; // the first is the primary one
    int ActiveMonitor = 0;         // of the active form
    int MainFormMonitor = 0;       // of the program's main form
    QRect MainFormBounds;          // empty when there is none
    QRect OwnerBounds;             // the parent form's; empty when there is none
};

// The top-left corner Position and Monitor give a form of Size (frame included) that was
// designed at Designed: the designed place for poDesigned and the default kinds, centred in
// the chosen monitor's work area (never above or left of it) for poScreenCenter, in the whole
// desktop for poDesktopCenter, on the main or owner form for the two form kinds (on the
// screen when there is none).
QPoint PlaceForm(TPosition position, TXDefaultMonitor monitor, QSize size, QPoint designed,
                 const TXPlacementFacts& facts);
// The facts of the running program, for Form.
TXPlacementFacts CurrentPlacementFacts(const QWidget* form);

// Where a dialog puts its form relative to a point, a control or a monitor.
enum TXDialogPosition : uint8_t {
    dpOffscreen = 0x01, // below the desktop
    dpTop = 0x02,       // top edge at the point (with dpControl: above the control)
    dpBottom = 0x04,    // bottom edge at the point
    dpLeft = 0x08,      // left edge at the point (with dpControl: left of the control's left)
    dpRight = 0x10,     // right edge at the point
    dpCenter = 0x20,    // centred in a monitor's work area
    dpControl = 0x40,   // relative to a control, the point being an offset
};
using TXDialogPositions = uint8_t;

// The top-left corner Flags give a form at Form: centred in the work area of the first
// monitor (of the monitor holding Point for dmDesktop); below the desktop; or by the point,
// or by Reference (a control's bounds, empty for none) with the point as an offset, never
// left of or above the desktop.
QPoint PlaceByPositionFlags(TXDialogPositions flags, TXDefaultMonitor monitor, const QRect& form,
                            QPoint point, const QRect& reference, const TXPlacementFacts& facts);

// Where a form of Size at TopLeft goes when anchored to Anchor: an akRight anchor puts its
// right edge on the point, an akBottom anchor its bottom edge. Only a point whose coordinates
// are both non-zero counts.
QPoint AnchoredTopLeft(QPoint topLeft, QSize size, QPoint anchor, TXAnchors anchors);

// Form moved inside Work: a right edge beyond the work area's right goes onto it, then a left
// edge before its left; the same for bottom and top, in that order (so a form larger than the
// work area keeps its left and top edges inside).
QRect FitRectToWorkArea(const QRect& form, const QRect& work);
// Moves the form inside the work area of Monitor (the form's own when nullptr).
void FitToWorkArea(QWidget* form, QScreen* monitor = nullptr);
// Sets ParentFont of every control directly inside GroupBox to Value: False lets them keep
// their own font when the box takes another.
void SetChildrenParentFont(QWidget* groupBox, bool value);

// The width of one caption button, for the least width of a caption.
int CaptionButtonWidth();
// The width a caption needs: its text in the caption font and two caption buttons.
int CaptionMinimumWidth(const QString& caption);

class TXClientArea;
class TXFormFrame;

// The form carries a control skin and the frame of its skin: a skin of our own paints the
// caption and border, the system skin leaves them to the window manager.
class TXWinForm : public QDialog,
                  public XCore::TXComponent,
                  public IXDialogForm,
                  public IXSkinnedControl {
    X_OBJECT(TXWinForm, XCore::TXComponent)
public:
    ~TXWinForm() override;

    TXControlSkin* Skin() const { return skin_; }
    TXControlSkin* ControlSkin() const override { return skin_; }
    // The frame painted by the skin; nullptr while another painter owns the frame.
    TXFormFrame* Frame() const;
    // The one widget the form's controls are built on: it fills the area inside the frame a
    // skin paints (made on first use; see client_area.h).
    TXClientArea* ClientArea();
    // The size inside the frame, and the corner where it starts.
    QSize ClientSize() const { return contentsRect().size(); }
    void SetClientSize(QSize value);

    // The dialog component that shows the form; forgotten when it is freed.
    host::Component* OwnerDialog() const override { return ownerDialog_; }
    void SetOwnerDialog(host::Component* dialog);

    bool ShowTaskBar() const { return showTaskBar_; }
    // On a visible form adds it to the application's task-bar list, otherwise removes it.
    void SetShowTaskBar(bool value);

    QPoint AnchorPoint() const { return anchorPoint_; }
    void SetAnchorPoint(QPoint value) { anchorPoint_ = value; }
    TXAnchors Anchors() const { return anchors_; }
    void SetAnchors(TXAnchors value) { anchors_ = value; }

    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    virtual void SetBorderStyle(TFormBorderStyle value);
    TPosition Position() const { return position_; }
    virtual void SetPosition(TPosition value) { position_ = value; }
    TXDefaultMonitor DefaultMonitor() const { return defaultMonitor_; }
    virtual void SetDefaultMonitor(TXDefaultMonitor value) { defaultMonitor_ = value; }
    bool StayOnTop() const;
    void SetStayOnTop(bool value);

    // Value when the owner accepts it, else Value1, Value2 ...
    void SetName(const QString& value);

    TXSysCommandEvent OnSysClose;
    TXSysCommandEvent OnSysMinimize;
    TXSysCommandEvent OnSysMaximize;

    // Shows and hides run the hooks and keep the task-bar list.
    void setVisible(bool visible) override;
    // A cancelled form ends with result 2.
    void reject() override;

protected:
    explicit TXWinForm(host::Component* owner = nullptr, QWidget* parent = nullptr);
    void AfterConstruction() override;
    void BeforeDestruction() override;
    // The form takes nothing itself: options assign themselves to it.
    bool AssignFrom(host::Persistent* /*source*/) override { return false; }

    virtual void InitializeLg() {}
    virtual void InitializeForm() {}
    virtual void FinalizeForm() {}
    virtual void BeforeShow() {}
    virtual void BeforeHide() {}
    virtual void DoResize() {}
    // Just before the form shows: its place by Position, then by the anchor point.
    virtual void PlaceOnShow();
    // Gives the frame to the skin (On) or takes it away for a painter of the form's own.
    void SetSkinFrame(bool on);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void languageChanged() { InitializeLg(); }
    void finish();
    void addToTaskBar();
    void removeFromTaskBar();
    // The system's command through Event; true when it was handled.
    bool sysCommand(const TXSysCommandEvent& event);

    TXControlSkin* skin_ = nullptr;
    QPointer<TXFormFrame> frame_;
    host::Watched<host::Component> ownerDialog_;
    bool showTaskBar_ = true;
    QPoint anchorPoint_;
    TXAnchors anchors_ = akLeft | akTop;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TPosition position_ = poDesigned;
    TXDefaultMonitor defaultMonitor_ = dmActiveForm;
    bool finished_ = false;
    bool revertingState_ = false;
    bool fixedOnShow_ = false;
};

// The shadow form: a borderless black window at half opacity that never takes the focus and
// never shows in the task bar.
class TXAlphaForm : public TXWinForm {
    X_OBJECT(TXAlphaForm, TXWinForm)
public:
    std::function<void(QObject*)> OnMouseLeave;

protected:
    using TXWinForm::TXWinForm;
    void InitializeForm() override;
    void leaveEvent(QEvent* event) override;
};

} // namespace XLoom
