#pragma once
// The bevelled panel that may let its parent show through and enters a form's window region
// in one of three ways, and the group panel: a panel under a title bar with a check box and
// a roll button, which rolls up to its title bar and out again.
#include "appframe/controls/borders.h"
#include "appframe/controls/panels.h"
#include "appframe/window/event_path.h"

#include <QPointer>
#include <functional>

class QToolButton;

namespace XLoom {

class TXCheckBox;

// Called with the panel as sender.
using TXPanelEvent = std::function<void(host::Object*)>;

enum TXControlRgnType { rgnControls, rgnRect, rgnAlphaRect };

// Shapes of the bevel: the panel's own bevels, or a double line along one edge.
enum TXBevelShape {
    bsBox = 0,
    bsFrame = 1,
    bsTopLine = 2,
    bsBottomLine = 3,
    bsLeftLine = 4,
    bsRightLine = 5,
    bsSpacer = 6
};

class TXSkinPanel : public TXPanel {
    X_OBJECT(TXSkinPanel, TXPanel)
public:
    static void DescribeProperties(host::PropertyList& list);
    ~TXSkinPanel() override;

    TXControlRgnType RgnType() const { return rgnType_; }
    void SetRgnType(TXControlRgnType value) { rgnType_ = value; }
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);
    TXBevelCut BevelStyle() const { return bevelStyle_; }
    void SetBevelStyle(TXBevelCut value);
    TXBevelShape BevelShape() const { return bevelShape_; }
    void SetBevelShape(TXBevelShape value);
    // Insets of the caption's rectangle (owned).
    TXBorders* TitleBorder() const { return titleBorder_; }

    // The first (darker for a lowered bevel) and the second colour of the bevel lines.
    QColor FirstLineColor() const;
    QColor SecondLineColor() const;

protected:
    explicit TXSkinPanel(host::Component* owner = nullptr, QWidget* parent = nullptr);
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    int rgnTypeProp() const { return rgnType_; }
    void setRgnTypeProp(int v) { SetRgnType(TXControlRgnType(v)); }
    int bevelShapeProp() const { return bevelShape_; }
    void setBevelShapeProp(int v) { SetBevelShape(TXBevelShape(v)); }

    TXControlRgnType rgnType_ = rgnControls;
    bool transparent_ = false;
    TXBevelCut bevelStyle_ = bvLowered;
    TXBevelShape bevelShape_ = bsBox;
    TXBorders* titleBorder_ = nullptr;
};

class TXCustomGroupPanel;

// The title bar of a group panel; a click selects the panel, a double click rolls it.
class TXCustomGroupToolPanel : public TXSkinPanel {
    X_OBJECT(TXCustomGroupToolPanel, TXSkinPanel)
public:
    TXCustomGroupPanel* GroupPanel() const;

    virtual void ToggleRollUp();
    virtual void CheckBoxClicked() {}
    virtual void Select();
    virtual void SetCheckState(bool) {}
    virtual void SetCheckBoxVisible(bool) {}
    virtual void ShowRollUpState(bool) {}
    virtual void SetColors(const QColor& color, const QColor& fontColor);

protected:
    explicit TXCustomGroupToolPanel(host::Component* owner = nullptr, QWidget* parent = nullptr);
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// The title bar with a check box at the left and the roll button at the right.
class TXGroupToolPanel : public TXCustomGroupToolPanel {
    X_OBJECT(TXGroupToolPanel, TXCustomGroupToolPanel)
public:
    TXCheckBox* CheckBox() const { return checkBox_; }
    QToolButton* RollButton() const { return rollButton_; }
    // Whether the roll button shows the rolled-up glyph.
    bool ShowsRolledUp() const { return showsRolledUp_; }

    void CheckBoxClicked() override;
    void SetCheckState(bool value) override;
    void SetCheckBoxVisible(bool value) override;
    void ShowRollUpState(bool rolledUp) override;

protected:
    explicit TXGroupToolPanel(host::Component* owner = nullptr, QWidget* parent = nullptr);
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeParts();

    TXCheckBox* checkBox_ = nullptr;
    QToolButton* rollButton_ = nullptr;
    bool showsRolledUp_ = false;
};

// The roll button's glyphs, 15 x 15: an arrow up (rolled out) and down (rolled up).
QPixmap RollGlyph(bool rolledUp, const QColor& color);

class TXCustomGroupPanel : public TXCustomPanel {
    X_OBJECT(TXCustomGroupPanel, TXCustomPanel)
public:
    static void DescribeProperties(host::PropertyList& list);
    ~TXCustomGroupPanel() override;

    TXCustomGroupToolPanel* TitleBar() const { return toolPanel_; }
    int FullHeight() const { return fullHeight_; }
    void SetFullHeight(int value);
    void SetFullHeightBelowTitle(int contentHeight);
    bool RollUpState() const { return rolledUp_; }
    void SetRollUpState(bool value);
    bool Checked() const { return checked_; }
    void SetChecked(bool value);
    bool ShowCheckBox() const { return showCheckBox_; }
    void SetShowCheckBox(bool value);
    bool Selected() const { return selected_; }
    void SetSelected(bool value);

    TXPanelEvent OnSelect, OnDeselect, OnCheckChanged, OnRollUpChanged;

protected:
    // ToolPanel is the title bar the concrete class made; the group panel owns it.
    TXCustomGroupPanel(host::Component* owner, QWidget* parent,
                       TXCustomGroupToolPanel* (*makeTitleBar)(TXCustomGroupPanel*));
    void resizeEvent(QResizeEvent* event) override;

private:
    void fire(const TXPanelEvent& handler) { Fire(handler, this); }

    TXCustomGroupToolPanel* toolPanel_ = nullptr;
    int fullHeight_ = 0;
    bool rolledUp_ = false;
    bool checked_ = false;
    bool showCheckBox_ = false;
    bool selected_ = false;
    bool rolling_ = false;
};

class TXGroupPanel : public TXCustomGroupPanel {
    X_OBJECT(TXGroupPanel, TXCustomGroupPanel)
public:
    TXGroupToolPanel* ToolPanel() const { return static_cast<TXGroupToolPanel*>(TitleBar()); }

protected:
    explicit TXGroupPanel(host::Component* owner = nullptr, QWidget* parent = nullptr);
};

// Opaque, without bevels, under an opaque title bar.
class TXIGroupPanel : public TXGroupPanel {
    X_OBJECT(TXIGroupPanel, TXGroupPanel)
protected:
    explicit TXIGroupPanel(host::Component* owner = nullptr, QWidget* parent = nullptr);
};

// As TXIGroupPanel, with no title bar to see (its height is 0).
class TXISingleGroupPanel : public TXIGroupPanel {
    X_OBJECT(TXISingleGroupPanel, TXIGroupPanel)
protected:
    explicit TXISingleGroupPanel(host::Component* owner = nullptr, QWidget* parent = nullptr);
};

} // namespace XLoom
