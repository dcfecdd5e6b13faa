#pragma once
// The news window: the news list on panels in a content frame above a Close row. The network
// news dialog fetches the list through a news request, drops the update offers that are not
// meant for this version, and shows what is left, or a short message when nothing is.
//
// The program's start-up makes one and fetches with it:
//
//     auto* news = host::Construct<TXNetTocDialog>(dataModule);
//     news->SetEngine(netEngine);
//     news->DownloadToc(servers, clientService, QString());
#include "appframe/dialogs/custom_dialog.h"
#include "host/watched.h"
#include "online/net_engine.h"
#include "online/panels/toc_panels.h"

namespace XLoom {

class TXAppClientService;
class TXCustomGlyphGroupSkinData;
class TXServerCollection;
class TXTocCollection;
class TXTocGroupCollection;

class TXCustomTocDialog : public TXCustomDialog {
    X_OBJECT(TXCustomTocDialog, TXCustomDialog)
public:
    static void DescribeProperties(host::PropertyList& list);
    ~TXCustomTocDialog() override;

    // The content frame's size at 96 dots per inch (0: the frame's own).
    int32_t DlgWidth() const { return FrameWidth(); }
    void SetDlgWidth(int32_t value) { SetFrameWidth(value); }
    int32_t DlgHeight() const { return FrameHeight(); }
    void SetDlgHeight(int32_t value) { SetFrameHeight(value); }
    bool OptShowGroups() const { return optShowGroups_; }
    void SetOptShowGroups(bool value) { optShowGroups_ = value; }
    // Kept for the stored form; no effect.
    bool OptSaveLog() const { return optSaveLog_; }
    void SetOptSaveLog(bool value) { optSaveLog_ = value; }
    // Off: an empty list is told in a message box instead of showing the window.
    bool OptShowEmpty() const { return optShowEmpty_; }
    void SetOptShowEmpty(bool value) { optShowEmpty_ = value; }
    // Kept for the stored form; no effect.
    bool FreeDlg() const { return freeDlg_; }
    void SetFreeDlg(bool value) { freeDlg_ = value; }
    // Sender: the dialog, when the user hid an entry.
    host::NotifyEvent OnTocHide;
    // An action that nothing in the window handled.
    TXTocActionEvent OnTocAction;

    TXTocCollection* Entries() const { return entries_; }
    TXTocGroupCollection* TocGroups() const { return groups_; }
    // The panels of the content frame while there is one.
    TXITocPanels* Panels() const { return panels_; }
    // The skin data the panels' glyphs are drawn from (not owned; may be nullptr).
    TXCustomGlyphGroupSkinData* GlyphSkinData = nullptr;
    // What is said in place of an empty list.
    const QString& EmptyText() const { return emptyText_; }
    void SetEmptyText(const QString& value) { emptyText_ = value; }

    // Unless OptShowEmpty: an empty list gives the empty text in a message box and 2
    // without showing the window.
    int32_t ShowModal() override;

protected:
    using TXCustomDialog::TXCustomDialog;
    void InitializeDialog() override;
    void ReleaseForm() override;
    // Fills the panels with the news list.
    void FormCreated() override;
    void SetPanels(TXITocPanels* panels) { panels_ = panels; }

private:
    void entryHidden(host::Object* sender, host::Object* entry);
    void actionRun(host::Object* sender, TXTocItem* entry, TXTocActionItem* action);

    bool optShowGroups_ = false;
    bool optSaveLog_ = false;
    bool optShowEmpty_ = false;
    bool freeDlg_ = false;
    TXTocCollection* entries_ = nullptr;
    TXTocGroupCollection* groups_ = nullptr;
    TXITocPanels* panels_ = nullptr;
    QString emptyText_;
};

class TXCustomNetTocDialog : public TXCustomTocDialog {
    X_OBJECT(TXCustomNetTocDialog, TXCustomTocDialog)
public:
    TXNetEngine* Engine() const { return engine_; }
    void SetEngine(TXNetEngine* engine);

    // Unless the window is showing: a news request with its download window (closed once
    // the list is read), whose list the window then shows (see TocReceived).
    void DownloadToc(TXServerCollection* servers, const TXAppClientService* client,
                     const QString& idw);
    // A finished news request: nothing on a failure or an empty reply; else the list
    // replaces the window's, the update offers not meant for this version go, and the
    // window shows modally (or the empty text).
    void TocReceived(host::Object* sender, TXNetWrapper* wrapper);

protected:
    using TXCustomTocDialog::TXCustomTocDialog;
    void FormCreated() override;

private:
    host::Watched<TXNetEngine> engine_;
};

class TXNetTocDialog : public TXCustomNetTocDialog {
    X_OBJECT(TXNetTocDialog, TXCustomNetTocDialog)
protected:
    using TXCustomNetTocDialog::TXCustomNetTocDialog;
    void InitializeDialog() override;
    void InitializeLg() override;
    void CreateForm() override;
};

} // namespace XLoom
