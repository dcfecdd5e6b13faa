/*
 * Builds the wizard's pages from tables of rows and keeps typed handles to the controls that the
 * wizard fills or reads. Each constructor names its page to TXSetupPage, which makes the hidden
 * panel, and then adds its rows to that panel. Places are design pixels on the 472 by 247 page,
 * and the anchors say which edges a row follows when the page grows. Rows passed through Keyed get
 * their text from SetTexts; the others are left for the wizard to fill. The two component lists
 * have no fitted size until PlaceList or FitList runs.
 */
#include "setup/wizard/pages/install_pages.h"

#include "setup/controls/components_panel.h"
#include "setup/wizard/install_texts.h"
#include "setup/wizard/pages/welcome_layout.h"

#include "appframe/controls/buttons.h"
#include "appframe/controls/panels.h"
#include "appframe/indicators/progress_bar.h"
#include "appframe/richedit/rich_edit.h"
#include "appframe/shell/shell_tree_view.h"
#include "appframe/window/control_maker.h"
#include "appframe/window/form_metrics.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>

#include <algorithm>

namespace XInstall {

using namespace XLoom;
namespace Texts = InstallTexts;

namespace {

// The welcome page's title in the bold 10-point interface font.
constexpr int kTitleHeight = 20;
// In points, unlike the height above: 10 points at 96 dots per inch are about 13 pixels, which fit
// the 20-pixel row.
constexpr int kTitlePoints = 10;
// Between the welcome text, the list of applications and the copyright line.
constexpr int kWelcomeGap = 8;

// Texts of the payload shown as they are, their links clickable.
TXRichEdit* ReadOnly(TXRichEdit* edit) {
    // Handing the edit back lets the call wrap rows.Add and still yield the typed pointer for the
    // page's handle.
    edit->SetReadOnly(true);
    return edit;
}

// The components panel spans the scroll box's page (less the vertical bar when the rows need
// it) and the page takes the panel's height. Worked out from the box's own size: a hidden
// box's viewport is sized only when it shows.
void FitComponents(TXScrollBox* scroll, TXComponentsPanel* panel) {
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int inside = scroll->contentsRect().width();
    // The rows are tried at the full width first, because only their height at that width tells
    // whether a bar is needed.
    panel->SetRowsWidth(inside);
    const bool bar = panel->height() > scroll->contentsRect().height();
    // A bar only where the rows need one: a style may keep an idle bar in sight.
    scroll->setVerticalScrollBarPolicy(bar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // The bar takes its width from the rows: 440 pixels inside and a bar of 16 leave 424.
    const int width = bar ? inside - scroll->verticalScrollBar()->sizeHint().width() : inside;
    // The width may have shrunk since the first try, so the rows are laid out again before the
    // page below takes the panel's height.
    panel->SetRowsWidth(width);
    scroll->widget()->resize(width, panel->height());
}

TXComponentsPanel* ComponentsIn(host::Component* owner, TXScrollBox* scroll, const char* name) {
    // The keyboard goes to the rows' boxes, not to the box that holds them (which scrolls to
    // the box that has the keyboard).
    scroll->setFocusPolicy(Qt::NoFocus);
    // The panel is made inside the box's inner page and not as a row of the table, since its size
    // follows from its rows and is set by FitComponents.
    return MakeControl<TXComponentsPanel>(owner, scroll->widget(), QLatin1String(name));
}

} // namespace

TXWelcomePage::TXWelcomePage(TXControlRows& rows, QWidget* pageArea, host::Component* owner)
    : TXSetupPage(rows, pageArea, ipWelcome) {
    // clang-format off
    Title = OneLine(rows.Add<TXLabel>(panel_, {"WelcomeTitleLabel", PageRow(14, kTitleHeight), alNone, kAlongTop}));
    Text = Wrapping(rows.Add<TXLabel>(panel_, {"WelcomeDefaultLabel", PageRow(42, kLabelHeight), alNone, kAlongTop}));
    // Only the designed place: PlaceList later moves the top and bottom to suit the wrapped text,
    // and keeps the left and width from here.
    Scroll = rows.Add<TXScrollBox>(panel_, {"WelcomeScroll", PageRow(66, 148), alNone, kEveryEdge});
    Copyright = OneLine(rows.Add<TXLabel>(panel_, {"CopyLabel", PageRow(222, kLabelHeight), alNone, kAlongBottom}));
    // clang-format on
    Apps = ComponentsIn(owner, Scroll, "WelcomeComponents");
    // A changed copy of the label's own font, so that the family stays the one the interface uses.
    QFont bold = Title->font();
    bold.setBold(true);
    bold.setPointSize(kTitlePoints);
    Title->setFont(bold);
}

void TXWelcomePage::PlaceList() {
    // Call this after the text and the page have their present size, as both neighbours' places
    // are read here. The top and height are worked out afresh from them, so repeated calls do not
    // make the list creep.
    Scroll->SetBounds(WelcomeListPlace(Text->geometry(), Scroll->geometry(), Copyright->geometry(),
                                       Scaled(kWelcomeGap)));
    // Must follow SetBounds, because the fitting compares the rows with the box's new height.
    FitComponents(Scroll, Apps);
}

TXReadmePage::TXReadmePage(TXControlRows& rows, QWidget* pageArea)
    : TXSetupPage(rows, pageArea, ipReadme) {
    Text =
        ReadOnly(rows.Add<TXRichEdit>(panel_, {"ReadmeRE", PageRow(12, 223), alNone, kEveryEdge}));
}

TXLicensePage::TXLicensePage(TXControlRows& rows, QWidget* pageArea)
    : TXSetupPage(rows, pageArea, ipLicense) {
    // clang-format off
    Text = ReadOnly(rows.Add<TXRichEdit>(panel_, {"LicenseRE", PageRow(12, 196), alNone, kEveryEdge}));
    // Tied to the bottom edge while the text above is tied to every edge, so a taller page gives
    // its extra height to the text. As designed the text ends at 12 + 196 = 208, 10 pixels above
    // this box.
    Accept = Keyed(rows.Add<TXCheckBox>(panel_, {"LicenseChk", PageRow(218, kCheckHeight), alNone, kAlongBottom}), Texts::AcceptLicense);
    // clang-format on
}

TXComponentsPage::TXComponentsPage(TXControlRows& rows, QWidget* pageArea, host::Component* owner)
    : TXSetupPage(rows, pageArea, ipComponents) {
    Scroll =
        rows.Add<TXScrollBox>(panel_, {"ComponentsScroll", PageRow(12, 223), alNone, kEveryEdge});
    List = ComponentsIn(owner, Scroll, "ComponentsList");
}

void TXComponentsPage::FitList() {
    FitComponents(Scroll, List);
}

TXFolderPage::TXFolderPage(TXControlRows& rows, QWidget* pageArea)
    : TXSetupPage(rows, pageArea, ipFolder) {
    // clang-format off
    Caption = Wrapping(rows.Add<TXLabel>(panel_, {"FolderAppLabel", PageRow(12, 2 * kLabelHeight), alNone, kAlongTop}));
    // Nothing here links the edit to the tree below; whoever fills the page has to keep the two on
    // the same folder.
    Folder = rows.Add<QLineEdit>(panel_, {"DestFolderEdit", PageRow(50, kEditHeight), alNone, kAlongTop});
    Tree = rows.Add<TXShellTreeView>(panel_, {"DestFolderTree", PageRow(78, 157), alNone, kEveryEdge});
    // clang-format on
}

TXIconsPage::TXIconsPage(TXControlRows& rows, QWidget* pageArea)
    : TXSetupPage(rows, pageArea, ipIcons) {
    // clang-format off
    Keyed(Wrapping(rows.Add<TXLabel>(panel_, {"IconsIntroLabel", PageRow(8, kLabelHeight), alNone, kAlongTop})), Texts::MenuFolderIntro);
    Keyed(Wrapping(rows.Add<TXLabel>(panel_, {"IconsHintLabel", PageRow(26, kLabelHeight), alNone, kAlongTop})), Texts::MenuFolderHint);
    // The colon is a suffix that SetTexts adds in every language, so the translated text must not
    // bring its own.
    Keyed(OneLine(rows.Add<TXLabel>(panel_, {"MenuFolderLabel", PageRow(50, kLabelHeight), alNone, kAlongTop})), Texts::MenuFolder, ":");
    MenuFolder = rows.Add<QLineEdit>(panel_, {"StartMenuFolderEdit", PageRow(68, kEditHeight), alNone, kAlongTop});
    Keyed(OneLine(rows.Add<TXLabel>(panel_, {"ExistingFoldersLabel", PageRow(96, kLabelHeight), alNone, kAlongTop})), Texts::ExistingFolders, ":");
    ExistingFolders = rows.Add<QListWidget>(panel_, {"ExistingFoldersList", PageRow(114, 96), alNone, kEveryEdge});
    // Starts ticked, so a user who passes the page untouched has chosen the shortcut.
    DesktopShortcut = Keyed(rows.Add<TXCheckBox>(panel_, {"CreateShortcutChk", PageRow(218, kCheckHeight), alNone, kAlongBottom}), Texts::DesktopShortcut);
    // clang-format on
    DesktopShortcut->SetChecked(true);
}

TXStartPage::TXStartPage(TXControlRows& rows, QWidget* pageArea)
    : TXSetupPage(rows, pageArea, ipStart) {
    // clang-format off
    Keyed(Wrapping(rows.Add<TXLabel>(panel_, {"ReadyLabel", PageRow(12, kLabelHeight), alNone, kAlongTop})), Texts::ReadyToInstall);
    Keyed(Wrapping(rows.Add<TXLabel>(panel_, {"ClickInstallLabel", PageRow(30, kLabelHeight), alNone, kAlongTop})), Texts::ClickInstall);
    Keyed(OneLine(rows.Add<TXLabel>(panel_, {"SettingsLabel", PageRow(56, kLabelHeight), alNone, kAlongTop})), Texts::Settings, ":");
    Summary = ReadOnly(rows.Add<TXRichEdit>(panel_, {"SettingsRE", PageRow(74, 161), alNone, kEveryEdge}));
    // clang-format on
}

// One class serves two pages: the page value names the panel and the names argument names the
// rows, so the controls of both pages can be told apart.
TXProgressPage::TXProgressPage(TXControlRows& rows, QWidget* pageArea, TXInstallPage page,
                               const TXProgressRowNames& names)
    : TXSetupPage(rows, pageArea, page) {
    // clang-format off
    Section = OneLine(rows.Add<TXLabel>(panel_, {names.Section, PageRow(72, kLabelHeight), alNone, kAlongTop}));
    File = PathLine(rows.Add<TXLabel>(panel_, {names.File, PageRow(92, kLabelHeight), alNone, kAlongTop}));
    Bar = rows.Add<TXProgressBar>(panel_, {names.Bar, PageRow(116, kProgressBarHeight), alNone, kAlongTop});
    // clang-format on
    Bar->setRange(0, 100);
}

void TXProgressPage::Show(int percent, const QString& text) {
    File->SetCaption(text);
    // QProgressBar ignores a value outside its range, so 130 would leave the bar where it stood;
    // clamped, it shows 100.
    Bar->setValue(std::clamp(percent, 0, 100));
    // Lets the label and bar repaint while the work keeps this thread busy. It also delivers
    // clicks and timers, so other handlers can run before Show returns, and the caller must be
    // ready for that.
    QCoreApplication::processEvents();
}

TXUpgradePage::TXUpgradePage(TXControlRows& rows, QWidget* pageArea)
    : TXSetupPage(rows, pageArea, ipUpgrade) {
    // clang-format off
    Keyed(Wrapping(rows.Add<TXLabel>(panel_, {"UpgradeIntroLabel", PageRow(12, kLabelHeight), alNone, kAlongTop})), Texts::UpgradeIntro);
    Keyed(OneLine(rows.Add<TXLabel>(panel_, {"InstalledInLabel", PageRow(40, kLabelHeight), alNone, kAlongTop})), Texts::InstalledIn, ":");
    Folder = rows.Add<QLineEdit>(panel_, {"UpgradeFolderEdit", PageRow(58, kEditHeight), alNone, kAlongTop});
    // Reaches down to 86 + 149 = 235, which leaves 12 pixels of the page free, the same as below
    // the folder page's tree.
    Tree = rows.Add<TXShellTreeView>(panel_, {"UpgradeFolderTree", PageRow(86, 149), alNone, kEveryEdge});
    // clang-format on
}

TXFinishPage::TXFinishPage(TXControlRows& rows, QWidget* pageArea)
    : TXSetupPage(rows, pageArea, ipFinish) {
    // clang-format off
    Text = Wrapping(rows.Add<TXLabel>(panel_, {"FinishLabel", PageRow(14, 2 * kLabelHeight), alNone, kAlongTop}));
    // Starts ticked, like the desktop shortcut.
    Launch = Keyed(rows.Add<TXCheckBox>(panel_, {"LaunchChk", PageRow(60, kCheckHeight), alNone, kAlongTop}), Texts::LaunchNow);
    // clang-format on
    Launch->SetChecked(true);
}

} // namespace XInstall
