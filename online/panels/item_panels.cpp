/*
 * Shows data items as panels under group panels in a scroll box and turns mouse input into
 * selection changes and events. The box creates the panels object, which owns one list per group;
 * each list makes its item panels, places them and sizes its group, after which the box fits its
 * page. A selection starts in an item panel and goes to its list, which clears the other groups
 * through the shared panels object. Hiding goes through a posted message, so a panel is freed
 * outside its own mouse handler.
 */
#include "online/panels/item_panels.h"

#include "appframe/window/event_path.h"
#include "online/panels/panel_layout.h"

#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionViewItem>

namespace XLoom {

X_DEFINE_CLASS(TXIPanel)
X_DEFINE_CLASS(TXICustomPanels)
X_DEFINE_CLASS(TXICustomPanelsBox)

namespace {

// The light blue of a selected panel and of a hot group title.
const QColor kSelectedColor(0xE3, 0xEF, 0xF5);

} // namespace

// Item panels.

TXIPanel::TXIPanel(host::Component* owner, QWidget* parent) : TXSkinPanel(owner, parent) {
    SetParentBackground(false);
    SetBevelOuter(bvNone);
    SetBevelInner(bvNone);
    // Without tracking, Qt sends move events only while a button is held, and MouseMoveHit would
    // miss plain hovering.
    setMouseTracking(true);
}

// Gives nullptr until bind has run, so the paint, mouse and colour code tests the result.
TXICustomPanels* TXIPanel::Panels() const {
    return list_ ? list_->Panels() : nullptr;
}

void TXIPanel::bind(TXIPanelList* list, host::Object* data) {
    list_ = list;
    data_ = data;
}

void TXIPanel::SetSelected(bool value) {
    if (selected_ == value)
        return;
    // The flag changes before the list is told, so a call that comes back with the same value
    // stops at the test above.
    selected_ = value;
    UpdateColor();
    if (list_)
        list_->panelSelected(this, value);
}

void TXIPanel::DataChanged() {
    if (TXICustomPanels* panels = Panels())
        Fire(panels->OnItemDataChanged, this);
}

void TXIPanel::UpdateColor() {
    TXICustomPanels* panels = Panels();
    if (!panels)
        return;
    const QColor normal =
        panels->ItemColor.isValid() ? panels->ItemColor : palette().color(QPalette::Button);
    if (panels->Themed)
        SetColor(normal);
    else
        SetColor(selected_ ? panels->ItemSelectedColor : normal);
    // With Themed the colour is the same whether selected or not, so the repaint is asked for here
    // to let paintEvent draw or drop the selection.
    update();
}

void TXIPanel::HidePanel() {
    if (TXICustomPanels* panels = Panels())
        panels->postHide(this);
}

void TXIPanel::paintEvent(QPaintEvent* event) {
    TXSkinPanel::paintEvent(event);
    TXICustomPanels* panels = Panels();
    if (!panels || !panels->Themed || !selected_)
        return;
    // The style's selected list item over the whole panel.
    QPainter painter(this);
    QStyleOptionViewItem option;
    // initFrom copies the widget's own state, which does not know of this selection, so
    // State_Selected is added below.
    option.initFrom(this);
    option.rect = rect();
    option.state |= QStyle::State_Selected;
    style()->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, &painter, this);
}

void TXIPanel::resizeEvent(QResizeEvent* event) {
    TXSkinPanel::resizeEvent(event);
    if (parentWidget())
        Rearrange();
}

// Qt sends a release before and after this event, so a left double click where LeftButtonUpHit
// finds nothing normally gives OnItemClick, OnItemDblClick and OnItemClick again.
void TXIPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    TXSkinPanel::mouseDoubleClickEvent(event);
    SetSelected(true);
    if (TXICustomPanels* panels = Panels())
        Fire(panels->OnItemDblClick, this);
}

void TXIPanel::mouseReleaseEvent(QMouseEvent* event) {
    TXSkinPanel::mouseReleaseEvent(event);
    TXICustomPanels* panels = Panels();
    if (!panels)
        return;
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // A hit on a part reports that part and leaves the selection alone; elsewhere the panel is
        // selected first and then reports the click.
        if (const int hit = LeftButtonUpHit(p.x(), p.y())) {
            Fire(panels->OnItemMouseBtnLeft, this, hit, p.x(), p.y());
        } else {
            SetSelected(true);
            Fire(panels->OnItemClick, this);
        }
    } else if (event->button() == Qt::RightButton) {
        if (const int hit = RightButtonUpHit(p.x(), p.y()))
            Fire(panels->OnItemMouseBtnRight, this, hit, p.x(), p.y());
    }
}

void TXIPanel::mouseMoveEvent(QMouseEvent* event) {
    TXSkinPanel::mouseMoveEvent(event);
    const QPoint p = event->position().toPoint();
    if (TXICustomPanels* panels = Panels())
        if (const int hit = MouseMoveHit(p.x(), p.y()))
            Fire(panels->OnItemMouseHot, this, hit, p.x(), p.y());
}

// The panels of one group.

TXIPanelList::TXIPanelList(TXICustomPanels* panels, TXCustomGroupPanel* groupPanel)
    : panels_(panels), groupPanel_(groupPanel) {
    groupPanel->OnSelect = [this](host::Object*) { groupSelected(); };
    groupPanel->OnDeselect = [this](host::Object*) { groupDeselected(); };
    groupPanel->OnCheckChanged = [this](host::Object*) { groupChecked(); };
}

TXIPanelList::~TXIPanelList() {
    // The handlers hold a bare pointer to this list, so they come off before the group panel is
    // freed. The QPointer is null if the group panel went first.
    if (TXCustomGroupPanel* group = groupPanel_.data()) {
        group->OnSelect = nullptr;
        group->OnDeselect = nullptr;
        group->OnCheckChanged = nullptr;
        if (!group->IsDestroying())
            group->Free();
    }
}

TXIPanel* TXIPanelList::AddItem(host::Object* data) {
    TXCustomGroupPanel* group = groupPanel_.data();
    if (!group)
        return nullptr;
    // made_ only grows, so the name of a freed panel is not used again in this group.
    TXIPanel* panel = panels_->ItemPanelClass(group, group, QStringLiteral("Panel%1").arg(++made_));
    // The order counts: UpdateColor finds the panels only after bind, and Arrange places the panel
    // by the size Resize has left it with.
    panel->bind(this, data);
    panel->InitItem();
    panel->Resize();
    panel->UpdateColor();
    items_.Add(panel);
    Arrange(Count() - 1);
    // A resize event need not have come yet, as the size may be unchanged or the panel not shown,
    // so the parts are laid out here in any case.
    panel->Rearrange();
    return panel;
}

void TXIPanelList::Arrange(int from) {
    TXCustomGroupPanel* group = groupPanel_.data();
    if (!group)
        return;
    // All sizes are needed even if only later panels move: the first can decide the column count,
    // and in one column each top is the sum of the heights above it.
    QList<QSize> sizes;
    for (int i = 0; i < Count(); ++i)
        sizes << Items(i)->size();
    const QList<QRect> places =
        ArrangeGroupPanels(sizes, panels_->Columns(), panels_->FullWidth(), panels_->ClientWidth(),
                           group->TitleBar()->height());
    for (int i = qMax(0, from); i < places.size(); ++i)
        Items(i)->SetBounds(places[i]);
    // An empty group takes no room at all.
    const int height = GroupFullHeight(places);
    group->SetFullHeight(height);
    group->setVisible(height > 0);
    // This leads to FitPage, which adds up the heights of groups that are not hidden, so height
    // and visibility are set before it.
    panels_->groupsChanged();
}

void TXIPanelList::Select(TXIPanel* panel) {
    if (panel)
        panel->SetSelected(true);
    else
        DeselectAll();
}

// Only panels that were selected report back through panelSelected, so OnItemDeselected fires for
// those alone.
void TXIPanelList::DeselectAll() {
    for (int i = 0; i < Count(); ++i)
        Items(i)->SetSelected(false);
    selectedIndex_ = -1;
}

void TXIPanelList::FreePanel(TXIPanel* panel) {
    const int index = IndexOf(panel);
    if (index < 0)
        return;
    // Keeps the index on the same panel: with 3 selected, freeing panel 1 makes it 2, and freeing
    // panel 3 leaves -1.
    if (selectedIndex_ == index)
        selectedIndex_ = -1;
    else if (selectedIndex_ > index)
        --selectedIndex_;
    items_.Remove(panel);
    panel->Free();
    Arrange(index);
}

void TXIPanelList::panelSelected(TXIPanel* panel, bool selected) {
    if (!selected) {
        // With MultiSelect a panel other than the one at selectedIndex_ may be deselected; the
        // index then stays.
        if (IndexOf(panel) == selectedIndex_)
            selectedIndex_ = -1;
        Fire(panels_->OnItemDeselected, panel);
        return;
    }
    // The group of the panel becomes the selected one; every other group has none.
    if (TXCustomGroupPanel* group = groupPanel_.data())
        group->SetSelected(true);
    for (int i = 0; i < panels_->GroupCount(); ++i)
        if (TXIPanelList* other = panels_->Groups(i); other != this) {
            if (TXCustomGroupPanel* otherGroup = other->GroupPanel())
                otherGroup->SetSelected(false);
            // Needed with MultiSelect too, when groupDeselected leaves the panels alone; several
            // selected panels thus stay within one group.
            other->DeselectAll();
        }
    if (!panels_->MultiSelect)
        for (int i = 0; i < Count(); ++i)
            if (Items(i) != panel)
                Items(i)->SetSelected(false);
    // Set last, because deselecting the others comes back into this method and may reset the
    // index. Going from panel 0 to panel 2, it runs 0, -1, 2, and OnItemDeselected fires before
    // OnItemSelected.
    selectedIndex_ = IndexOf(panel);
    Fire(panels_->OnItemSelected, panel);
}

void TXIPanelList::groupSelected() {
    TXCustomGroupPanel* group = groupPanel_.data();
    if (!group)
        return;
    group->TitleBar()->SetColors(panels_->GroupHotColor, panels_->GroupTextHotColor);
    Fire(panels_->OnSelected, group);
    // This follows the event, so an OnSelected handler still finds the previous group in
    // CurrentGroup.
    panels_->makeCurrent(this);
}

// Leaves current_ as it is, so CurrentGroup can name a group that is no longer selected.
void TXIPanelList::groupDeselected() {
    TXCustomGroupPanel* group = groupPanel_.data();
    if (!group)
        return;
    if (!panels_->MultiSelect)
        DeselectAll();
    group->TitleBar()->SetColors(panels_->GroupColor, panels_->GroupTextColor);
    Fire(panels_->OnDeselected, group);
}

void TXIPanelList::groupChecked() {
    Fire(panels_->OnCheckChanged, groupPanel_.data());
}

// The panels.

TXICustomPanels::TXICustomPanels(host::Component* owner) : TXMessageGear(owner) {}

TXICustomPanels::~TXICustomPanels() {
    groups_.clear();
}

void TXICustomPanels::AfterConstruction() {
    TXMessageGear::AfterConstruction();
    SetName(QStringLiteral("Groups"));
    // The colours are read once, so a later palette change does not reach them.
    const QPalette palette;
    ItemColor = palette.color(QPalette::Button);
    ItemSelectedColor = kSelectedColor;
    GroupColor = palette.color(QPalette::Button);
    GroupHotColor = kSelectedColor;
    GroupTextColor = palette.color(QPalette::ButtonText);
    GroupTextHotColor = Qt::black;
}

void TXICustomPanels::SetColumns(int value) {
    if (columns_ == value)
        return;
    columns_ = value;
    ArrangeAll();
}

void TXICustomPanels::SetFullWidth(bool value) {
    if (fullWidth_ == value)
        return;
    fullWidth_ = value;
    ArrangeAll();
}

// Without a box the width is 0, which gives a single column when Columns is 0.
int TXICustomPanels::ClientWidth() const {
    return box_ ? box_->viewport()->width() : 0;
}

TXIPanelList* TXICustomPanels::AddGroup(const QString& caption) {
    QWidget* page = box_ ? box_->Page() : nullptr;
    TXCustomGroupPanel* group =
        GroupPanelClass(this, page, QStringLiteral("Group%1").arg(++groupsMade_));
    group->SetColor(box_ ? box_->BackgroundColor() : GroupColor);
    group->TitleBar()->SetCaption(caption);
    group->TitleBar()->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    group->TitleBar()->SetColors(GroupColor, GroupTextColor);
    group->SetShowCheckBox(true);
    // Below the last group: the align layout keeps top-aligned controls in their order. It
    // takes no room until it holds a panel.
    group->SetAlign(alTop);
    group->hide();
    // The list takes over the group panel's events only here, after the set-up above. Held by
    // unique_ptr, it keeps its address when the vector grows, which the item panels and current_
    // rely on.
    groups_.push_back(std::make_unique<TXIPanelList>(this, group));
    groupsChanged();
    return groups_.back().get();
}

void TXICustomPanels::Clear() {
    // current_ would dangle once the lists are gone.
    current_ = nullptr;
    if (box_)
        box_->Page()->setUpdatesEnabled(false);
    groups_.clear();
    if (box_) {
        box_->Page()->setUpdatesEnabled(true);
        box_->FitPage();
    }
}

void TXICustomPanels::ArrangeAll() {
    for (const auto& group : groups_) {
        // Arrange works from the sizes the panels have, so each one takes its new width first.
        for (int i = 0; i < group->Count(); ++i)
            group->Items(i)->Resize();
        group->Arrange(0);
    }
}

void TXICustomPanels::makeCurrent(TXIPanelList* list) {
    current_ = list;
}

void TXICustomPanels::groupsChanged() {
    if (box_)
        box_->FitPage();
}

void TXICustomPanels::postHide(TXIPanel* panel) {
    hiding_ << panel;
    if (host::MessageWindow* window = OwnWindow())
        window->PostMessage(WM_HIDEPANEL);
}

void TXICustomPanels::WndProc(host::WindowMessage& message) {
    if (message.Msg != WM_HIDEPANEL) {
        TXMessageGear::WndProc(message);
        return;
    }
    Guarded([this] { freeHiddenPanels(); });
}

void TXICustomPanels::freeHiddenPanels() {
    // One message frees all waiting panels. The list is emptied first, so a panel hidden from an
    // OnItemHide handler waits for its own message instead of changing the list being walked.
    const QList<QPointer<TXIPanel>> hiding = std::exchange(hiding_, {});
    for (const QPointer<TXIPanel>& pointer : hiding) {
        TXIPanel* panel = pointer.data();
        if (!panel)
            continue;
        // A panel that asked twice is listed twice, but by its second entry the pointer is null or
        // no group holds it.
        for (const auto& group : groups_)
            if (group->IndexOf(panel) >= 0) {
                // Fired before the panel is freed, while its group still holds it.
                Fire(OnItemHide, this, panel->Data());
                group->FreePanel(panel);
                break;
            }
    }
}

// The box.

TXICustomPanelsBox::TXICustomPanelsBox(host::Component* owner, QWidget* parent)
    : TXScrollBox(owner, parent) {
    // FitPage makes the page as wide as the viewport, which leaves nothing to scroll sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
}

TXICustomPanelsBox::~TXICustomPanelsBox() = default;

void TXICustomPanelsBox::AfterConstruction() {
    TXScrollBox::AfterConstruction();
    // CreatePanels is virtual, and a call from the constructor would not reach a derived class's
    // override.
    panels_ = CreatePanels();
    panels_->setBox(this);
}

TXICustomPanels* TXICustomPanelsBox::CreatePanels() {
    return host::Construct<TXICustomPanels>(this);
}

void TXICustomPanelsBox::FitPage() {
    // Resizing the page can show or hide the vertical scroll bar, which resizes the viewport and
    // leads back here through resizeEvent.
    if (fitting_)
        return;
    fitting_ = true;
    int height = 0;
    // isHidden asks about the group itself; isVisible would be false for all of them while the box
    // is not on screen, giving height 0.
    for (QObject* child : Page()->children())
        if (auto* group = qobject_cast<QWidget*>(child); group && !group->isHidden())
            height += group->height();
    Page()->resize(viewport()->width(), height);
    // Places the groups now rather than at a later layout event.
    if (auto* layout = Page()->layout())
        layout->activate();
    fitting_ = false;
}

void TXICustomPanelsBox::resizeEvent(QResizeEvent* event) {
    TXScrollBox::resizeEvent(event);
    // A resize may come before AfterConstruction has made the panels.
    if (panels_)
        panels_->ArrangeAll();
    // With no groups ArrangeAll never reaches FitPage, and the page still needs the new width.
    FitPage();
}

} // namespace XLoom
