/*
 * Fills a drop-down list from the language wizard's visible languages and hands the user's choice
 * back to that wizard. Fill adds the rows in the wizard's order, so a row's index is also the
 * wizard's index and chosen can pass it on unchanged.
 */
#include "setup/wizard/lg_combo_box.h"

#include "setup/classes/language_wizard.h"

#include "core/errors/exception_report.h"
#include "core/locale/kw_locale.h"

#include <QLocale>

namespace XInstall {

QString LocalLanguageName(int32_t lgID, const QString& fallback) {
    const QString iso = XCore::TXKWLocale::GetISOName(quint32(lgID));
    if (iso.isEmpty())
        return fallback;
    const QLocale locale(iso);
    // QLocale turns a code it does not know into the C locale, so this result means there is no
    // native name.
    if (locale.language() == QLocale::C)
        return fallback;
    QString name = locale.nativeLanguageName();
    if (name.isEmpty())
        return fallback;
    name[0] = name[0].toUpper();
    return name;
}

TXLgComboBox::TXLgComboBox(QWidget* parent) : QComboBox(parent), XLoom::TXControlProps(this) {
    connect(this, &QComboBox::activated, this,
            [this](int index) { XCore::RunGuarded([&] { chosen(index); }); });
}

void TXLgComboBox::SetShowLocalNames(bool value) {
    showLocalNames_ = value;
    Fill();
}

void TXLgComboBox::Fill() {
    filling_ = true;
    clear();
    const TXLgHeaderList& languages = InstallerLgWizard().VisibleLanguages();
    for (int i = 0; i < languages.Count(); ++i) {
        const TXLgHeader* header = languages.Items(i);
        addItem(showLocalNames_ ? LocalLanguageName(header->GetLgID(), header->Name())
                                : header->Name());
    }
    setCurrentIndex(InstallerLgWizard().CurrentIndex());
    filling_ = false;
}

void TXLgComboBox::chosen(int index) {
    // The activated signal also comes when the current row is picked again; that must not load the
    // language twice.
    if (!filling_ && index != InstallerLgWizard().CurrentIndex())
        InstallerLgWizard().SelectLanguage(index);
}

} // namespace XInstall
