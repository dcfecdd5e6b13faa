#pragma once
// The news list on panels: one group panel per shown group, one panel per entry with its
// picture, its text and one link or check box per action. Running an action opens what a
// hit item of downloaded data may open; an action named "hide" also hides the entry for
// good. The network panels turn download links into downloads of their engine.
#include "appframe/indicators/glyph_group.h"
#include "host/watched.h"
#include "online/panels/item_panels.h"
#include "online/panels/panel_layout.h"

#include <QImage>
#include <QMap>

class QLabel;

namespace XLoom {

class TXImage;
class TXNetEngine;
class TXTocActionItem;
class TXTocCollection;
class TXTocGroupCollection;
class TXTocItem;

// Sender: the panel; the entry and the action that ran.
using TXTocActionEvent =
    host::Method<void(host::Object* sender, TXTocItem* entry, TXTocActionItem* action)>;

class TXITocPanels : public TXICustomPanels {
    X_OBJECT(TXITocPanels, TXICustomPanels)
public:
    TXTocLinkAlign LinkAlign = talText;
    TXGlyphGroup* GlyphGroup() const { return glyphGroup_; }
    TXTocActionEvent OnTocAction;

    // Shows Entries grouped by Groups (see ArrangeTocGroups): group panels with titles when
    // ShowGroups, else one group without a title.
    void FillTocPanels(TXTocCollection* entries, TXTocGroupCollection* groups, bool showGroups,
                       TXItemHideEvent hideHandler, TXTocActionEvent actionHandler);
    // Runs Action as a hit item with its argument in the current language.
    virtual void ExecuteAction(TXIPanel* panel, TXTocItem* entry, TXTocActionItem* action,
                               bool& handled);
    // ExecuteAction, then OnTocAction when nothing handled the action.
    void RunAction(TXIPanel* panel, TXTocItem* entry, TXTocActionItem* action);

protected:
    using TXICustomPanels::TXICustomPanels;
    void AfterConstruction() override;

private:
    TXGlyphGroup* glyphGroup_ = nullptr;
};

class TXINetTocPanels : public TXITocPanels {
    X_OBJECT(TXINetTocPanels, TXITocPanels)
public:
    TXNetEngine* Engine() const { return engine_; }
    void SetEngine(TXNetEngine* engine);

    // After the inherited step: an unhandled download link starts a download of the engine.
    void ExecuteAction(TXIPanel* panel, TXTocItem* entry, TXTocActionItem* action,
                       bool& handled) override;

protected:
    using TXITocPanels::TXITocPanels;

private:
    host::Watched<TXNetEngine> engine_;
};

// The panel of one news entry.
class TXITocPanel : public TXIPanel {
    X_OBJECT(TXITocPanel, TXIPanel)
public:
    TXTocItem* Entry() const;
    TXImage* Picture() const { return picture_; }
    QLabel* TextImage() const { return textImage_; }
    // The controls of the actions, in the actions' order.
    QList<QWidget*> ActionControls() const { return controls_; }
    // Runs the action of Control (a check box keeps its state in the action first).
    void ControlClicked(QWidget* control);

    void InitItem() override;
    void Rearrange() override;
    void Resize() override;

protected:
    explicit TXITocPanel(host::Component* owner = nullptr, QWidget* parent = nullptr);

private:
    TXITocPanels* tocPanels() const;
    void runAction(TXTocActionItem* action);
    void pictureClicked(TXImage* image);
    void linkClicked(host::Object* sender);
    QSize pictureSize() const;

    TXImage* picture_ = nullptr;
    QLabel* textImage_ = nullptr;
    QList<QWidget*> controls_;
    QMap<QWidget*, TXTocActionItem*> actions_;
    TXTocActionItem* imageAction_ = nullptr;
    QString rtf_;
    // The text rendered at the width it was rendered for.
    QImage rendered_;
    int renderedWidth_ = -1;
    bool arranging_ = false;
};

// The box of the news dialog: white panels under group titles in the style's colours.
class TXINetTocPanelsBox : public TXICustomPanelsBox {
    X_OBJECT(TXINetTocPanelsBox, TXICustomPanelsBox)
public:
    TXINetTocPanels* Groups() const { return static_cast<TXINetTocPanels*>(Panels()); }

protected:
    using TXICustomPanelsBox::TXICustomPanelsBox;
    TXICustomPanels* CreatePanels() override;
    void AfterConstruction() override;
};

} // namespace XLoom
