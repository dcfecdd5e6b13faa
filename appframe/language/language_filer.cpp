#include "appframe/language/language_filer.h"

#include "core/container/q_stream.h"
#include "core/filers/data_index.h"
#include "host/owned.h"

namespace XLoom {

X_DEFINE_CLASS(TXLgFilerGroup)
X_DEFINE_CLASS(TXLgFiler)

namespace {

const QString kWordsEntry = QStringLiteral("Words");
const QString kLanguageName = QStringLiteral("Language");

} // namespace

TXLgFilerGroup::TXLgFilerGroup() {
    TagName = kLanguageName;
}

bool TXLgFilerGroup::ReadObjectData(XCore::TXDataIndex* index) {
    if (auto* project = dynamic_cast<TXLgProject*>(Obj)) {
        project->Words()->Clear();
        index->DataIndex()->MarkEntry(kWordsEntry, project->Words());
    }
    return true;
}

bool TXLgFilerGroup::WriteObjectData(XCore::TXDataIndex* index) {
    if (auto* project = dynamic_cast<TXLgProject*>(Obj))
        index->DataIndex()->AddEntry(kWordsEntry, QString(), 0)->Target = project->Words();
    return true;
}

bool TXLgFilerGroup::AfterReadObject() {
    if (auto* filer = dynamic_cast<TXLgFiler*>(Filer))
        filer->HeaderRead();
    return true;
}

bool TXLgFiler::BeforeLoad() {
    headerRead_ = false;
    return XCore::TXRStreamFiler::BeforeLoad();
}

TXLgFiler::TXLgFiler() {
    ContainerClass = &XCore::TXQStream::StaticClass();
    Template.Init(kLanguageFileType, 0, 0, 0, 0, kLanguageName);
}

void TXLgFiler::Bind(host::Object* obj, int32_t bindMode, const XCore::TXBindParams& params) {
    XCore::TXRStreamFiler::Bind(obj, bindMode, params);
    auto* header = dynamic_cast<TXLgHeader*>(obj);
    if (!header)
        return;
    Template.Init(kLanguageFileType, int32_t(header->AppID), int32_t(header->AppVer), 0, 0,
                  kLanguageName);
    auto* project = dynamic_cast<TXLgProject*>(obj);
    if (bindMode == lbmProject && project) {
        Groups.AddGroup(this, TXLgFilerGroup::StaticClass(), project, project->Binaries());
    } else if (bindMode == lbmHeaderOnly) {
        XCore::TXFilerGroup* group =
            Groups.AddGroup(this, TXLgFilerGroup::StaticClass(), header, nullptr);
        group->ReadOptions = XCore::FilerOptions({1});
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
    container = stream.Data();
    return true;
}

} // namespace XLoom
