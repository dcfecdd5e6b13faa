/*
 * Builds the wizard's window once and takes the user through its pages. SetupPages has to run
 * before the window is shown: it stores the engine, fills the pages from the script and starts
 * flow_ with the sequence this script needs. Back, Next and Cancel are passed on to flow_, while
 * the methods here read the controls, check the input and run the engine's work. Choices move from
 * the controls into the shared InstallRunState. Two flags guard the window: working_ while the
 * engine runs, closing_ once the end is settled.
 */
#include "setup/wizard/install_dlg.h"

#include "setup/actions/install_folder_check.h"
#include "setup/base/string_functions.h"
#include "setup/base/xshell_utils.h"
#include "setup/base/xstring.h"
#include "setup/classes/language_texts.h"
#include "setup/controls/components_panel.h"
#include "setup/controls/image_control.h"
#include "setup/controls/labels.h"
#include "setup/controls/plain_controls.h"
#include "setup/engine/custom_install_engine.h"
#include "setup/engine/install_names.h"
#include "setup/wizard/install_choices.h"
#include "setup/wizard/install_texts.h"

#include "appframe/controls/panels.h"
#include "appframe/forms/client_area.h"
#include "appframe/richedit/rich_edit.h"
#include "appframe/richedit/rich_text_links.h"
#include "appframe/shell/shell_tree_view.h"
#include "appframe/skin/control_skin.h"
#include "appframe/window/event_path.h"
#include "appframe/window/form_metrics.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTextList>

namespace XInstall {

X_DEFINE_CLASS(TXInstallDlg)

using namespace XLoom;
namespace Texts = InstallTexts;

namespace {

// Holds the one hook shared by all wizards. As a local static it is made on first use, so setting
// it early in the program's start does not depend on the order in which globals are initialized.
TXLaunchHook& LaunchHook() {
    static TXLaunchHook hook;
    return hook;
}

// Designed at 96 dots per inch: the client area, the banner above the pages and the row of
// buttons below them.
constexpr QSize kClientSize(472, 346);
constexpr int kTopHeight = 58;
constexpr int kBottomHeight = 41;
constexpr QRect kPageLabelPlace = PageRow(17, 24);
constexpr int kPageLabelPoints = 12;

QString Text(const char* key) {
    return LgText(QLatin1String(key));
}

// The page's button texts: "< Back" and "Next >".
QString BackText() {
    return QStringLiteral("< ") + Text(Texts::Back);
}
QString NextText() {
    return Text(Texts::Next) + QStringLiteral(" >");
}

QString WithSlash(const QString& path) {
    return path.endsWith(u'/') ? path : path + u'/';
}

// Rich text when it says so, else plain.
void SetDocumentText(TXRichEdit* edit, const QString& text) {
    // The mark has to be the very first characters: text with a space or line break before it is
    // shown as plain text, codes included.
    if (text.startsWith(QLatin1String("{\\rtf")))
        edit->SetRTFText(text);
    else
        edit->setPlainText(text);
}

} // namespace

void SetInstallLaunchHook(TXLaunchHook hook) {
    LaunchHook() = std::move(hook);
}

TXComponentsPanel* TXInstallDlg::WelcomeComponents() const {
    return welcome_->Apps;
}

TXComponentsPanel* TXInstallDlg::ComponentsList() const {
    return components_->List;
}

// Install and Upgrade leave a callback in the engine that captures this dialog. Without clearing
// it, an engine that outlives the window would report progress to a destroyed object.
TXInstallDlg::~TXInstallDlg() {
    if (engine_)
        engine_->OnProgress = nullptr;
}

void TXInstallDlg::InitializeForm() {
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    ClientArea()->SetDesignSize(kClientSize);
    buildControls();
}

void TXInstallDlg::buildControls() {
    TXClientArea* client = ClientArea();
    // The pages take what the banner and the button row leave: 346 - 58 - 41 = 247 units in
    // height.
    const int pagesHeight = kClientSize.height() - kTopHeight - kBottomHeight;
    // clang-format off
    auto* top = rows_.Add<TXBarePanel>(client, {"TopPanel", {0, 0, kClientSize.width(), kTopHeight}, alNone, kAlongTop});
    topImage_ = rows_.Add<TXImage>(top, {"TopImage", {0, 0, kClientSize.width(), kTopHeight}, alNone, kEveryEdge});
    pageLabel_ = rows_.Add<TXEffectLabel>(top, {"PageLabel", kPageLabelPlace, alNone, kAlongTop});
    auto* pageArea = rows_.Add<TXBarePanel>(client, {"Pages", {0, kTopHeight, kClientSize.width(), pagesHeight}, alNone, kEveryEdge});
    auto* bottom = rows_.Add<TXPanel>(client, {"BottomPanel", {0, kClientSize.height() - kBottomHeight, kClientSize.width(), kBottomHeight}, alNone, kAlongBottom});
    // clang-format on
    // A line along its top and nothing else, before the buttons take their places in it.
    bottom->SetBevelOuter(bvNone);
    bottom->SetShowCaption(false);
    bottom->SetBevelShape(bsTopLine);
    TXButtonRow* buttons = rows_.AddButtonRow(bottom);
    // Next starts 75 units to the right of Back and Cancel 88 to the right of Next, so Cancel
    // stands apart by 13 units more. All are anchored to the right edge and keep these distances.
    backBtn_ = buttons->Add({"BackBtn", ButtonAt(226, 9), alNone, akTop | akRight});
    nextBtn_ = buttons->Add({"NextBtn", ButtonAt(301, 9), alNone, akTop | akRight});
    cancelBtn_ = buttons->Add({"CancelBtn", ButtonAt(389, 9), alNone, akTop | akRight});

    topImage_->SetStretch(true);
    topImage_->SetResample(true);
    pageLabel_->SetAutoSize(false);
    QFont bold = pageLabel_->font();
    bold.setBold(true);
    bold.setPointSize(kPageLabelPoints);
    pageLabel_->setFont(bold);
    pageLabel_->SetShadowDistance(1);

    welcome_ = std::make_unique<TXWelcomePage>(rows_, pageArea, this);
    readme_ = std::make_unique<TXReadmePage>(rows_, pageArea);
    license_ = std::make_unique<TXLicensePage>(rows_, pageArea);
    components_ = std::make_unique<TXComponentsPage>(rows_, pageArea, this);
    folder_ = std::make_unique<TXFolderPage>(rows_, pageArea);
    icons_ = std::make_unique<TXIconsPage>(rows_, pageArea);
    start_ = std::make_unique<TXStartPage>(rows_, pageArea);
    installing_ = std::make_unique<TXProgressPage>(
        rows_, pageArea, ipInstalling,
        TXProgressRowNames{"SectionLabel", "FileLabel", "InstallProgressBar"});
    upgrade_ = std::make_unique<TXUpgradePage>(rows_, pageArea);
    upgrading_ = std::make_unique<TXProgressPage>(
        rows_, pageArea, ipUpgrading,
        TXProgressRowNames{"UpgradeSectionLabel", "UpgradeFileLabel", "UpgradeProgressBar"});
    finish_ = std::make_unique<TXFinishPage>(rows_, pageArea);
    // The order has to match TXInstallPage, because ShowPage uses the page number as the index
    // into this list. A new page needs its place in both.
    pages_ = {welcome_.get(), readme_.get(),    license_.get(), components_.get(),
              folder_.get(),  icons_.get(),     start_.get(),   installing_.get(),
              upgrade_.get(), upgrading_.get(), finish_.get()};
    nextBtn_->SetDefault(true);
    // Tab order and connections come last, since both need the controls of every page to exist;
    // connectControls reaches straight into the license, icons, folder, upgrade and readme pages.
    rows_.SetTabOrder();
    connectControls();
}

void TXInstallDlg::connectControls() {
    ConnectGuarded(backBtn_.data(), &QPushButton::clicked, this, [this] { BackBtnClick(); });
    ConnectGuarded(nextBtn_.data(), &QPushButton::clicked, this, [this] { NextBtnClick(); });
    ConnectGuarded(cancelBtn_.data(), &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    ConnectGuarded(license_->Accept.data(), &QCheckBox::toggled, this,
                   [this] { LicenseChkClick(); });
    ConnectGuarded(icons_->ExistingFolders.data(), &QListWidget::itemClicked, this,
                   [this] { ExistingFoldersListClick(); });
    // Each tree reports to its own handler because the two treat a picked path differently: one
    // may add the script's folder name, the other takes the path as it is.
    folder_->Tree->OnPathChanged = [this](QObject*, const QString& path) {
        DestFolderTreeChange(path);
    };
    upgrade_->Tree->OnPathChanged = [this](QObject*, const QString& path) {
        UpgradeFolderTreeChange(path);
    };
    for (TXRichEdit* edit : {readme_->Text.data(), license_->Text.data()})
        edit->OnURLClick = TXRichEditUrlClickEvent(this, &TXInstallDlg::RichEditURLClick);
}

void TXInstallDlg::InitializeLg() {
    // This can be called before buildControls has made the pages, and then there is nothing to
    // caption yet.
    if (!welcome_)
        return;
    for (const TXSetupPage* page : pages_)
        page->SetTexts();
    backBtn_->SetCaption(BackText());
    // The plain Cancel text goes in first, and setButtons after it replaces the text on pages that
    // have their own, such as a finishing button. In the other order that caption would be lost on
    // a change of language.
    cancelBtn_->SetCaption(Text(Texts::Cancel));
    setButtons(ActivePage());
}

void TXInstallDlg::SetupPages(TXCustomInstallEngine* engine) {
    // Stored first, because fillWelcome, fillFolders and isUpdate reach the script through
    // engine_.
    engine_ = engine;
    TXInstall* script = engine->Script();
    const TXInstallRunState& state = InstallRunState();
    setWindowTitle(Text(Texts::Setup) + QStringLiteral(": ") + script->Title);
    TXUIDesignObject* design = script->Design();
    topImage_->SetImage(design->TopImage());
    // With both colors at 0 the label keeps the colors it has. One color other than 0 is enough to
    // apply both, the 0 included.
    if (design->FontColor != 0 || design->ShadowColor != 0) {
        pageLabel_->SetFontColor(StyleServicesOf(this)->SystemColor(design->FontColor));
        pageLabel_->SetShadowColor(design->ShadowColor);
    }
    fillWelcome();
    fillFolders();
    icons_->DesktopShortcut->setVisible(OffersDesktopShortcut(*script));
    // Only the first application can offer to be launched, and FormCloseQuery looks at the same
    // one.
    const bool launch =
        script->AppItems()->Count() > 0 && !script->AppItems()->Items(0)->Launch.isEmpty();
    finish_->Launch->setVisible(launch);
    finish_->Text->SetCaption(SafeFormat(Text(Texts::Finished), {script->Title}));

    TXPageSequenceFacts facts;
    facts.Readme = !script->GetReadmeText().isEmpty();
    facts.License = !script->GetLicenseText().isEmpty();
    facts.Folder = !script->DefaultFolderName.isEmpty();
    facts.Group = !script->DefaultGroupName.isEmpty();
    // Upgrading needs both an older installation's folder and upgrade items in the script; with
    // either one lacking the page sequence is built without it.
    facts.Upgrade = !state.OldFolder.isEmpty() && script->UpgradeItems().Count() > 0;
    installed_ = false;
    // Starting the flow comes after all the filling, so that the first page appears with its
    // contents in place.
    flow_.Start(BuildPageSequence(facts));
}

void TXInstallDlg::fillWelcome() {
    TXInstall* script = engine_->Script();
    welcome_->Title->SetCaption(script->Title);
    QString welcome = SafeFormat(Text(Texts::Welcome), {script->Title});
    const QString extra = script->FindText(InstallRunState().LanguageID, QStringLiteral("welcome"));
    if (!extra.isEmpty())
        welcome += QStringLiteral("\n\n") + extra;
    welcome_->Text->SetCaption(welcome);
    welcome_->Copyright->SetCaption(
        script->FindText(InstallRunState().LanguageID, QStringLiteral("copyright")));
    TXComponentsPanel* apps = welcome_->Apps;
    apps->Clear();
    // Rows go in without gaps and in the script's order, so box i belongs to application i.
    // ApplyAppChoice and enterStart read the boxes by that index and carry no other link, as the
    // object passed is null.
    for (const TXAppRow& row : AppRows(*script, InstallRunState().LanguageID)) {
        if (row.Required)
            apps->AddRequired(row.Text, nullptr);
        else
            apps->AddCheck(row.Text, true, nullptr);
    }
    // A hidden list is filled all the same, because its boxes still decide which applications are
    // selected.
    welcome_->Scroll->setVisible(script->optShowApps);
    welcome_->PlaceList();
    // The keyboard meets the new rows where they stand.
    rows_.SetTabOrder();
}

bool TXInstallDlg::isUpdate() const {
    const TXInstall* script = engine_->Script();
    return script->optAppUpdate || script->optAppAddOn;
}

void TXInstallDlg::fillFolders() {
    TXInstall* script = engine_->Script();
    const TXInstallRunState& state = InstallRunState();
    folder_->Caption->SetCaption(
        isUpdate() ? SafeFormat(Text(Texts::UpdateFolderLabel), {script->UpdateTitle})
                   : SafeFormat(Text(Texts::FolderLabel), {script->Title}));
    if (!script->DefaultFolderName.isEmpty()) {
        // An update has to find an existing installation, so the user starts browsing from the
        // home folder. A new installation starts from the script's default after its string
        // functions are applied.
        const QString start =
            isUpdate() ? QDir::homePath() : ApplyStringFunctions(script->DefaultFolderName);
        // The tree may settle on a parent when the folder does not exist yet, so the edit gets the
        // full path separately afterwards.
        selectFolder(folder_->Tree, start);
        folder_->Folder->setText(start);
    }
    if (!script->DefaultGroupName.isEmpty()) {
        QListWidget* list = icons_->ExistingFolders;
        list->clear();
        const QDir programs(SpecialFolderPath(kProgramsFolderID));
        list->addItems(programs.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name));
        icons_->MenuFolder->setText(ApplyStringFunctions(script->DefaultGroupName));
    }
    if (!state.OldFolder.isEmpty()) {
        selectFolder(upgrade_->Tree, state.OldFolder);
        upgrade_->Folder->setText(state.OldFolder);
    }
}

void TXInstallDlg::selectFolder(TXShellTreeView* tree, const QString& folder) {
    // The tree's own change would put the folder's parent in the edit; the caller sets it.
    const auto handler = std::exchange(tree->OnPathChanged, nullptr);
    QString path = QDir::cleanPath(folder);
    // Climbs until the tree accepts a folder: if only /a exists, /a/b/c is tried, then /a/b, then
    // /a. The loop also ends where a path is its own parent, as "/" is, so it cannot run forever.
    while (!path.isEmpty() && !tree->SetPath(path)) {
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            break;
        path = parent;
    }
    tree->OnPathChanged = handler;
}

void TXInstallDlg::ApplyAppChoice() {
    TXInstall* script = engine_->Script();
    TXInstallRunState& state = InstallRunState();
    const QList<TXAppRow> rows = AppRows(*script, state.LanguageID);
    QList<TXMemberChoice> apps;
    QList<bool> checked;
    for (int i = 0; i < rows.size(); ++i) {
        apps << TXMemberChoice{rows[i].AppIdx, welcome_->Apps->IsChecked(i)};
        checked << welcome_->Apps->IsChecked(i);
    }
    // The applications are recorded before the early return below, so a script without components
    // still gets its selection.
    ApplyAppChoices(state.SelectedComponents, apps);
    if (script->ComponentItems().Count() == 0)
        return;
    // The list is rebuilt from the script and the checked applications, so component boxes changed
    // on an earlier visit are not carried over.
    components_->List->Clear();
    for (const TXComponentRow& row : ComponentRows(*script, checked, state.LanguageID)) {
        switch (row.RowKind) {
        case TXComponentRow::Title:
            components_->List->AddTitle(row.Text, nullptr);
            break;
        case TXComponentRow::Check:
            components_->List->AddCheck(row.Text, true, row.Item);
            break;
        case TXComponentRow::Required:
            components_->List->AddRequired(row.Text, row.Item);
            break;
        }
    }
    components_->FitList();
    rows_.SetTabOrder();
}

// Reads every choice again each time the Start page is shown, so what the user changes after going
// back is taken up. It updates InstallRunState first and then draws the summary from the same
// facts, which keeps the text and the selection in agreement.
void TXInstallDlg::enterStart() {
    TXInstall* script = engine_->Script();
    TXInstallRunState& state = InstallRunState();
    if (!script->DefaultGroupName.isEmpty())
        state.GroupFolder = icons_->MenuFolder->text();
    TXSummaryFacts facts;
    facts.InstallFolder = state.InstallFolder;
    facts.GroupFolder = state.GroupFolder;
    // Every component of the script counts: one of an application left out is unchecked.
    QHash<const host::Object*, bool> rowChecked;
    // Boxes are found by their component object and not by row number, because the page shows just
    // the components of checked applications for the current language.
    for (int row = 0; row < components_->List->CheckCount(); ++row)
        rowChecked.insert(components_->List->CheckObject(row), components_->List->IsChecked(row));
    QList<TXMemberChoice> apps, components;
    const TXUIItemList& componentItems = script->ComponentItems();
    for (int c = 0; c < componentItems.Count(); ++c)
        if (auto* component = dynamic_cast<TXUIComponentItem*>(componentItems.Items(c)))
            components << TXMemberChoice{component->Idx, rowChecked.value(component, false)};
    const TXUIAppCollection* appItems = script->AppItems();
    for (int a = 0; a < appItems->Count(); ++a) {
        const TXUIAppItem* app = appItems->Items(a);
        const bool checked = welcome_->Apps->IsChecked(a);
        apps << TXMemberChoice{app->AppIdx, checked};
        if (!checked)
            continue;
        QStringList chosen;
        for (int c = 0; c < componentItems.Count(); ++c) {
            auto* component = dynamic_cast<TXUIComponentItem*>(componentItems.Items(c));
            // Applications and components are matched by AppIdx, not by position. A component
            // without a row has no entry in the hash and reads as unchecked.
            if (component && component->AppIdx == app->AppIdx && rowChecked.value(component))
                chosen << component->Title;
        }
        facts.Chosen << qMakePair(app->Title, chosen);
    }
    ApplyComponentChoices(state.SelectedComponents, apps, components);
    // The desktop is looked at again: one gone since the Icons page showed is not listed.
    state.CreateDesktopShortcut =
        OffersDesktopShortcut(*script) && icons_->DesktopShortcut->Checked();
    facts.DesktopShortcut = state.CreateDesktopShortcut;

    TXRichEdit* summary = start_->Summary;
    summary->clear();
    QTextCursor cursor(summary->document());
    bool first = true;
    for (const TXSummaryLine& line : StartSummary(facts)) {
        // An empty document already has one block, which takes the first line; a block inserted
        // before it would leave an empty line at the top.
        if (!std::exchange(first, false))
            cursor.insertBlock();
        if (line.Level > 0) {
            QTextListFormat list;
            list.setStyle(line.Level == 1 ? QTextListFormat::ListDisc
                                          : QTextListFormat::ListCircle);
            list.setIndent(line.Level);
            cursor.createList(list);
        } else {
            // A new block takes over the format of the one before it, its list included. Setting a
            // plain format takes headings and empty lines out of the bulleted list above them.
            QTextBlockFormat plain;
            cursor.setBlockFormat(plain);
        }
        cursor.insertText(line.Text);
    }
}

// Any page other than ipReadme is treated as the license page. The result tells whether there was
// text to show; the edit is set in both cases, which clears older text.
bool TXInstallDlg::LoadPageText(TXInstallPage page) {
    const TXInstall* script = engine_->Script();
    const QString text = page == ipReadme ? script->GetReadmeText() : script->GetLicenseText();
    SetDocumentText(page == ipReadme ? readme_->Text : license_->Text, text);
    return !text.isEmpty();
}

int TXInstallDlg::ComponentCheckRows() const {
    return components_->List->CheckCount();
}

// Checks the folder in three steps, each with its own message: it has to be usable, hold no older
// version and, for an update, hold an installed one. False means that the user has been told and
// has to choose again. InstallFolder is stored after the first step, so it can hold a folder that
// the later steps refuse.
bool TXInstallDlg::AcceptFolder() {
    TXInstall* script = engine_->Script();
    // Named as the home names it, and kept so: the installation records that form.
    const QString folder = HomeFormOf(WithSlash(QDir::cleanPath(folder_->Folder->text())));
    const TXInstallNames names = InstallNamesFor(*script, folder);
    if (const TXFolderCheck check = CheckInstallFolder(folder, &names);
        check != TXFolderVerdict::Usable) {
        ShowInstallMessage(InstallFolderRefusal(folder, check), Text(Texts::ErrorCaption), miError);
        return false;
    }
    InstallRunState().InstallFolder = folder;
    if (engine_->FindOldVersion(folder)) {
        ShowInstallMessage(SafeFormat(Text(Texts::OlderVersionFound), {script->Title}),
                           Text(Texts::VersionCaption), miWarning);
        return false;
    }
    if (isUpdate() && !engine_->FindInstalledVersion(folder)) {
        ShowInstallMessage(
            SafeFormat(Text(Texts::NotInstalledHere), {script->Title, script->Title}),
            Text(Texts::VersionCaption), miWarning);
        return false;
    }
    return true;
}

bool TXInstallDlg::AcceptInstallChoice() {
    // The same refusal as Install's, while the user can still go back and choose.
    const TXUIAppItem* app =
        AppLoggedWithoutEntry(*engine_->Script()->AppItems(), InstallRunState().SelectedComponents);
    // No application comes back when the choice can stand, and the page may be left.
    if (!app)
        return true;
    // The user is told which application to choose, when one is member 0.
    const TXUIAppCollection& apps = *engine_->Script()->AppItems();
    // Member 0 may stand anywhere in the collection, so it is searched for by AppIdx. If no
    // application has that number, the message below names the log instead.
    for (int i = 0; i < apps.Count(); ++i)
        if (apps.Items(i)->AppIdx == 0) {
            const QString title = apps.Items(i)->Title;
            ShowInstallMessage(SafeFormat(Text(Texts::ChooseMemberZero), {title, title}),
                               Text(Texts::ErrorCaption), miError);
            return false;
        }
    ShowInstallMessage(SafeFormat(Text(Texts::LogWithoutEntry), {ApplyStringFunctions(app->UILog)}),
                       Text(Texts::ErrorCaption), miError);
    return false;
}

void TXInstallDlg::TakeUpgradeFolder() {
    // The tree's handler writes its path into the edit as it comes, so the closing slash is added
    // here.
    InstallRunState().OldFolder = WithSlash(upgrade_->Folder->text());
}

void TXInstallDlg::ShowPage(TXInstallPage page) {
    // Showing one panel and hiding the others in a single pass keeps exactly one page visible,
    // whichever was shown before.
    for (int i = 0; i < kInstallPageCount; ++i)
        pages_[size_t(i)]->Panel()->setVisible(i == page);
    if (page == ipStart)
        enterStart();
    setButtons(page);
}

void TXInstallDlg::setButtons(TXInstallPage page) {
    // Before SetupPages has run there is no page sequence to describe; InitializeLg can call this
    // that early.
    if (!engine_)
        return;
    const TXPageButtons& buttons = PageButtons(page);
    pageLabel_->SetCaption(Text(buttons.CaptionKey));
    TXButton* back = backBtn_;
    TXButton* next = nextBtn_;
    TXButton* cancel = cancelBtn_;
    back->setVisible(buttons.BackVisible);
    next->setVisible(buttons.NextVisible);
    next->SetCaption(buttons.NextKey ? Text(buttons.NextKey) : NextText());
    // Only the license page can hold Next back, until its box is checked. LicenseChkClick calls
    // this method again to bring the button up to date.
    next->setEnabled(page != ipLicense || license_->Accept->Checked());
    cancel->setVisible(buttons.CancelVisible);
    cancel->setEnabled(buttons.CancelEnabled);
    // Without a key of its own the page leaves the caption as it stands.
    if (buttons.CancelKey)
        cancel->SetCaption(Text(buttons.CancelKey));
    // Return presses the page's own action from any control: Next where it shows, else the
    // one button left to press (Finish).
    next->SetDefault(buttons.NextVisible);
    cancel->SetDefault(!buttons.NextVisible && buttons.CancelEnabled);
    // "Install", "Update" or "Finish" may need more room than "Next >".
    rows_.ArrangeButtons();
    (buttons.NextVisible ? next : cancel)->setFocus();
}

bool TXInstallDlg::Install() {
    engine_->OnProgress = [this](TXUISection kind, int percent, const QString& text) {
        Progress(kind, percent, text);
    };
    // The rollback restores working_ even if the engine throws. While it is true, NextBtnClick
    // does nothing and CloseAction is told that work is running.
    const QScopedValueRollback working(working_, true);
    // Puts the page at 1 percent with no text, so it does not show older values until the engine's
    // first report.
    Progress(isTemp, 1, QString());
    // Kept in the form, since closeEvent and reject derive the dialog's result from it later.
    installed_ = engine_->Install();
    return installed_;
}

// Works as Install does but reports to the upgrade page and leaves installed_ alone, so an upgrade
// by itself does not count as an installation. The callback replaces the one set before it.
void TXInstallDlg::Upgrade() {
    engine_->OnProgress = [this](TXUISection kind, int percent, const QString& text) {
        UpgradeProgress(kind, percent, text);
    };
    const QScopedValueRollback working(working_, true);
    engine_->Upgrade();
}

void TXInstallDlg::Terminate() {
    // The engine has told the user why; Setup ends with nothing more to do.
    closing_ = true;
    done(2);
}

// The section is not used; both progress pages show only the percentage and the text.
void TXInstallDlg::Progress(int, int percent, const QString& text) {
    installing_->Show(percent, text);
}

void TXInstallDlg::UpgradeProgress(int, int percent, const QString& text) {
    upgrading_->Show(percent, text);
}

void TXInstallDlg::BackBtnClick() {
    flow_.Back();
}

void TXInstallDlg::NextBtnClick() {
    // A click that arrives while the engine is working is dropped, so a second step cannot start
    // inside the first.
    if (engine_ && !working_)
        flow_.Next();
}

void TXInstallDlg::CancelBtnClick() {
    // close() leads to closeEvent, which still puts the question to the user; flow_ only says
    // whether closing is what Cancel means here.
    if (flow_.Cancel())
        close();
}

void TXInstallDlg::LicenseChkClick() {
    // The box can change while another page is shown, and setting the license page's buttons then
    // would replace that page's own.
    if (ActivePage() == ipLicense)
        setButtons(ipLicense);
}

void TXInstallDlg::ExistingFoldersListClick() {
    // Without a current item the name typed by the user stays.
    if (QListWidgetItem* item = icons_->ExistingFolders->currentItem())
        icons_->MenuFolder->setText(item->text());
}

void TXInstallDlg::DestFolderTreeChange(const QString& path) {
    QString folder = path;
    if (!isUpdate())
        folder = WithSlash(folder) + engine_->Script()->DefaultFolderExt;
    folder_->Folder->setText(folder);
}

void TXInstallDlg::UpgradeFolderTreeChange(const QString& path) {
    upgrade_->Folder->setText(path);
}

void TXInstallDlg::RichEditURLClick(host::Object*, const QString& url, TXMouseButton button) {
    // Only web and mail addresses open: a link in the payload's text never starts a program
    // or opens a local file.
    if (button == mbLeft && IsOpenableLink(url))
        OpenRichTextLink(url);
}

// Decides whether the window may close, and starts the application on the way out when the user
// asked for it. True means close. Because it can launch a program or ask a question, callers set
// closing_ after a yes, which makes later calls return at once.
bool TXInstallDlg::FormCloseQuery() {
    if (closing_)
        return true;
    const TXInstall* script = engine_ ? engine_->Script() : nullptr;
    const TXUIAppItem* app =
        script && script->AppItems()->Count() > 0 ? script->AppItems()->Items(0) : nullptr;
    TXCheckBox* launch = finish_->Launch;
    // isVisibleTo looks at the hidden state of the box and its parents up to this window, so the
    // box counts only while the Finish page is the one shown and the script has something to
    // launch.
    const bool launchWanted =
        app && !app->Launch.isEmpty() && launch->isVisibleTo(this) && launch->Checked();
    switch (CloseAction(ActivePage(), working_, launchWanted)) {
    case TXCloseAction::Refuse:
        return false;
    case TXCloseAction::Launch: {
        // A hook that has been set takes the place of the shell and gets the same operation, file,
        // parameters and folder.
        const TXLaunchHook& hook = LaunchHook();
        const QString folder = InstallRunState().InstallFolder;
        const QString file = ApplyStringFunctions(app->Launch);
        const QString params = ApplyStringFunctions(app->LaunchParams);
        if (hook)
            hook(app->LaunchOperation, file, params, folder);
        else
            ShellOpen(app->LaunchOperation, file, params, folder);
        return true;
    }
    case TXCloseAction::Close:
        return true;
    case TXCloseAction::Ask:
        // Only the answer 2 lets the window go; any other keeps Setup running.
        return ShowInstallMessage(Text(Texts::LeaveSetup), Text(Texts::LeaveSetupCaption),
                                  miWarning, TXMessageButtons::ResumeExitSetup) == 2;
    }
    return false;
}

bool TXInstallDlg::mayClose() {
    // A question that fails is reported, and the window stays.
    bool allowed = false;
    XCore::RunGuarded([&] { allowed = closing_ || FormCloseQuery(); });
    return allowed;
}

void TXInstallDlg::closeEvent(QCloseEvent* event) {
    if (!mayClose()) {
        // An ignored close event leaves the window open with the current page as it was.
        event->ignore();
        return;
    }
    closing_ = true;
    // Set by hand because a plain close does not go through done: 1 after an installation, 2
    // otherwise, the same numbers that reject passes.
    setResult(installed_ ? 1 : 2);
    TXWinForm::closeEvent(event);
}

void TXInstallDlg::reject() {
    // Escape and the window's close box ask the same question as Cancel.
    if (mayClose()) {
        // Set before done, so that a close event following from it does not ask or launch a second
        // time.
        closing_ = true;
        done(installed_ ? 1 : 2);
    }
}

} // namespace XInstall
