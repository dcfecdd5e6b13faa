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
#include "setup/wizard/install_choices.h"
#include "setup/wizard/install_texts.h"

#include "appframe/controls/align_layout.h"
#include "appframe/controls/panels.h"
#include "appframe/forms/client_area.h"
#include "appframe/indicators/progress_bar.h"
#include "appframe/richedit/rich_edit.h"
#include "appframe/richedit/rich_text_links.h"
#include "appframe/shell/shell_tree_view.h"
#include "appframe/skin/control_skin.h"
#include "appframe/window/control_maker.h"
#include "appframe/window/event_path.h"
#include "appframe/window/form_metrics.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextList>

namespace XInstall {

X_DEFINE_CLASS(TXInstallDlg)

using namespace XLoom;
namespace Texts = InstallTexts;

namespace {

TXLaunchHook& LaunchHook() {
    static TXLaunchHook hook;
    return hook;
}

// Designed at 96 dots per inch: the client area, the banner, the button row, and the pages
// between them.
constexpr QSize kClientSize(472, 346);
constexpr int kTopHeight = 58;
constexpr int kBottomHeight = 41;
constexpr QRect kPageRect(0, 0, 472, kClientSize.height() - kTopHeight - kBottomHeight);
constexpr int kPageMargin = 16;
constexpr int kContentWidth = 472 - 2 * kPageMargin;

// Plain Qt controls that the align layout places by their anchors.
class TXEdit : public QLineEdit, public TXControlProps {
public:
    explicit TXEdit(QWidget* parent) : QLineEdit(parent), TXControlProps(this) {}
};
class TXFolderList : public QListWidget, public TXControlProps {
public:
    explicit TXFolderList(QWidget* parent) : QListWidget(parent), TXControlProps(this) {}
};
class TXBar : public TXProgressBar, public TXControlProps {
public:
    explicit TXBar(QWidget* parent) : TXProgressBar(parent), TXControlProps(this) {}
};

enum class Kind { Label, WrapLabel, PathLabel, Check, Edit, Tree, Rich, List, Bar, Scroll };

// One control of a page: its name, kind, designed place on the page, anchors, and the key of
// its fixed text with what follows it (texts made from the script are set by SetupPages).
struct ControlRow {
    const char* Name;
    TXInstallPage Page;
    Kind ControlKind;
    QRect Designed;
    TXAnchors Anchors;
    const char* TextKey;
    const char* Suffix;
};

constexpr TXAnchors kTop = akLeft | akTop | akRight;
constexpr TXAnchors kAll = akLeft | akTop | akRight | akBottom;
constexpr TXAnchors kBottom = akLeft | akBottom | akRight;

QRect Row(int top, int height) {
    return QRect(kPageMargin, top, kContentWidth, height);
}

const ControlRow kControlRows[] = {
    {"WelcomeTitleLabel", ipWelcome, Kind::Label, Row(14, 20), kTop, nullptr, nullptr},
    {"WelcomeDefaultLabel", ipWelcome, Kind::WrapLabel, Row(42, 16), kTop, nullptr, nullptr},
    {"WelcomeScroll", ipWelcome, Kind::Scroll, Row(66, 148), kAll, nullptr, nullptr},
    {"CopyLabel", ipWelcome, Kind::Label, Row(222, 16), kBottom, nullptr, nullptr},
    {"ReadmeRE", ipReadme, Kind::Rich, Row(12, 223), kAll, nullptr, nullptr},
    {"LicenseRE", ipLicense, Kind::Rich, Row(12, 196), kAll, nullptr, nullptr},
    {"LicenseChk", ipLicense, Kind::Check, Row(216, 19), kBottom, Texts::AcceptLicense, nullptr},
    {"ComponentsScroll", ipComponents, Kind::Scroll, Row(12, 223), kAll, nullptr, nullptr},
    {"FolderAppLabel", ipFolder, Kind::WrapLabel, Row(12, 32), kTop, nullptr, nullptr},
    {"DestFolderEdit", ipFolder, Kind::Edit, Row(50, 21), kTop, nullptr, nullptr},
    {"DestFolderTree", ipFolder, Kind::Tree, Row(78, 157), kAll, nullptr, nullptr},
    {"IconsIntroLabel", ipIcons, Kind::WrapLabel, Row(8, 16), kTop, Texts::MenuFolderIntro,
     nullptr},
    {"IconsHintLabel", ipIcons, Kind::WrapLabel, Row(26, 16), kTop, Texts::MenuFolderHint, nullptr},
    {"MenuFolderLabel", ipIcons, Kind::Label, Row(50, 16), kTop, Texts::MenuFolder, ":"},
    {"StartMenuFolderEdit", ipIcons, Kind::Edit, Row(68, 21), kTop, nullptr, nullptr},
    {"ExistingFoldersLabel", ipIcons, Kind::Label, Row(96, 16), kTop, Texts::ExistingFolders, ":"},
    {"ExistingFoldersList", ipIcons, Kind::List, Row(114, 96), kAll, nullptr, nullptr},
    {"CreateShortcutChk", ipIcons, Kind::Check, Row(216, 19), kBottom, Texts::DesktopShortcut,
     nullptr},
    {"ReadyLabel", ipStart, Kind::WrapLabel, Row(12, 16), kTop, Texts::ReadyToInstall, nullptr},
    {"ClickInstallLabel", ipStart, Kind::WrapLabel, Row(30, 16), kTop, Texts::ClickInstall,
     nullptr},
    {"SettingsLabel", ipStart, Kind::Label, Row(56, 16), kTop, Texts::Settings, ":"},
    {"SettingsRE", ipStart, Kind::Rich, Row(74, 161), kAll, nullptr, nullptr},
    {"SectionLabel", ipInstalling, Kind::Label, Row(72, 16), kTop, nullptr, nullptr},
    {"FileLabel", ipInstalling, Kind::PathLabel, Row(92, 16), kTop, nullptr, nullptr},
    {"InstallProgressBar", ipInstalling, Kind::Bar, Row(116, 18), kTop, nullptr, nullptr},
    {"UpgradeIntroLabel", ipUpgrade, Kind::WrapLabel, Row(12, 16), kTop, Texts::UpgradeIntro,
     nullptr},
    {"InstalledInLabel", ipUpgrade, Kind::Label, Row(40, 16), kTop, Texts::InstalledIn, ":"},
    {"UpgradeFolderEdit", ipUpgrade, Kind::Edit, Row(58, 21), kTop, nullptr, nullptr},
    {"UpgradeFolderTree", ipUpgrade, Kind::Tree, Row(86, 149), kAll, nullptr, nullptr},
    {"UpgradeSectionLabel", ipUpgrading, Kind::Label, Row(72, 16), kTop, nullptr, nullptr},
    {"UpgradeFileLabel", ipUpgrading, Kind::PathLabel, Row(92, 16), kTop, nullptr, nullptr},
    {"UpgradeProgressBar", ipUpgrading, Kind::Bar, Row(116, 18), kTop, nullptr, nullptr},
    {"FinishLabel", ipFinish, Kind::WrapLabel, Row(14, 32), kTop, nullptr, nullptr},
    {"LaunchChk", ipFinish, Kind::Check, Row(60, 19), kTop, Texts::LaunchNow, nullptr},
};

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
    if (text.startsWith(QLatin1String("{\\rtf")))
        edit->SetRTFText(text);
    else
        edit->setPlainText(text);
}

// The components panel spans the scroll box's page (less the vertical bar when the rows need
// it) and the page takes the panel's height. Worked out from the box's own size: a hidden
// box's viewport is sized only when it shows.
void FitComponents(TXScrollBox* scroll, TXComponentsPanel* panel) {
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int inside = scroll->contentsRect().width();
    panel->resize(inside, panel->height());
    const bool bar = panel->height() > scroll->contentsRect().height();
    const int width = bar ? inside - scroll->verticalScrollBar()->sizeHint().width() : inside;
    panel->resize(width, panel->height());
    scroll->widget()->resize(width, panel->height());
}

} // namespace

void SetInstallLaunchHook(TXLaunchHook hook) {
    LaunchHook() = std::move(hook);
}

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
    auto* top = MakeControl<TXPanel>(this, client, QStringLiteral("TopPanel"));
    top->SetBevelOuter(bvNone);
    top->SetShowCaption(false);
    client->Place(top, {0, 0, kClientSize.width(), kTopHeight}, kTop);
    auto* image = MakeControl<TXImage>(this, top, QStringLiteral("TopImage"));
    image->SetStretch(true);
    image->SetResample(true);
    image->SetBounds(Scaled(QRect(0, 0, kClientSize.width(), kTopHeight)));
    image->SetAnchors(kAll);
    auto* caption = MakeControl<TXEffectLabel>(this, top, QStringLiteral("PageLabel"));
    QFont bold = caption->font();
    bold.setBold(true);
    bold.setPointSize(12);
    caption->setFont(bold);
    caption->SetShadowDistance(1);
    caption->SetBounds(Scaled(QRect(kPageMargin, 17, kContentWidth, 24)));
    caption->SetAnchors(kTop);

    pages_ = MakeControl<TXPanel>(this, client, QStringLiteral("Pages"));
    pages_->SetBevelOuter(bvNone);
    pages_->SetShowCaption(false);
    client->Place(pages_, kPageRect.translated(0, kTopHeight), kAll);
    for (int i = 0; i < kInstallPageCount; ++i) {
        auto* page = MakeControl<TXPanel>(this, pages_, InstallPageName(TXInstallPage(i)));
        page->SetBevelOuter(bvNone);
        page->SetShowCaption(false);
        page->SetBounds(Scaled(kPageRect));
        page->SetAnchors(kAll);
        page->hide();
    }

    for (const ControlRow& row : kControlRows) {
        QWidget* page = pages_->findChild<QWidget*>(InstallPageName(row.Page));
        const QString name = QLatin1String(row.Name);
        TXControlProps* control = nullptr;
        switch (row.ControlKind) {
        case Kind::Label:
        case Kind::WrapLabel:
        case Kind::PathLabel: {
            auto* label = MakeControl<TXLabel>(this, page, name);
            label->SetAutoSize(false);
            if (row.ControlKind == Kind::WrapLabel) {
                label->SetWordWrap(true);
                label->SetMinimizeType(miHeight);
            } else if (row.ControlKind == Kind::PathLabel) {
                label->SetMinimizeType(miPathEllipsis);
            }
            control = label;
            break;
        }
        case Kind::Check:
            control = MakeControl<TXCheckBox>(this, page, name);
            break;
        case Kind::Edit:
            control = MakeControl<TXEdit>(this, page, name);
            break;
        case Kind::Tree:
            control = MakeControl<TXShellTreeView>(this, page, name);
            break;
        case Kind::Rich: {
            auto* edit = MakeControl<TXRichEdit>(this, page, name);
            edit->SetReadOnly(true);
            edit->OnURLClick = TXRichEditUrlClickEvent(this, &TXInstallDlg::RichEditURLClick);
            control = edit;
            break;
        }
        case Kind::List:
            control = MakeControl<TXFolderList>(this, page, name);
            break;
        case Kind::Bar:
            control = MakeControl<TXBar>(this, page, name);
            break;
        case Kind::Scroll:
            control = MakeControl<TXScrollBox>(this, page, name);
            break;
        }
        control->SetBounds(Scaled(row.Designed));
        control->SetAnchors(row.Anchors);
    }
    const auto scrollPage = [this](const char* scroll) {
        return Control<TXScrollBox>(QLatin1String(scroll))->widget();
    };
    welcomeComponents_ = MakeControl<TXComponentsPanel>(this, scrollPage("WelcomeScroll"),
                                                        QStringLiteral("WelcomeComponents"));
    componentsList_ = MakeControl<TXComponentsPanel>(this, scrollPage("ComponentsScroll"),
                                                     QStringLiteral("ComponentsList"));
    QFont titleFont = Control<TXLabel>(QStringLiteral("WelcomeTitleLabel"))->font();
    titleFont.setBold(true);
    titleFont.setPointSize(10);
    Control<TXLabel>(QStringLiteral("WelcomeTitleLabel"))->setFont(titleFont);
    Control<TXCheckBox>(QStringLiteral("CreateShortcutChk"))->SetChecked(true);
    Control<TXCheckBox>(QStringLiteral("LaunchChk"))->SetChecked(true);
    for (const char* bar : {"InstallProgressBar", "UpgradeProgressBar"})
        Control<QProgressBar>(QLatin1String(bar))->setRange(0, 100);

    auto* bottom = MakeControl<TXPanel>(this, client, QStringLiteral("BottomPanel"));
    bottom->SetBevelOuter(bvNone);
    bottom->SetShowCaption(false);
    bottom->SetBevelShape(bsTopLine);
    client->Place(bottom,
                  {0, kClientSize.height() - kBottomHeight, kClientSize.width(), kBottomHeight},
                  kBottom);
    const auto button = [&](const char* name, int left) {
        auto* b = MakeControl<TXButton>(this, bottom, QLatin1String(name));
        b->SetBounds(Scaled(QRect(QPoint(left, 9), kButtonSize)));
        b->SetAnchors(akRight | akTop);
        return b;
    };
    TXButton* back = button("BackBtn", 226);
    TXButton* next = button("NextBtn", 301);
    TXButton* cancel = button("CancelBtn", 389);
    next->SetDefault(true);
    ConnectGuarded(back, &QPushButton::clicked, this, [this] { BackBtnClick(); });
    ConnectGuarded(next, &QPushButton::clicked, this, [this] { NextBtnClick(); });
    ConnectGuarded(cancel, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    ConnectGuarded(Control<TXCheckBox>(QStringLiteral("LicenseChk")), &QCheckBox::toggled, this,
                   [this] { LicenseChkClick(); });
    ConnectGuarded(Control<QListWidget>(QStringLiteral("ExistingFoldersList")),
                   &QListWidget::itemClicked, this, [this] { ExistingFoldersListClick(); });
    Control<TXShellTreeView>(QStringLiteral("DestFolderTree"))->OnPathChanged =
        [this](QObject*, const QString& path) { DestFolderTreeChange(path); };
    Control<TXShellTreeView>(QStringLiteral("UpgradeFolderTree"))->OnPathChanged =
        [this](QObject*, const QString& path) { UpgradeFolderTreeChange(path); };
}

void TXInstallDlg::InitializeLg() {
    if (!pages_)
        return;
    for (const ControlRow& row : kControlRows) {
        if (!row.TextKey)
            continue;
        const QString text = Text(row.TextKey) + QLatin1String(row.Suffix ? row.Suffix : "");
        if (auto* label = Control<TXLabel>(QLatin1String(row.Name)))
            label->SetCaption(text);
        else if (auto* box = Control<TXCheckBox>(QLatin1String(row.Name)))
            box->SetCaption(text);
    }
    Control<TXButton>(QStringLiteral("BackBtn"))->SetCaption(BackText());
    Control<TXButton>(QStringLiteral("CancelBtn"))->SetCaption(Text(Texts::Cancel));
    setButtons(ActivePage());
}

void TXInstallDlg::SetupPages(TXCustomInstallEngine* engine) {
    engine_ = engine;
    TXInstall* script = engine->Script();
    const TXInstallRunState& state = InstallRunState();
    setWindowTitle(Text(Texts::Setup) + QStringLiteral(": ") + script->Title);
    TXUIDesignObject* design = script->Design();
    Control<TXImage>(QStringLiteral("TopImage"))->SetImage(design->TopImage());
    auto* caption = Control<TXEffectLabel>(QStringLiteral("PageLabel"));
    if (design->FontColor != 0 || design->ShadowColor != 0) {
        caption->SetFontColor(StyleServicesOf(this)->SystemColor(design->FontColor));
        caption->SetShadowColor(design->ShadowColor);
    }
    fillWelcome();
    fillFolders();
    Control<TXCheckBox>(QStringLiteral("CreateShortcutChk"))
        ->setVisible(script->optShowCreateDesktopShortcut);
    const bool launch =
        script->AppItems()->Count() > 0 && !script->AppItems()->Items(0)->Launch.isEmpty();
    Control<TXCheckBox>(QStringLiteral("LaunchChk"))->setVisible(launch);
    Control<TXLabel>(QStringLiteral("FinishLabel"))
        ->SetCaption(SafeFormat(Text(Texts::Finished), {script->Title}));

    TXPageSequenceFacts facts;
    facts.Readme = !script->GetReadmeText().isEmpty();
    facts.License = !script->GetLicenseText().isEmpty();
    facts.Folder = !script->DefaultFolderName.isEmpty();
    facts.Group = !script->DefaultGroupName.isEmpty();
    facts.Upgrade = !state.OldFolder.isEmpty() && script->UpgradeItems().Count() > 0;
    installed_ = false;
    flow_.Start(BuildPageSequence(facts));
}

void TXInstallDlg::fillWelcome() {
    TXInstall* script = engine_->Script();
    Control<TXLabel>(QStringLiteral("WelcomeTitleLabel"))->SetCaption(script->Title);
    QString welcome = SafeFormat(Text(Texts::Welcome), {script->Title});
    const QString extra = script->FindText(InstallRunState().LanguageID, QStringLiteral("welcome"));
    if (!extra.isEmpty())
        welcome += QStringLiteral("\n\n") + extra;
    Control<TXLabel>(QStringLiteral("WelcomeDefaultLabel"))->SetCaption(welcome);
    Control<TXLabel>(QStringLiteral("CopyLabel"))
        ->SetCaption(script->FindText(InstallRunState().LanguageID, QStringLiteral("copyright")));
    welcomeComponents_->Clear();
    for (const TXAppRow& row : AppRows(*script, InstallRunState().LanguageID)) {
        if (row.Required)
            welcomeComponents_->AddRequired(row.Text, nullptr);
        else
            welcomeComponents_->AddCheck(row.Text, true, nullptr);
    }
    Control<TXScrollBox>(QStringLiteral("WelcomeScroll"))->setVisible(script->optShowApps);
    placeWelcomeRows();
}

void TXInstallDlg::placeWelcomeRows() {
    // The rows start 8 pixels below the welcome text, however many lines it took, and reach
    // down to the copyright line.
    auto* text = Control<TXLabel>(QStringLiteral("WelcomeDefaultLabel"));
    auto* scroll = Control<TXScrollBox>(QStringLiteral("WelcomeScroll"));
    auto* copy = Control<TXLabel>(QStringLiteral("CopyLabel"));
    const int top = text->geometry().bottom() + 1 + Scaled(8);
    scroll->SetBounds(
        QRect(scroll->x(), top, scroll->width(), std::max(0, copy->y() - Scaled(8) - top)));
    FitComponents(scroll, welcomeComponents_);
}

bool TXInstallDlg::isUpdate() const {
    const TXInstall* script = engine_->Script();
    return script->optAppUpdate || script->optAppAddOn;
}

void TXInstallDlg::fillFolders() {
    TXInstall* script = engine_->Script();
    const TXInstallRunState& state = InstallRunState();
    Control<TXLabel>(QStringLiteral("FolderAppLabel"))
        ->SetCaption(isUpdate() ? SafeFormat(Text(Texts::UpdateFolderLabel), {script->UpdateTitle})
                                : SafeFormat(Text(Texts::FolderLabel), {script->Title}));
    if (!script->DefaultFolderName.isEmpty()) {
        const QString start =
            isUpdate() ? QDir::homePath() : ApplyStringFunctions(script->DefaultFolderName);
        auto* edit = Control<QLineEdit>(QStringLiteral("DestFolderEdit"));
        selectFolder(Control<TXShellTreeView>(QStringLiteral("DestFolderTree")), start);
        edit->setText(start);
    }
    if (!script->DefaultGroupName.isEmpty()) {
        auto* list = Control<QListWidget>(QStringLiteral("ExistingFoldersList"));
        list->clear();
        const QDir programs(SpecialFolderPath(kProgramsFolderID));
        list->addItems(programs.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name));
        Control<QLineEdit>(QStringLiteral("StartMenuFolderEdit"))
            ->setText(ApplyStringFunctions(script->DefaultGroupName));
    }
    if (!state.OldFolder.isEmpty()) {
        selectFolder(Control<TXShellTreeView>(QStringLiteral("UpgradeFolderTree")),
                     state.OldFolder);
        Control<QLineEdit>(QStringLiteral("UpgradeFolderEdit"))->setText(state.OldFolder);
    }
}

void TXInstallDlg::selectFolder(TXShellTreeView* tree, const QString& folder) {
    // The tree's own change would put the folder's parent in the edit; the caller sets it.
    const auto handler = std::exchange(tree->OnPathChanged, nullptr);
    QString path = QDir::cleanPath(folder);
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
        apps << TXMemberChoice{rows[i].AppIdx, welcomeComponents_->IsChecked(i)};
        checked << welcomeComponents_->IsChecked(i);
    }
    ApplyAppChoices(state.SelectedComponents, apps);
    if (script->ComponentItems().Count() == 0)
        return;
    componentsList_->Clear();
    for (const TXComponentRow& row : ComponentRows(*script, checked, state.LanguageID)) {
        switch (row.RowKind) {
        case TXComponentRow::Title:
            componentsList_->AddTitle(row.Text, nullptr);
            break;
        case TXComponentRow::Check:
            componentsList_->AddCheck(row.Text, true, row.Item);
            break;
        case TXComponentRow::Required:
            componentsList_->AddRequired(row.Text, row.Item);
            break;
        }
    }
    FitComponents(Control<TXScrollBox>(QStringLiteral("ComponentsScroll")), componentsList_);
}

void TXInstallDlg::enterStart() {
    TXInstall* script = engine_->Script();
    TXInstallRunState& state = InstallRunState();
    if (!script->DefaultGroupName.isEmpty())
        state.GroupFolder = Control<QLineEdit>(QStringLiteral("StartMenuFolderEdit"))->text();
    TXSummaryFacts facts;
    facts.InstallFolder = state.InstallFolder;
    facts.GroupFolder = state.GroupFolder;
    // Every component of the script counts: one of an application left out is unchecked.
    QHash<const host::Object*, bool> rowChecked;
    for (int row = 0; row < componentsList_->CheckCount(); ++row)
        rowChecked.insert(componentsList_->CheckObject(row), componentsList_->IsChecked(row));
    QList<TXMemberChoice> apps, components;
    const TXUIItemList& componentItems = script->ComponentItems();
    for (int c = 0; c < componentItems.Count(); ++c)
        if (auto* component = dynamic_cast<TXUIComponentItem*>(componentItems.Items(c)))
            components << TXMemberChoice{component->Idx, rowChecked.value(component, false)};
    const TXUIAppCollection* appItems = script->AppItems();
    for (int a = 0; a < appItems->Count(); ++a) {
        const TXUIAppItem* app = appItems->Items(a);
        const bool checked = welcomeComponents_->IsChecked(a);
        apps << TXMemberChoice{app->AppIdx, checked};
        if (!checked)
            continue;
        QStringList chosen;
        for (int c = 0; c < componentItems.Count(); ++c) {
            auto* component = dynamic_cast<TXUIComponentItem*>(componentItems.Items(c));
            if (component && component->AppIdx == app->AppIdx && rowChecked.value(component))
                chosen << component->Title;
        }
        facts.Chosen << qMakePair(app->Title, chosen);
    }
    ApplyComponentChoices(state.SelectedComponents, apps, components);
    state.CreateDesktopShortcut =
        script->optShowCreateDesktopShortcut &&
        Control<TXCheckBox>(QStringLiteral("CreateShortcutChk"))->Checked();
    facts.DesktopShortcut = state.CreateDesktopShortcut;

    auto* summary = Control<TXRichEdit>(QStringLiteral("SettingsRE"));
    summary->clear();
    QTextCursor cursor(summary->document());
    bool first = true;
    for (const TXSummaryLine& line : StartSummary(facts)) {
        if (!std::exchange(first, false))
            cursor.insertBlock();
        if (line.Level > 0) {
            QTextListFormat list;
            list.setStyle(line.Level == 1 ? QTextListFormat::ListDisc
                                          : QTextListFormat::ListCircle);
            list.setIndent(line.Level);
            cursor.createList(list);
        } else {
            QTextBlockFormat plain;
            cursor.setBlockFormat(plain);
        }
        cursor.insertText(line.Text);
    }
}

bool TXInstallDlg::LoadPageText(TXInstallPage page) {
    const TXInstall* script = engine_->Script();
    const QString text = page == ipReadme ? script->GetReadmeText() : script->GetLicenseText();
    SetDocumentText(Control<TXRichEdit>(page == ipReadme ? QStringLiteral("ReadmeRE")
                                                         : QStringLiteral("LicenseRE")),
                    text);
    return !text.isEmpty();
}

int TXInstallDlg::ComponentCheckRows() const {
    return componentsList_->CheckCount();
}

bool TXInstallDlg::AcceptFolder() {
    TXInstall* script = engine_->Script();
    const QString folder =
        WithSlash(QDir::cleanPath(Control<QLineEdit>(QStringLiteral("DestFolderEdit"))->text()));
    if (CheckInstallFolder(folder) != TXFolderVerdict::Usable) {
        ShowInstallMessage(SafeFormat(Text(Texts::CannotInstallHere), {folder}),
                           Text(Texts::ErrorCaption), miError);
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

void TXInstallDlg::TakeUpgradeFolder() {
    InstallRunState().OldFolder =
        WithSlash(Control<QLineEdit>(QStringLiteral("UpgradeFolderEdit"))->text());
}

void TXInstallDlg::ShowPage(TXInstallPage page) {
    for (int i = 0; i < kInstallPageCount; ++i)
        Control<QWidget>(InstallPageName(TXInstallPage(i)))->setVisible(i == page);
    if (page == ipStart)
        enterStart();
    setButtons(page);
}

void TXInstallDlg::setButtons(TXInstallPage page) {
    if (!engine_)
        return;
    const TXPageButtons& buttons = PageButtons(page);
    Control<TXEffectLabel>(QStringLiteral("PageLabel"))->SetCaption(Text(buttons.CaptionKey));
    auto* back = Control<TXButton>(QStringLiteral("BackBtn"));
    auto* next = Control<TXButton>(QStringLiteral("NextBtn"));
    auto* cancel = Control<TXButton>(QStringLiteral("CancelBtn"));
    back->setVisible(buttons.BackVisible);
    next->setVisible(buttons.NextVisible);
    next->SetCaption(buttons.NextKey ? Text(buttons.NextKey) : NextText());
    next->setEnabled(page != ipLicense ||
                     Control<TXCheckBox>(QStringLiteral("LicenseChk"))->Checked());
    cancel->setVisible(buttons.CancelVisible);
    cancel->setEnabled(buttons.CancelEnabled);
    if (buttons.CancelKey)
        cancel->SetCaption(Text(buttons.CancelKey));
    (buttons.NextVisible ? next : cancel)->setFocus();
}

bool TXInstallDlg::Install() {
    engine_->OnProgress = [this](TXUISection kind, int percent, const QString& text) {
        Progress(kind, percent, text);
    };
    const QScopedValueRollback working(working_, true);
    Progress(isTemp, 1, QString());
    installed_ = engine_->Install();
    return installed_;
}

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

void TXInstallDlg::showProgress(const char* fileLabel, const char* bar, int percent,
                                const QString& text) {
    Control<TXLabel>(QLatin1String(fileLabel))->SetCaption(text);
    Control<QProgressBar>(QLatin1String(bar))->setValue(std::clamp(percent, 0, 100));
    QCoreApplication::processEvents();
}

void TXInstallDlg::Progress(int, int percent, const QString& text) {
    showProgress("FileLabel", "InstallProgressBar", percent, text);
}

void TXInstallDlg::UpgradeProgress(int, int percent, const QString& text) {
    showProgress("UpgradeFileLabel", "UpgradeProgressBar", percent, text);
}

void TXInstallDlg::BackBtnClick() {
    flow_.Back();
}

void TXInstallDlg::NextBtnClick() {
    if (engine_ && !working_)
        flow_.Next();
}

void TXInstallDlg::CancelBtnClick() {
    if (flow_.Cancel())
        close();
}

void TXInstallDlg::LicenseChkClick() {
    if (ActivePage() == ipLicense)
        setButtons(ipLicense);
}

void TXInstallDlg::ExistingFoldersListClick() {
    if (QListWidgetItem* item =
            Control<QListWidget>(QStringLiteral("ExistingFoldersList"))->currentItem())
        Control<QLineEdit>(QStringLiteral("StartMenuFolderEdit"))->setText(item->text());
}

void TXInstallDlg::DestFolderTreeChange(const QString& path) {
    QString folder = path;
    if (!isUpdate())
        folder = WithSlash(folder) + engine_->Script()->DefaultFolderExt;
    Control<QLineEdit>(QStringLiteral("DestFolderEdit"))->setText(folder);
}

void TXInstallDlg::UpgradeFolderTreeChange(const QString& path) {
    Control<QLineEdit>(QStringLiteral("UpgradeFolderEdit"))->setText(path);
}

void TXInstallDlg::RichEditURLClick(host::Object*, const QString& url, TXMouseButton button) {
    // Only web and mail addresses open: a link in the payload's text never starts a program
    // or opens a local file.
    if (button == mbLeft && IsOpenableLink(url))
        OpenRichTextLink(url);
}

bool TXInstallDlg::FormCloseQuery() {
    if (closing_)
        return true;
    const TXInstall* script = engine_ ? engine_->Script() : nullptr;
    const TXUIAppItem* app =
        script && script->AppItems()->Count() > 0 ? script->AppItems()->Items(0) : nullptr;
    auto* launch = Control<TXCheckBox>(QStringLiteral("LaunchChk"));
    const bool launchWanted =
        app && !app->Launch.isEmpty() && launch->isVisibleTo(this) && launch->Checked();
    switch (CloseAction(ActivePage(), working_, launchWanted)) {
    case TXCloseAction::Refuse:
        return false;
    case TXCloseAction::Launch: {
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
        event->ignore();
        return;
    }
    closing_ = true;
    setResult(installed_ ? 1 : 2);
    TXWinForm::closeEvent(event);
}

void TXInstallDlg::reject() {
    // Escape and the window's close box ask the same question as Cancel.
    if (mayClose()) {
        closing_ = true;
        done(installed_ ? 1 : 2);
    }
}

} // namespace XInstall
