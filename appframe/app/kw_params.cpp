/*
 * Collects the command line's words once, in Initialized, and looks them up by a linear search.
 */
#include "appframe/app/kw_params.h"

#include "core/base/singleton.h"
#include "core/base/text_compare.h"
#include "host/system_folders.h"

#include <QCoreApplication>

namespace XLoom {

X_DEFINE_CLASS(TXKWParams)

namespace {

XCore::TXSingleton<TXKWParams> instance;

} // namespace

void TXKWParams::Initialized() {
    TXInitializableObject::Initialized();
    words_.clear();
    words_ << host::ProgramFilePath();
    // Without a Qt application object the list holds the program's file alone. Otherwise mid(1)
    // drops Qt's own first argument, since word 0 is already there.
    if (QCoreApplication::instance())
        words_ << QCoreApplication::arguments().mid(1);
}

int TXKWParams::IndexOf(const QString& name) const {
    const bool prefix = name.contains(u':');
    for (int i = 0; i < words_.size(); ++i) {
        const QString& word = words_[i];
        // "-lang:" compares six characters and finds "-LANG:de"; "-lang" has to equal the whole
        // word and does not.
        if (prefix ? XCore::SameTextAscii(word.left(name.size()), name)
                   : XCore::SameTextAscii(word, name))
            return i;
    }
    return -1;
}

TXKWParams* KWParams() {
    return instance.Get();
}

void StartupKWParams() {
    instance.Startup();
}

void ShutdownKWParams() {
    instance.Shutdown();
}

} // namespace XLoom
