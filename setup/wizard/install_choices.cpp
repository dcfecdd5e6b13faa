/*
 * Turns the script and the state of the user's boxes into plain lists and sets without touching a
 * control, so the wizard's pages only have to display the results. TXInstallDlg reads its flags
 * from boxes made in the order of AppRows and passes them to ComponentRows, which makes that order
 * a contract between them. ApplyAppChoices and later ApplyComponentChoices write to the same
 * selection, and StartSummary lays out the outcome as lines with a level.
 */
#include "setup/wizard/install_choices.h"

#include "setup/actions/shell_actions.h"
#include "setup/classes/language_texts.h"

namespace XInstall {

QList<TXAppRow> AppRows(const TXInstall& script, int32_t lgID) {
    QList<TXAppRow> rows;
    const TXUIAppCollection* apps = script.AppItems();
    for (int i = 0; i < apps->Count(); ++i) {
        const TXUIAppItem* app = apps->Items(i);
        QString extension = app->TitleExtensionText(lgID);
        if (app->optRequired) {
            if (!extension.isEmpty())
                extension += u' ';
            // With title A, extension B and the required text R the row reads "A B (R)"; without
            // an extension it reads "A (R)".
            extension += u'(' + LgText(QStringLiteral("ywjihojcviyg")) + u')';
        }
        TXAppRow row;
        row.Text = extension.isEmpty() ? app->Title : app->Title + u' ' + extension;
        row.Required = app->optRequired;
        row.AppIdx = app->AppIdx;
        rows << row;
    }
    return rows;
}

QList<TXComponentRow> ComponentRows(const TXInstall& script, const QList<bool>& appChecked,
                                    int32_t lgID) {
    QList<TXComponentRow> rows;
    const TXUIAppCollection* apps = script.AppItems();
    const TXUIItemList& components = script.ComponentItems();
    // Ends with the shorter of the two lists, so an application without a flag counts as
    // unchecked.
    for (int a = 0; a < apps->Count() && a < appChecked.size(); ++a) {
        if (!appChecked[a])
            continue;
        const TXUIAppItem* app = apps->Items(a);
        if (apps->Count() > 1 && app->optShowComponentsTitle)
            rows << TXComponentRow{TXComponentRow::Title, app->Title, nullptr};
        for (int c = 0; c < components.Count(); ++c) {
            auto* component = dynamic_cast<TXUIComponentItem*>(components.Items(c));
            if (!component || component->AppIdx != app->AppIdx)
                continue;
            // Language 0 marks a component for every language; another number has to equal lgID.
            const int32_t language = component->GetLgID();
            if (language != 0 && language != lgID)
                continue;
            rows << TXComponentRow{component->Required ? TXComponentRow::Required
                                                       : TXComponentRow::Check,
                                   component->Title, component};
        }
    }
    return rows;
}

void ApplyAppChoices(TXComponentSet& selected, const QList<TXMemberChoice>& apps) {
    for (const TXMemberChoice& app : apps)
        selected.set(app.Member, app.Checked);
}

void ApplyComponentChoices(TXComponentSet& selected, const QList<TXMemberChoice>& apps,
                           const QList<TXMemberChoice>& components) {
    // Clearing comes before setting because both lists share one numbering: with component 3
    // unchecked and application 3 checked, member 3 is cleared here and set again below. Unchecked
    // applications are not cleared here; that is left to ApplyAppChoices.
    for (const TXMemberChoice& component : components)
        if (!component.Checked)
            selected.reset(component.Member);
    for (const auto& choices : {components, apps})
        for (const TXMemberChoice& choice : choices)
            if (choice.Checked)
                selected.set(choice.Member);
}

bool OffersDesktopShortcut(const TXInstall& script) {
    return script.optShowCreateDesktopShortcut && !IsWithoutDesktop(kDesktopFolderID);
}

QList<TXSummaryLine> StartSummary(const TXSummaryFacts& facts) {
    QList<TXSummaryLine> lines;
    const auto part = [&](const char* heading, const QString& value) {
        lines << TXSummaryLine{LgText(QLatin1String(heading)) + u':', 0} << TXSummaryLine{value, 0}
              << TXSummaryLine{};
    };
    if (!facts.InstallFolder.isEmpty())
        part("ycnozfwzjfjw", facts.InstallFolder);
    if (!facts.GroupFolder.isEmpty())
        part("ycmdzwcfwuyn", facts.GroupFolder);
    // This heading appears even when nothing is chosen, unlike the two parts above, which are left
    // out when empty.
    lines << TXSummaryLine{LgText(QStringLiteral("ycgfaoxjouwl")) + u':', 0};
    for (const auto& [app, components] : facts.Chosen) {
        lines << TXSummaryLine{app, 1};
        for (const QString& component : components)
            lines << TXSummaryLine{component, 2};
    }
    lines << TXSummaryLine{};
    if (facts.DesktopShortcut)
        lines << TXSummaryLine{LgText(QStringLiteral("ytvgsqbseuch")), 0};
    return lines;
}

} // namespace XInstall
