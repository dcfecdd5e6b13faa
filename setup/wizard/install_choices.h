#pragma once
// What the user chooses in the installation wizard, worked out from the script: the rows of
// the applications on the Welcome page and of the components on the Components page, the
// members the choice selects, and the summary shown before installing.
#include "setup/script/file_items.h"
#include "setup/script/script.h"

#include <QList>

namespace XInstall {

// An application's row on the Welcome page: its title with the extension for the language; a
// required application's row says so and cannot be unchecked.
struct TXAppRow {
    QString Text;
    bool Required = false;
    uint8_t AppIdx = 0;
};
QList<TXAppRow> AppRows(const TXInstall& script, int32_t lgID);

// A row of the Components page: a checked application's title (when there are several
// applications and it asks for one), or one of its components for the language.
struct TXComponentRow {
    enum Kind { Title, Check, Required };
    Kind RowKind = Check;
    QString Text;
    TXUIComponentItem* Item = nullptr;
};
// AppChecked holds one flag per application, in order.
QList<TXComponentRow> ComponentRows(const TXInstall& script, const QList<bool>& appChecked,
                                    int32_t lgID);

// A member of the selection (an application's AppIdx or a component's Idx) and its box.
struct TXMemberChoice {
    uint8_t Member = 0;
    bool Checked = false;
};
// Leaving Welcome: each application enters the selection when checked and leaves it when not.
void ApplyAppChoices(TXComponentSet& selected, const QList<TXMemberChoice>& apps);
// Entering Start: the selection holds exactly the checked components (required ones are
// checked) besides the checked applications, so that a component unchecked after going back
// is not installed.
void ApplyComponentChoices(TXComponentSet& selected, const QList<TXMemberChoice>& apps,
                           const QList<TXMemberChoice>& components);

// Whether the Icons page offers a shortcut on the desktop: the script shows the choice and
// there is a desktop of the user's own to put it on (setup/actions/shell_actions.h).
bool OffersDesktopShortcut(const TXInstall& script);

// One line of the summary on the Start page: a heading or value (Level 0), an application
// (1, bulleted) or one of its components (2, bulleted below it).
struct TXSummaryLine {
    QString Text;
    int Level = 0;
};
struct TXSummaryFacts {
    QString InstallFolder, GroupFolder;
    // Each checked application's title followed by its checked components' titles.
    QList<QPair<QString, QStringList>> Chosen;
    bool DesktopShortcut = false;
};
// The folder, the menu folder, the chosen applications and components, and the desktop
// shortcut, under their headings with an empty line after each part.
QList<TXSummaryLine> StartSummary(const TXSummaryFacts& facts);

} // namespace XInstall
