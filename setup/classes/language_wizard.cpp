/*
 * Keeps languages as headers that hold their whole container, so AddLanguage parses a container to
 * check it and SelectLanguage parses it again before its texts go to GlobalLg. Two lists share
 * those headers: languages_ has the accepted ones, visible_ the offered ones in display order, and
 * SelectLanguage's index counts in visible_. AppID and AppVer must be set before languages are
 * added; a later change of Locales or DefaultLgID needs RefreshLanguages.
 */
#include "setup/classes/language_wizard.h"

#include "setup/classes/language_texts.h"

#include "core/locale/locale_id_list.h"
#include "host/owned.h"

namespace XInstall {

TXLgWizard::TXLgWizard() = default;

bool TXLgWizard::AddLanguage(const QByteArray& container) {
    if (container.isEmpty())
        return false;
    host::Owned<TXLgProject> project(host::Construct<TXLgProject>());
    project->AppID = AppID;
    project->AppVer = AppVer;
    if (!ReadLgProject(container, project.get()) || languages_.IndexOfLgID(project->GetLgID()) >= 0)
        return false;
    auto* header = host::Construct<TXLgHeader>();
    header->Assign(project.get());
    header->Stream = container;
    languages_.Add(header);
    RefreshLanguages();
    return true;
}

void TXLgWizard::Clear() {
    // visible_ points at headers held by languages_, so it is emptied before they go.
    visible_.Clear();
    languages_.Clear();
}

void TXLgWizard::RefreshLanguages() {
    visible_.Clear();
    for (const QString& line : Locales) {
        bool ok = false;
        const int32_t id = line.trimmed().toInt(&ok);
        const int i = languages_.IndexOfLgID(ok ? id : XCore::kDefaultLgID);
        // Two entries can lead to one language: "9" and "x" both ask for 9, and the second is
        // dropped.
        if (i >= 0 && visible_.IndexOf(languages_.Items(i)) < 0)
            visible_.Add(languages_.Items(i));
    }
    // With Locales empty, or naming no language that was added, everything is offered.
    if (visible_.Count() == 0)
        for (int i = 0; i < languages_.Count(); ++i)
            visible_.Add(languages_.Items(i));
    visible_.Sort(DefaultLgID);
}

bool TXLgWizard::SelectLanguage(int index) {
    if (index < 0 || index >= visible_.Count())
        return false;
    host::Owned<TXLgProject> project(host::Construct<TXLgProject>());
    project->AppID = AppID;
    project->AppVer = AppVer;
    bool ok = ReadLgProject(visible_.Items(index)->Stream, project.get());
    if (!ok) {
        const int loaded = visible_.IndexOfLoaded();
        if (loaded < 0)
            return false;
        // The failed read may have filled part of the project, which would mix with the fallback's
        // texts.
        project->Words()->Clear();
        project->Binaries()->Clear();
        ok = ReadLgProject(visible_.Items(loaded)->Stream, project.get());
    }
    if (ok)
        ApplyLgProject(project.get(), GlobalLg());
    return ok;
}

bool TXLgWizard::SwitchTo(int32_t lgID) {
    const int i = visible_.IndexOfLgID(lgID);
    return SelectLanguage(i >= 0 ? i : 0);
}

int TXLgWizard::CurrentIndex() const {
    const int32_t id = GlobalLg().LgID();
    return id < 0 ? -1 : visible_.IndexOfLgID(id);
}

TXLgWizard& InstallerLgWizard() {
    static TXLgWizard* wizard = new TXLgWizard;
    return *wizard;
}

} // namespace XInstall
