#pragma once
// A scrolling column of item panels under collapsible group panels: each item panel shows
// one data item, may be selected (alone, or with others when MultiSelect), reports hits of
// the mouse, and asks to be hidden, which frees it once the event loop has turned so that a
// panel never goes inside its own click. Groups arrange their panels in one or more columns
// below their title.
#include "appframe/controls/panels.h"
#include "appframe/controls/skin_panels.h"
#include "appframe/window/control_maker.h"
#include "core/components/gear_box.h"
#include "host/application.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <memory>

namespace XLoom {

class TXICustomPanels;
class TXICustomPanelsBox;
class TXIPanelList;

// Sender: the panel; Hit: what the panel's hit test found there; X, Y: the point.
using TXMouseHitEvent = host::Method<void(host::Object* sender, int hit, int x, int y)>;
// Sender: the panels; Item: the data item of the panel that goes.
using TXItemHideEvent = host::Method<void(host::Object* sender, host::Object* item)>;

// The message that frees a panel which asked to be hidden.
constexpr uint32_t WM_HIDEPANEL = 0x8073;

class TXIPanel : public TXSkinPanel {
    X_OBJECT(TXIPanel, TXSkinPanel)
public:
    TXIPanelList* List() const { return list_; }
    host::Object* Data() const { return data_; }
    bool Selected() const { return selected_; }
    void SetSelected(bool value);

    // Builds the panel from its data item.
    virtual void InitItem() {}
    // Lays the panel's parts out at its present width.
    virtual void Rearrange() {}
    // What lies at (X, Y) for a mouse move, a left and a right button release; 0: nothing.
    virtual int MouseMoveHit(int /*x*/, int /*y*/) { return 0; }
    virtual int LeftButtonUpHit(int /*x*/, int /*y*/) { return 0; }
    virtual int RightButtonUpHit(int /*x*/, int /*y*/) { return 0; }
    // Tells the panels' OnItemDataChanged.
    virtual void DataChanged();
    // The colour for the selection: the panels' selected or normal colour, or the normal
    // colour with the style's selection drawn over it when Themed.
    virtual void UpdateColor();
    // Takes the width the panels give it and lays itself out.
    virtual void Resize() {}
    // Asks to be freed after the event loop has turned (the panels' OnItemHide first).
    void HidePanel();

protected:
    explicit TXIPanel(host::Component* owner = nullptr, QWidget* parent = nullptr);
    TXICustomPanels* Panels() const;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    friend class TXIPanelList;
    void bind(TXIPanelList* list, host::Object* data);

    TXIPanelList* list_ = nullptr;
    host::Object* data_ = nullptr;
    bool selected_ = false;
};

// Makes an item panel or a group panel of the panels' class, named Name.
using TXIPanelClass = TXIPanel* (*)(host::Component* owner, QWidget* parent, const QString& name);
using TXIGroupPanelClass = TXCustomGroupPanel* (*)(host::Component* owner, QWidget* parent,
                                                   const QString& name);
template <typename T>
TXIPanel* MakeItemPanel(host::Component* owner, QWidget* parent, const QString& name) {
    return MakeControl<T>(owner, parent, name);
}
template <typename T>
TXCustomGroupPanel* MakeGroupPanel(host::Component* owner, QWidget* parent, const QString& name) {
    return MakeControl<T>(owner, parent, name);
}

// The panels of one group, owned by its group panel.
class TXIPanelList {
public:
    TXIPanelList(TXICustomPanels* panels, TXCustomGroupPanel* groupPanel);
    ~TXIPanelList();
    TXIPanelList(const TXIPanelList&) = delete;
    TXIPanelList& operator=(const TXIPanelList&) = delete;

    TXICustomPanels* Panels() const { return panels_; }
    TXCustomGroupPanel* GroupPanel() const { return groupPanel_; }
    int Count() const { return items_.Count(); }
    TXIPanel* Items(int index) const { return items_.GetItem(index); }
    int IndexOf(const TXIPanel* panel) const { return items_.IndexOf(panel); }
    int SelectedIndex() const { return selectedIndex_; }

    // A panel of the panels' item class for Data, built, coloured and placed last.
    TXIPanel* AddItem(host::Object* data);
    // Places the panels from From on, and sizes the group panel to hold them.
    void Arrange(int from = 0);
    // Selects Panel (deselecting the others unless MultiSelect); nullptr deselects all.
    void Select(TXIPanel* panel);
    void DeselectAll();
    // Frees Panel and places the ones after it.
    void FreePanel(TXIPanel* panel);

private:
    friend class TXIPanel;
    void panelSelected(TXIPanel* panel, bool selected);
    void groupSelected();
    void groupDeselected();
    void groupChecked();

    TXICustomPanels* panels_;
    QPointer<TXCustomGroupPanel> groupPanel_;
    XCore::TXComponentList<TXIPanel> items_;
    int selectedIndex_ = -1;
    // Numbers the panels' names.
    int made_ = 0;
};

class TXICustomPanels : public XCore::XEngine::TXMessageGear {
    X_OBJECT(TXICustomPanels, XCore::XEngine::TXMessageGear)
public:
    ~TXICustomPanels() override;

    TXICustomPanelsBox* Box() const { return box_; }
    int GroupCount() const { return int(groups_.size()); }
    TXIPanelList* Groups(int index) const { return groups_.at(index).get(); }
    // The group of the last selected group panel; nullptr when none.
    TXIPanelList* CurrentGroup() const { return current_; }

    TXIGroupPanelClass GroupPanelClass = &MakeGroupPanel<TXIGroupPanel>;
    TXIPanelClass ItemPanelClass = &MakeItemPanel<TXIPanel>;

    QColor ItemColor, ItemSelectedColor;
    QColor GroupColor, GroupHotColor;
    QColor GroupTextColor, GroupTextHotColor;

    // 0: as many as the first panel's width fits into the box.
    int Columns() const { return columns_; }
    void SetColumns(int value);
    // In one column, each panel takes the box's client width.
    bool FullWidth() const { return fullWidth_; }
    void SetFullWidth(bool value);
    bool MultiSelect = false;
    bool Themed = false;

    host::NotifyEvent OnItemSelected, OnItemDeselected, OnItemCheckChanged, OnItemDataChanged,
        OnItemClick, OnItemDblClick;
    TXItemHideEvent OnItemHide;
    TXMouseHitEvent OnItemMouseHot, OnItemMouseBtnLeft, OnItemMouseBtnRight;
    // Sender: the group panel.
    host::NotifyEvent OnSelected, OnDeselected, OnCheckChanged, OnClick, OnDblClick;

    // A group under a group panel of the group class placed below the last one.
    TXIPanelList* AddGroup(const QString& caption = QString());
    // Empties every group and the list of groups.
    void Clear();
    // Places the panels of every group.
    void ArrangeAll();
    // The width the panels of a group may take.
    int ClientWidth() const;

    void WndProc(host::WindowMessage& message) override;

protected:
    explicit TXICustomPanels(host::Component* owner = nullptr);
    void AfterConstruction() override;

private:
    friend class TXIPanel;
    friend class TXIPanelList;
    friend class TXICustomPanelsBox;
    void setBox(TXICustomPanelsBox* box) { box_ = box; }
    void postHide(TXIPanel* panel);
    void freeHiddenPanels();
    void makeCurrent(TXIPanelList* list);
    void groupsChanged();

    TXICustomPanelsBox* box_ = nullptr;
    std::vector<std::unique_ptr<TXIPanelList>> groups_;
    TXIPanelList* current_ = nullptr;
    int columns_ = 0;
    bool fullWidth_ = false;
    QList<QPointer<TXIPanel>> hiding_;
    // Numbers the group panels' names.
    int groupsMade_ = 0;
};

// The scroll box that shows the panels; it arranges them again whenever its size changes.
class TXICustomPanelsBox : public TXScrollBox {
    X_OBJECT(TXICustomPanelsBox, TXScrollBox)
public:
    ~TXICustomPanelsBox() override;
    TXICustomPanels* Panels() const { return panels_; }
    // The page the group panels stand on.
    QWidget* Page() const { return widget(); }
    // Sizes the page to the groups on it.
    void FitPage();

protected:
    explicit TXICustomPanelsBox(host::Component* owner = nullptr, QWidget* parent = nullptr);
    void AfterConstruction() override;
    // The panels of the box (its sub-component "Groups").
    virtual TXICustomPanels* CreatePanels();
    void resizeEvent(QResizeEvent* event) override;

private:
    TXICustomPanels* panels_ = nullptr;
    bool fitting_ = false;
};

} // namespace XLoom
