/*
 * Makes a page's panel and writes its fixed texts. Rows registered through Keyed are filled by
 * SetTexts, which can run as often as the language changes.
 */
#include "setup/wizard/pages/setup_page.h"

#include "setup/classes/language_texts.h"

namespace XInstall {

TXSetupPage::TXSetupPage(XLoom::TXControlRows& rows, QWidget* pageArea, TXInstallPage page)
    : rows_(rows) {
    panel_ = rows.Add<XLoom::TXBarePanel>(pageArea, {InstallPageNameText(page),
                                                     QRect(QPoint(0, 0), kSetupPageSize),
                                                     XLoom::alNone, kEveryEdge});
    // The panels all start at the page area's corner, so a visible one could cover another.
    panel_->hide();
}

void TXSetupPage::SetTexts() const {
    for (const KeyedText& keyed : keyed_)
        if (keyed.Control)
            XLoom::SetControlCaption(keyed.Control, LgText(QLatin1String(keyed.Key)) +
                                                        QLatin1String(keyed.Suffix));
}

} // namespace XInstall
