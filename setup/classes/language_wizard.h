#pragma once
// The installer's language wizard: the languages it may show (its built-in one and those of
// the payload), which of them it offers and in what order, and the one whose texts are
// loaded into the installer's language (GlobalLg). Every language container it takes must
// carry its AppID and AppVer.
#include "setup/classes/language_headers.h"

#include <QByteArray>
#include <QStringList>

namespace XInstall {

// The application and version that every language container of the installer carries.
inline constexpr quint32 kSetupLanguageAppID = 111;
inline constexpr quint32 kSetupLanguageAppVer = 400;

class TXLgWizard {
public:
    TXLgWizard();

    quint32 AppID = 0;
    quint32 AppVer = 0;
    // The language offered first.
    int32_t DefaultLgID = 9;
    // The ids of the languages to offer, in order; empty offers every language (an entry
    // that is no number stands for 9).
    QStringList Locales;

    // Adds a language container held in memory. False (nothing added) when it is no
    // language container of AppID and AppVer, or a language of its id is there already.
    bool AddLanguage(const QByteArray& container);
    // Forgets every language (the loaded texts stay).
    void Clear();
    // Rebuilds the offered languages from Locales, sorted with DefaultLgID first, then by
    // name.
    void RefreshLanguages();
    const TXLgHeaderList& VisibleLanguages() const { return visible_; }

    // Loads the offered language at Index into GlobalLg; when it cannot be read, the first
    // one that can. False when the index is out of range or nothing was loaded.
    bool SelectLanguage(int index);
    // Selects the offered language of id LgID, else the first offered one.
    bool SwitchTo(int32_t lgID);
    // The offered language whose texts are loaded; -1 when none is.
    int CurrentIndex() const;

private:
    TXLgHeaderList languages_;
    TXLgHeaderList visible_{false};
};

// The installer's language wizard (one per process).
TXLgWizard& InstallerLgWizard();

} // namespace XInstall
