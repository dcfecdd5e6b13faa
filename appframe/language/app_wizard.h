#pragma once
// The start-up object of the program: it keeps the list of available languages, reads
// language containers, puts the chosen language into the global language and lists the
// languages in menus and combo boxes, whose choice switches the language.
#include "appframe/language/language_header.h"
#include "core/components/msg_window.h"
#include "core/locale/locale_id_list.h"

#include <QPointer>
#include <memory>

class QComboBox;
class QMenu;

namespace XLoom {

class TXAppWizard : public XCore::XEngine::TXMsgWindow {
    X_OBJECT(TXAppWizard, XCore::XEngine::TXMsgWindow)
public:
    explicit TXAppWizard(host::Component* owner = nullptr);
    ~TXAppWizard() override;

    QString RegKey;
    QString DataExt;
    bool AllowReadOnly = false;
    host::NotifyEvent OnLanguageChanged;

    quint32 LgID = DefaultLgID;
    quint32 AppID = 0;
    quint32 AppVer = 0;
    // The language ids to offer (empty: all).
    XCore::TXLocaleIDStringList* Locales() const { return locales_; }
    TXLgHeaderList& Languages() { return languages_; }
    TXLgHeaderList& VisibleLanguages() { return visible_; }
    // Menus and combo boxes that list the languages (not owned; a destroyed one is dropped).
    void AddLanguageControl(QObject* control);

    // Registers a language container held in memory. Refused without a message: an empty
    // one, one that is not a language container of AppID and AppVer, one whose language is
    // registered already.
    bool AddLanguage(std::shared_ptr<const QByteArray> container);
    // VisibleLanguages anew (the languages of Locales, or all), sorted, and the controls
    // refilled. Nothing happens while language changes are locked.
    void RefreshLanguages();
    // A menu gets one exclusive checkable action per visible language, a combo box one item
    // each; the current language is the chosen one.
    void FillLanguageControl(QObject* control);
    // The language chosen in a control (an action of a filled menu, or a combo box).
    void LanguageClick(QObject* sender);
    // Selects the visible language LgID, or the first when none has it.
    void ApplyLanguage();
    // Reads visible language Index into the global language; when it cannot be read, the
    // first language held in memory; when that fails too, the previous texts stay.
    // Subscribers run once in every case but an index out of range. The result says
    // whether the last read succeeded.
    bool SelectLanguage(int index);

protected:
    virtual void LanguageChanged();

private:
    bool readLanguage(TXLgHeader* header, TXLgProject* project);
    void markControls(int index);

    XCore::TXLocaleIDStringList* locales_ = nullptr;
    TXLgHeaderList languages_{true};
    TXLgHeaderList visible_{false};
    QList<QPointer<QObject>> controls_;
    std::unique_ptr<QObject> signals_; // the receiver of the controls' signals
};

// The wizard created last (nullptr once it is destroyed).
TXAppWizard* AppWizard();

} // namespace XLoom
