/*
 * Shows news entries as panels and runs the actions their controls stand for. FillTocPanels
 * rebuilds the groups from ArrangeTocGroups, and each entry's panel makes its picture, text and
 * action controls in InitItem and places them in Rearrange. A click goes from the control through
 * the panel's runAction to RunAction of the owning panels, where ExecuteAction gets the first
 * chance and OnTocAction the second. The network variant adds a download step between the two. The
 * panels keep plain pointers to the actions, so these must live as long as the panels use them.
 */
#include "online/panels/toc_panels.h"

#include "appframe/controls/buttons.h"
#include "appframe/controls/image_control.h"
#include "appframe/controls/labels.h"
#include "appframe/language/language.h"
#include "appframe/richedit/rich_edit.h"
#include "appframe/window/control_maker.h"
#include "appframe/window/event_path.h"
#include "appframe/window/form_metrics.h"
#include "online/net_engine.h"
#include "online/panels/toc_actions.h"
#include "online/panels/toc_groups.h"
#include "online/toc_items.h"

#include <QLabel>
#include <QPixmap>

namespace XLoom {

X_DEFINE_CLASS(TXITocPanels)
X_DEFINE_CLASS(TXINetTocPanels)
X_DEFINE_CLASS(TXITocPanel)
X_DEFINE_CLASS(TXINetTocPanelsBox)

namespace {

// The skin of the panels' own controls: the system's look on the white panels.
const QString kControlSkin = QStringLiteral("Windows");
// Rich text is rendered at most this high.
constexpr int kMaxTextHeight = 600;
// The place of an entry's picture at 96 dots per inch; a larger picture is scaled into it.
constexpr QSize kPictureRoom(100, 75);

QString TextIn(const XCore::TXStringCollection* texts) {
    QString text;
    texts->GetText(int32_t(CurrentLgID()), true, text);
    return text;
}

// A tool tip that shows Text as it stands, whatever marks it holds.
QString PlainToolTip(const QString& text) {
    // The surrounding tag makes Qt read the string as rich text, so the escaped marks come out as
    // the characters they were. An empty text stays empty, since Qt shows no tool tip for an empty
    // string.
    return text.isEmpty() ? QString()
                          : QStringLiteral("<qt>") + text.toHtmlEscaped() + QStringLiteral("</qt>");
}

} // namespace

// The panels.

void TXITocPanels::AfterConstruction() {
    TXICustomPanels::AfterConstruction();
    glyphGroup_ = host::Construct<TXGlyphGroup>(this);
    glyphGroup_->SetName(QStringLiteral("TocGlyphGroup"));
}

void TXITocPanels::FillTocPanels(TXTocCollection* entries, TXTocGroupCollection* groups,
                                 bool showGroups, TXItemHideEvent hideHandler,
                                 TXTocActionEvent actionHandler) {
    QWidget* page = Box() ? Box()->Page() : nullptr;
    // Painting is held back while the old panels go and the new ones come; the matching call at
    // the end must be reached, or the page stays frozen.
    if (page)
        page->setUpdatesEnabled(false);
    Clear();
    // The two makers and both handlers are set before the first AddGroup, so that the panels made
    // below come from the right classes.
    GroupPanelClass =
        showGroups ? &MakeGroupPanel<TXIGroupPanel> : &MakeGroupPanel<TXISingleGroupPanel>;
    ItemPanelClass = &MakeItemPanel<TXITocPanel>;
    OnItemHide = hideHandler;
    OnTocAction = actionHandler;
    for (const TXTocShownGroup& shown :
         ArrangeTocGroups(entries, groups, showGroups, int32_t(CurrentLgID()))) {
        TXIPanelList* group = AddGroup(shown.Caption);
        group->GroupPanel()->SetShowCheckBox(false);
        for (TXTocItem* entry : shown.Entries)
            group->AddItem(entry);
    }
    if (page)
        page->setUpdatesEnabled(true);
}

void TXITocPanels::ExecuteAction(TXIPanel*, TXTocItem*, TXTocActionItem* action, bool& handled) {
    // The answer overwrites whatever the caller had in handled; the panel and the entry play no
    // part at this level.
    handled = RunTocAction(action, int32_t(CurrentLgID()));
}

void TXITocPanels::RunAction(TXIPanel* panel, TXTocItem* entry, TXTocActionItem* action) {
    bool handled = false;
    ExecuteAction(panel, entry, action, handled);
    // The handler sees only what ExecuteAction left open. In the network variant handled stays
    // false after StartTocDownload, so a download action reaches the handler too.
    if (!handled && OnTocAction)
        OnTocAction(panel, entry, action);
}

void TXINetTocPanels::SetEngine(TXNetEngine* engine) {
    engine_ = engine;
}

void TXINetTocPanels::ExecuteAction(TXIPanel* panel, TXTocItem* entry, TXTocActionItem* action,
                                    bool& handled) {
    TXITocPanels::ExecuteAction(panel, entry, action, handled);
    if (!handled)
        StartTocDownload(engine_, action, CurrentRequestFacts());
}

// The panel of one entry.

TXITocPanel::TXITocPanel(host::Component* owner, QWidget* parent) : TXIPanel(owner, parent) {
    // This is only a starting height; Rearrange replaces it with the height the contents need.
    resize(width(), Scaled(97));
    SetColor(Qt::white);
}

TXTocItem* TXITocPanel::Entry() const {
    return dynamic_cast<TXTocItem*>(Data());
}

TXITocPanels* TXITocPanel::tocPanels() const {
    return dynamic_cast<TXITocPanels*>(Panels());
}

// Makes the controls once from the entry's data and gives them no final places; that is left to
// Rearrange. A panel without an entry stays empty, and the members it would set keep their null or
// empty defaults.
void TXITocPanel::InitItem() {
    TXTocItem* entry = Entry();
    if (!entry)
        return;
    rtf_ = TextIn(entry->Rtf());
    textImage_ = MakeControl<QLabel>(this, this, QStringLiteral("TextImage"));
    textImage_->setVisible(!rtf_.isEmpty());
    if (!entry->Data()->IsEmpty()) {
        picture_ = MakeControl<TXImage>(this, this, QStringLiteral("Picture"));
        picture_->SetImageItem(entry);
        // The picture's own size; a larger one is shown scaled down into the place designed
        // for it.
        const QSize room = Scaled(kPictureRoom);
        QSize size(entry->Data()->Width(), entry->Data()->Height());
        // One side too large is enough to scale. At 96 dots per inch a picture of 200 x 100
        // exceeds the width of 100 and becomes 100 x 50, while one of 80 x 60 keeps its size.
        if (size.width() > room.width() || size.height() > room.height()) {
            picture_->SetPosition(ipDownScaledBestFit);
            size = size.scaled(room, Qt::KeepAspectRatio);
        }
        picture_->SetBounds(QRect(QPoint(), size));
        // The test for an empty name keeps a picture without an ImageAction from becoming
        // clickable, even if the lookup finds an action that has no name.
        if (TXTocActionItem* action = entry->Actions()->FindByName(entry->ImageAction());
            action && !entry->ImageAction().isEmpty()) {
            imageAction_ = action;
            picture_->setCursor(Qt::PointingHandCursor);
            picture_->setToolTip(PlainToolTip(TextIn(action->Hint())));
            picture_->OnClick = [this](TXImage* image) { pictureClicked(image); };
        }
    }
    for (int i = 0; i < entry->Actions()->Count(); ++i) {
        TXTocActionItem* action = entry->Actions()->Items(i);
        const QString caption = TextIn(action->Caption());
        // Control names count from 1, so the first action's control is Action1.
        const QString name = QStringLiteral("Action%1").arg(i + 1);
        QWidget* control = nullptr;
        // Type 1 is a check box; every other value gives a link.
        if (action->ControlType() == 1) {
            auto* box = MakeControl<TXCheckBox>(this, this, name);
            box->Skin()->SetSkinName(kControlSkin);
            box->SetCaption(caption);
            box->SetChecked(action->Checked());
            // Qt sends clicked for a user's click but not for setChecked, so setting the state
            // from code does not run the action.
            ConnectGuarded(box, &QCheckBox::clicked, this, [this, box] { ControlClicked(box); });
            control = box;
        } else {
            auto* link = MakeControl<TXLinkLabel>(this, this, name);
            link->Skin()->SetSkinName(kControlSkin);
            link->SetCaption(caption);
            link->setCursor(Qt::PointingHandCursor);
            link->OnClick = TXNotifyEventHandler(this, &TXITocPanel::linkClicked);
            control = link;
        }
        // The list keeps the order for the layout, and the map leads from a clicked control back
        // to its action; both must get every control.
        controls_ << control;
        actions_.insert(control, action);
    }
}

QSize TXITocPanel::pictureSize() const {
    return picture_ ? picture_->size() : QSize();
}

void TXITocPanel::Resize() {
    // The width follows the panels' client area and the height is kept here, since Rearrange works
    // it out from the new width.
    if (TXICustomPanels* panels = Panels())
        resize(panels->ClientWidth(), height());
    Rearrange();
}

// Measures the parts, has ArrangeTocPanel place them, then applies the places and the resulting
// height. The arranging_ flag turns a nested call into a no-op, so that resizing the panel or its
// controls here cannot start a second pass. Without a parent there is nothing to arrange in.
void TXITocPanel::Rearrange() {
    if (arranging_ || !parentWidget())
        return;
    arranging_ = true;
    TXTocPanelParts parts;
    parts.PanelWidth = width();
    parts.Picture = pictureSize();
    if (!rtf_.isEmpty() && textImage_) {
        const int textWidth = TocTextWidth(width(), parts.Picture);
        // Rendering is repeated only when the text width changes. The initial -1 makes the first
        // pass with a usable width render.
        if (textWidth != renderedWidth_) {
            renderedWidth_ = textWidth;
            // Dropping the old image first matters when no width is left for the text: the image
            // then stays null, the text size is 0 x 0 and no stale text is measured.
            rendered_ = QImage();
            // A text longer than the panel may show is shown as far as it fits.
            if (textWidth > 0)
                RenderRichTextToBitmap(this, rtf_, rendered_, textWidth, kMaxTextHeight, 0, 0, 0,
                                       0);
            textImage_->setPixmap(QPixmap::fromImage(rendered_));
        }
        parts.Text = rendered_.size();
    }
    if (TXITocPanels* panels = tocPanels())
        parts.LinkAlign = panels->LinkAlign;
    // The casts are not checked, so whatever goes into controls_ must also be a TXControlProps, as
    // the check boxes and links from InitItem are used here. The heights are listed in the order
    // of controls_, which the loop that applies the places relies on.
    for (QWidget* control : controls_)
        parts.ControlHeights << dynamic_cast<TXControlProps*>(control)->AutoSizeExtent().height();
    const TXTocPanelPlaces places = ArrangeTocPanel(parts);
    if (picture_)
        picture_->SetBounds(places.Picture);
    if (textImage_) {
        textImage_->setGeometry(places.Text);
        textImage_->setVisible(!places.Text.isEmpty());
    }
    for (int i = 0; i < controls_.size(); ++i)
        dynamic_cast<TXControlProps*>(controls_[i])->SetBounds(places.Controls[i]);
    // Resizing only on a real difference avoids needless resize events once the layout has
    // settled.
    if (places.Height != height())
        resize(width(), places.Height);
    arranging_ = false;
}

void TXITocPanel::ControlClicked(QWidget* control) {
    // The map gives null for a control it does not know, and such a click is ignored.
    TXTocActionItem* action = actions_.value(control);
    if (!action)
        return;
    // The new state is stored before the action runs, so that whoever handles the action already
    // reads it. Links have no state and skip this.
    if (auto* box = qobject_cast<QCheckBox*>(control))
        action->SetChecked(box->isChecked());
    runAction(action);
}

void TXITocPanel::linkClicked(host::Object* sender) {
    // The sender arrives as a host object, but the map is keyed by widget, hence the cast across
    // to QWidget.
    if (auto* link = dynamic_cast<QWidget*>(sender))
        ControlClicked(link);
}

void TXITocPanel::pictureClicked(TXImage*) {
    if (imageAction_)
        runAction(imageAction_);
}

void TXITocPanel::runAction(TXTocActionItem* action) {
    TXTocItem* entry = Entry();
    TXITocPanels* panels = tocPanels();
    if (!entry || !panels)
        return;
    // The action runs before the name is looked at, so a "hide" action also passes through
    // ExecuteAction and possibly OnTocAction. The name must match exactly, in lower case.
    panels->RunAction(this, entry, action);
    if (action->Name() == QLatin1String("hide")) {
        // The name is noted in the collection so that a later grouped fill skips the entry;
        // HidePanel deals with the panel on the screen now.
        if (auto* entries = dynamic_cast<TXTocCollection*>(entry->GetCollection()))
            entries->AddHiddenName(entry->GetName());
        HidePanel();
    }
}

// The box.

TXICustomPanels* TXINetTocPanelsBox::CreatePanels() {
    // Groups() casts the panels statically to this class, so an override has to return it or a
    // class derived from it.
    return host::Construct<TXINetTocPanels>(this);
}

void TXINetTocPanelsBox::AfterConstruction() {
    TXICustomPanelsBox::AfterConstruction();
    // The inherited step comes first, since the panels must exist before their colours can be set.
    // The palette is read once here, and normal and selected items are both white, so selection
    // does not change an item's background.
    TXINetTocPanels* groups = Groups();
    const QPalette palette = this->palette();
    groups->ItemColor = Qt::white;
    groups->ItemSelectedColor = Qt::white;
    groups->GroupColor = palette.color(QPalette::Window);
    groups->GroupHotColor = palette.color(QPalette::Highlight);
    groups->GroupTextColor = palette.color(QPalette::ButtonText);
    groups->GroupTextHotColor = palette.color(QPalette::HighlightedText);
}

} // namespace XLoom
