#include "online/dialogs/toc_dialog.h"

#include "appframe/forms/message_box.h"
#include "appframe/indicators/glyph_group.h"
#include "appframe/language/language.h"
#include "online/dialogs/net_dialog_texts.h"
#include "online/dialogs/net_toc_frame.h"
#include "online/net_dialog.h"
#include "online/net_files.h"
#include "online/toc_items.h"
#include "online/toc_request.h"
#include "online/toc_versions.h"

namespace XLoom {

X_DEFINE_CLASS_PROPS(TXCustomTocDialog)
X_DEFINE_CLASS(TXCustomNetTocDialog)
X_DEFINE_CLASS(TXNetTocDialog)

void TXCustomTocDialog::DescribeProperties(host::PropertyList& list) {
    list.Add("DlgWidth", &TXCustomTocDialog::DlgWidth, &TXCustomTocDialog::SetDlgWidth);
    list.Add("DlgHeight", &TXCustomTocDialog::DlgHeight, &TXCustomTocDialog::SetDlgHeight);
    list.Add("optShowGroups", &TXCustomTocDialog::OptShowGroups,
             &TXCustomTocDialog::SetOptShowGroups)
        .defaultValue = false;
    list.Add("optSaveLog", &TXCustomTocDialog::OptSaveLog, &TXCustomTocDialog::SetOptSaveLog)
        .defaultValue = false;
    list.Add("optShowEmpty", &TXCustomTocDialog::OptShowEmpty, &TXCustomTocDialog::SetOptShowEmpty)
        .defaultValue = false;
    list.Add("FreeDlg", &TXCustomTocDialog::FreeDlg, &TXCustomTocDialog::SetFreeDlg).defaultValue =
        false;
}

TXCustomTocDialog::~TXCustomTocDialog() {
    if (groups_)
        std::exchange(groups_, nullptr)->Free();
    if (entries_)
        std::exchange(entries_, nullptr)->Free();
}

void TXCustomTocDialog::InitializeDialog() {
    TXCustomDialog::InitializeDialog();
    entries_ = host::Construct<TXTocCollection>();
    groups_ = host::Construct<TXTocGroupCollection>();
}

void TXCustomTocDialog::ReleaseForm() {
    panels_ = nullptr;
    TXCustomDialog::ReleaseForm();
}

void TXCustomTocDialog::FormCreated() {
    TXCustomDialog::FormCreated();
    if (!panels_)
        return;
    panels_->GlyphGroup()->SetSkinData(GlyphSkinData);
    panels_->FillTocPanels(entries_, groups_, optShowGroups_,
                           TXItemHideEvent(this, &TXCustomTocDialog::entryHidden),
                           TXTocActionEvent(this, &TXCustomTocDialog::actionRun));
}

void TXCustomTocDialog::entryHidden(host::Object*, host::Object*) {
    if (OnTocHide)
        OnTocHide(this);
}

void TXCustomTocDialog::actionRun(host::Object* sender, TXTocItem* entry, TXTocActionItem* action) {
    if (OnTocAction)
        OnTocAction(sender, entry, action);
}

int32_t TXCustomTocDialog::ShowModal() {
    if (!optShowEmpty_) {
        RunPendingFormCreated();
        if (panels_ && panels_->GroupCount() == 0) {
            if (!emptyText_.isEmpty() && MessageBoxHook)
                MessageBoxHook(emptyText_, QString(), TXMessageIcon(kIconApplication), 1,
                               &MakeCommandFrame<TXCmdOK>);
            SetLastResult(2);
            return 2;
        }
    }
    return TXCustomDialog::ShowModal();
}

// The network news dialog.

void TXCustomNetTocDialog::SetEngine(TXNetEngine* engine) {
    engine_ = engine;
}

void TXCustomNetTocDialog::FormCreated() {
    if (auto* panels = dynamic_cast<TXINetTocPanels*>(Panels()))
        panels->SetEngine(engine_);
    TXCustomTocDialog::FormCreated();
}

void TXCustomNetTocDialog::DownloadToc(TXServerCollection* servers,
                                       const TXAppClientService* client, const QString& idw) {
    if (IsVisible())
        return;
    StartTocRequest(engine_, servers, client,
                    TXNetWrapperEvent(this, &TXCustomNetTocDialog::TocReceived), idw,
                    njHasDialog | njCloseWhenDone);
}

void TXCustomNetTocDialog::TocReceived(host::Object*, TXNetWrapper* wrapper) {
    TXInternetDataFiler* data = wrapper ? wrapper->Data() : nullptr;
    if (!data || wrapper->ResultCode != 0 || !data->Toc())
        return;
    TocGroups()->Clear();
    Entries()->Assign(data->Toc());
    FilterTocUpdates(Entries());
    SetOptShowEmpty(false);
    ExecuteOK();
}

// The news dialog of the program.

void TXNetTocDialog::InitializeDialog() {
    TXCustomNetTocDialog::InitializeDialog();
    SetFrameClass(&MakeContentFrame<TXNetTocFre>);
    SetCloseFrameClass(&MakeCommandFrame<TXCmdClose>);
}

void TXNetTocDialog::InitializeLg() {
    SetDefaultCaption(LgText(ntNewsCaption));
    SetEmptyText(LgText(ntNoNews));
    TXCustomNetTocDialog::InitializeLg();
}

void TXNetTocDialog::CreateForm() {
    TXCustomNetTocDialog::CreateForm();
    auto* frame = dynamic_cast<TXNetTocFre*>(ContentFrame());
    SetPanels(frame ? frame->TocBox()->Groups() : nullptr);
}

} // namespace XLoom
