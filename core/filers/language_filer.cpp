/*
 * Prepares a container filer for one language: BindLanguage adds the group that carries the
 * header, the group reports a header it has read through HeaderRead, and AfterLoad fails a load
 * that had no such report.
 */
#include "core/filers/language_filer.h"

#include "core/container/q_stream.h"

namespace XCore {

X_DEFINE_CLASS(TXLanguageFiler)

QString LanguageGroupName() {
    return QStringLiteral("Language");
}

QString LanguageWordsEntry() {
    return QStringLiteral("Words");
}

TXLanguageFiler::TXLanguageFiler() {
    ContainerClass = &TXQStream::StaticClass();
    Template.Init(kLanguageFileType, 0, 0, 0, 0, LanguageGroupName());
}

bool TXLanguageFiler::BeforeLoad() {
    // Without this reset, a header seen by an earlier load would let a later load without one
    // succeed.
    headerRead_ = false;
    return TXRStreamFiler::BeforeLoad();
}

void TXLanguageFiler::BindLanguage(host::Object* obj, int32_t bindMode, quint32 appID,
                                   quint32 appVer, host::Object* binaries,
                                   const host::MetaClass& groupClass) {
    // Replaces the zero ids the constructor put in the template.
    Template.Init(kLanguageFileType, int32_t(appID), int32_t(appVer), 0, 0, LanguageGroupName());
    // Project mode with null binaries matches neither branch, so no group is added.
    if (bindMode == lbmProject && binaries) {
        Groups.AddGroup(this, groupClass, obj, binaries);
    } else if (bindMode == lbmHeaderOnly) {
        TXFilerGroup* group = Groups.AddGroup(this, groupClass, obj, nullptr);
        group->ReadOptions = FilerOptions({1});
    }
}

} // namespace XCore
