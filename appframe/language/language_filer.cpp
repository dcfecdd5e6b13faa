/*
 * Reads and writes language containers, in memory or from a file, by handing a header or project
 * to a TXLgFiler. Binding connects the object's ids and binary items to the container format.
 * StartupLanguageFiler has to run before anything creates these classes by name.
 */
#include "appframe/language/language_filer.h"

#include "host/owned.h"

namespace XLoom {

X_DEFINE_CLASS(TXLgFilerGroup)
X_DEFINE_CLASS(TXLgFiler)

void TXLgFiler::Bind(host::Object* obj, int32_t bindMode, const XCore::TXBindParams& params) {
    XCore::TXRStreamFiler::Bind(obj, bindMode, params);
    if (auto* header = dynamic_cast<TXLgHeader*>(obj)) {
        auto* project = dynamic_cast<TXLgProject*>(obj);
        // A plain header has no binary items, so nullptr is passed for it; a project passes its
        // own collection.
        BindLanguage(obj, bindMode, header->AppID, header->AppVer,
                     project ? project->Binaries() : nullptr, TXLgFilerGroup::StaticClass());
    }
}

void StartupLanguageFiler() {
    for (const host::MetaClass* cls :
         {&TXLgHeader::StaticClass(), &TXLgProject::StaticClass(), &TXBI::StaticClass()})
        host::RegisterClass(*cls);
}

bool ReadLanguage(const QByteArray& container, TXLgHeader* header, TXLgBindMode mode) {
    if (container.isEmpty())
        return false;
    host::MemoryStream stream(container);
    return XCore::FilerLoadFromStream(&stream, TXLgFiler::StaticClass(), header, mode);
}

bool ReadLanguageFile(const QString& fileName, TXLgHeader* header, TXLgBindMode mode) {
    return XCore::FilerLoadFromFile(fileName, TXLgFiler::StaticClass(), header, mode);
}

bool WriteLanguage(TXLgProject* project, QByteArray& container) {
    host::Owned<TXLgFiler> filer(host::Construct<TXLgFiler>());
    filer->Bind(project, lbmProject, {});
    host::MemoryStream stream;
    if (!filer->WriteStream(&stream, nullptr))
        return false;
    // Reached only after a successful write, so on failure the caller's container keeps its old
    // bytes.
    container = stream.Data();
    return true;
}

} // namespace XLoom
