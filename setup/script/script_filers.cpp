/*
 * Connects scripts, uninstall logs and payloads to the container filer. A filer's Bind registers
 * the script classes and adds the tag groups, and TXInstallFilerGroup then handles the script's
 * object header and its items through callbacks. On writing, the callbacks put the banner picture
 * and file bodies into the data index as streams. On reading, they clear those same streams and
 * hand them to the index under the entry names. The group reaches the script through Obj, and
 * class registration is shared by the whole process through one flag.
 */
#include "setup/script/script_filers.h"

#include "setup/classes/language_headers.h"
#include "setup/script/system_items.h"

#include "core/container/r_stream.h"
#include "core/filers/data_index.h"
#include "host/exceptions.h"

namespace XInstall {

X_DEFINE_CLASS(TXInstallPayload)
X_DEFINE_CLASS(TXInstallFilerGroup)
X_DEFINE_CLASS(TXInstallFiler)
X_DEFINE_CLASS(TXUninstallFiler)

namespace {

const QString kDataGroup = QStringLiteral("Data");
const QString kLanguagesGroup = QStringLiteral("Languages");
const QString kTopImageEntry = QStringLiteral("TopImage");
const QString kDataEntry = QStringLiteral("Data");

// Binds the script as the group's object and its Items as the group's collection, so the header
// and the item list travel in one "Data" group. The filer must have been bound by its base class
// first, as both callers do.
void bindScript(XCore::TXFiler* filer, TXCustomUI* ui) {
    filer->Groups.AddTagGroup(filer, TXInstallFilerGroup::StaticClass(), kDataGroup, ui,
                              &ui->Items());
}

} // namespace

// Both pointers are null until Initialize has run, hence the checks. The payload owns the two
// objects, so pointers obtained from PayloadScript or PayloadLanguages end with it.
TXInstallPayload::~TXInstallPayload() {
    if (languages_)
        languages_->Free();
    if (script_)
        script_->Free();
}

// Creates both parts up front, so a filer bound to an initialized payload has a script and a
// language collection to fill.
void TXInstallPayload::Initialize() {
    TXBaseObject::Initialize();
    script_ = host::Construct<TXInstall>();
    languages_ = host::Construct<TXStreamCollection>();
}

TXInstallFilerGroup::TXInstallFilerGroup() {
    TagName = kDataGroup;
    AsFormText = true;
}

// Gives null when Obj is not a TXCustomUI. The callers test for that and skip their work instead
// of failing the read or write.
TXCustomUI* TXInstallFilerGroup::ui() const {
    return dynamic_cast<TXCustomUI*>(Obj);
}

void TXInstallFilerGroup::BeforeReset() {
    // A fresh read starts from an empty script: what the text leaves out has its default.
    if (TXCustomUI* script = ui())
        script->Clear();
}

// The stream is emptied before it is offered to the index, so a script stored without a picture
// does not keep the one from an earlier read.
bool TXInstallFilerGroup::ReadObjectData(XCore::TXDataIndex* index) {
    if (TXCustomUI* script = ui()) {
        host::MemoryStream* bytes = script->Design()->TopImage()->DataStream();
        bytes->Clear();
        index->DataIndex()->MarkEntry(kTopImageEntry, bytes);
    }
    return true;
}

bool TXInstallFilerGroup::WriteObjectData(XCore::TXDataIndex* index) {
    // The entry points at the picture's own stream, not at a copy. WriteIndexItems takes the bytes
    // from that Target later, so the stream must stay alive and unchanged until then.
    if (TXCustomUI* script = ui())
        index->DataIndex()->AddEntry(kTopImageEntry, QString(), 0)->Target =
            script->Design()->TopImage()->DataStream();
    return true;
}

bool TXInstallFilerGroup::WriteIndexItems(XCore::TXRStream& container, XCore::TXDataIndex* index,
                                          host::Object* item) {
    // An item takes the inherited path; a null item means that the object header is being written.
    if (item)
        return XCore::TXRStreamFilerGroup::WriteIndexItems(container, index, item);
    // The object header's only entry is the banner picture, under an Id of its own.
    XCore::TXDataIndexCollection* entries = index->DataIndex();
    // Each entry here is written with the same Id, which works because WriteObjectData adds just
    // one. A second header entry would need an Id of its own.
    for (int i = 0; i < entries->Count(); ++i) {
        auto* bytes = dynamic_cast<host::Stream*>(entries->Items(i)->Target);
        // An entry whose Target is not a stream fails the write, as does a container that refuses
        // the bytes.
        if (!bytes || !container.AddStreamItemWhole(kTopImageItemID, bytes, nullptr, false))
            return false;
    }
    return true;
}

// Only file items have a body to fetch; other items pass through with true. The body is cleared
// first, and DataItemID changes only when MarkEntry returns an entry.
bool TXInstallFilerGroup::ReadItemData(host::Object* item, XCore::TXDataIndex* index) {
    if (auto* file = dynamic_cast<TXUIFileItem*>(item)) {
        host::MemoryStream* bytes = file->Data()->DataStream();
        bytes->Clear();
        if (XCore::TXDataIndexItem* entry = index->DataIndex()->MarkEntry(kDataEntry, bytes))
            file->DataItemID = entry->GetIdx();
    }
    return true;
}

bool TXInstallFilerGroup::WriteItemData(host::Object* item, XCore::TXDataIndex* index) {
    if (auto* file = dynamic_cast<TXUIFileItem*>(item))
        index->DataIndex()->AddEntry(kDataEntry, QString(), 0)->Target = file->Data()->DataStream();
    return true;
}

// Only a TXInstall is prepared, and only once the group has been read. Another TXCustomUI, such as
// an uninstall log, keeps its texts as they were stored.
bool TXInstallFilerGroup::AfterReadGroup() {
    if (auto* script = dynamic_cast<TXInstall*>(Obj))
        script->Prepare();
    return true;
}

void TXInstallFiler::Bind(host::Object* obj, int32_t bindMode, const XCore::TXBindParams& params) {
    // The base Bind comes first, so the EndRecordRequired set below holds whatever the base does
    // with it.
    XCore::TXRStreamFiler::Bind(obj, bindMode, params);
    // A cut payload (an incomplete download) would install part of the program: refuse it.
    EndRecordRequired = true;
    // Items are created by class name during a read, so their classes must be known before one
    // starts.
    RegisterScriptClasses();
    // The payload interface is tried first. Languages are added before the script, which gives the
    // order of the groups in the container. An object that is neither kind gets no group.
    if (auto* payload = dynamic_cast<IXInstallPayload*>(obj)) {
        Groups.AddTagGroup(this, XCore::TXRStreamItemsFilerGroup::StaticClass(), kLanguagesGroup,
                           nullptr, payload->PayloadLanguages());
        bindScript(this, payload->PayloadScript());
    } else if (auto* ui = dynamic_cast<TXCustomUI*>(obj)) {
        bindScript(this, ui);
    }
}

void TXUninstallFiler::Bind(host::Object* obj, int32_t bindMode,
                            const XCore::TXBindParams& params) {
    XCore::TXRStreamFiler::Bind(obj, bindMode, params);
    // A cut log would leave the rest of the program behind unnoticed: refuse it.
    EndRecordRequired = true;
    RegisterScriptClasses();
    if (auto* ui = dynamic_cast<TXCustomUI*>(obj))
        bindScript(this, ui);
}

QList<const host::MetaClass*> ScriptItemClasses() {
    return {&TXUICustomFileItem::StaticClass(),
            &TXUICustomFilesItem::StaticClass(),
            &TXUICustomGroupItem::StaticClass(),
            &TXUICustomXIniItem::StaticClass(),
            &TXUICustomRegItem::StaticClass(),
            &TXUICustomRegValItem::StaticClass(),
            &TXUICustomSearchVersionItem::StaticClass(),
            &TXUITextItem::StaticClass(),
            &TXUIComponentItem::StaticClass(),
            &TXUIFolderItem::StaticClass(),
            &TXUIDelFolderItem::StaticClass(),
            &TXUIFileItem::StaticClass(),
            &TXUITextFileItem::StaticClass(),
            &TXUICopyFileItem::StaticClass(),
            &TXUIDelFileItem::StaticClass(),
            &TXUICopyFilesItem::StaticClass(),
            &TXUIDelFilesItem::StaticClass(),
            &TXUIRenameFileItem::StaticClass(),
            &TXUIRenameFilesItem::StaticClass(),
            &TXUIGroupItem::StaticClass(),
            &TXUIDelGroupItem::StaticClass(),
            &TXUIIconItem::StaticClass(),
            &TXUIDelIconItem::StaticClass(),
            &TXUIXIniItem::StaticClass(),
            &TXUIDelXIniItem::StaticClass(),
            &TXUIRegKeyItem::StaticClass(),
            &TXUIDelRegKeyItem::StaticClass(),
            &TXUIRegValItem::StaticClass(),
            &TXUIDelRegValItem::StaticClass(),
            &TXUIExecuteItem::StaticClass(),
            &TXUISysParametersItem::StaticClass(),
            &TXUISysProfilesItem::StaticClass(),
            &TXUIMessageItem::StaticClass(),
            &TXUIFolderSearchVersionItem::StaticClass(),
            &TXUIRegSearchVersionItem::StaticClass()};
}

namespace {

QList<const host::MetaClass*> scriptClasses() {
    QList<const host::MetaClass*> classes = ScriptItemClasses();
    // TXUndo and TXInstall are scripts, not items, so they are added here and stay out of
    // ScriptItemClasses.
    classes << &TXUndo::StaticClass() << &TXInstall::StaticClass();
    return classes;
}

bool& registered() {
    static bool value = false;
    return value;
}

} // namespace

void RegisterScriptClasses() {
    if (registered())
        return;
    // The data index and the language headers the payload's containers name.
    RegisterLanguageClasses();
    // The flag is set after the loop. If a registration throws, it stays false and a later call
    // runs the whole registration again.
    for (const host::MetaClass* cls : scriptClasses())
        host::RegisterClass(*cls);
    registered() = true;
}

// The language classes registered by RegisterScriptClasses are not taken back here. Clearing the
// flag lets the next RegisterScriptClasses run in full.
void UnregisterScriptClasses() {
    if (!registered())
        return;
    for (const host::MetaClass* cls : scriptClasses())
        host::UnregisterClass(*cls);
    registered() = false;
}

} // namespace XInstall
