#pragma once
// Scripts and uninstall logs in the container format. A script or log is the group "Data":
// its object header holds the TXCustomUI in the component text form with a data index
// naming "TopImage", whose bytes follow as an item of their own (Id -1001); then one item
// header per item of Items in list order, a file item's body named "Data" in its index and
// stored beside its text (Id -2). A payload holds the group "Languages" (the language
// containers) before it.
#include "setup/classes/stream_classes.h"
#include "setup/script/script.h"

#include "core/filers/container_filer.h"
#include "core/filers/container_filer_group.h"

namespace XInstall {

// Item Id of the banner picture's bytes in a script's object header.
constexpr int32_t kTopImageItemID = -1001;

// What a payload carries: the script and the language containers. The install engine
// answers it; TXInstallPayload is a plain holder.
class IXInstallPayload {
public:
    virtual TXInstall* PayloadScript() const = 0;
    virtual TXStreamCollection* PayloadLanguages() const = 0;

protected:
    ~IXInstallPayload() = default;
};

class TXInstallPayload : public TXBaseObject, public IXInstallPayload {
    X_OBJECT(TXInstallPayload, TXBaseObject)
public:
    ~TXInstallPayload() override;
    TXInstall* PayloadScript() const override { return script_; }
    TXStreamCollection* PayloadLanguages() const override { return languages_; }

protected:
    TXInstallPayload() = default;
    void Initialize() override;

private:
    TXInstall* script_ = nullptr;
    TXStreamCollection* languages_ = nullptr;
};

class TXInstallFilerGroup : public XCore::TXRStreamFilerGroup {
    X_OBJECT(TXInstallFilerGroup, XCore::TXRStreamFilerGroup)
public:
    bool ReadObjectData(XCore::TXDataIndex* index) override;
    bool WriteObjectData(XCore::TXDataIndex* index) override;
    bool ReadItemData(host::Object* item, XCore::TXDataIndex* index) override;
    bool WriteItemData(host::Object* item, XCore::TXDataIndex* index) override;
    bool AfterReadGroup() override;

protected:
    TXInstallFilerGroup();
    void BeforeReset() override;
    bool WriteIndexItems(XCore::TXRStream& container, XCore::TXDataIndex* index,
                         host::Object* item) override;

private:
    TXCustomUI* ui() const;
};

// A payload (the languages, then the script) or a bare TXCustomUI (its "Data" group).
class TXInstallFiler : public XCore::TXRStreamFiler {
    X_OBJECT(TXInstallFiler, XCore::TXRStreamFiler)
public:
    void Bind(host::Object* obj, int32_t bindMode, const XCore::TXBindParams& params) override;

protected:
    TXInstallFiler() = default;
};

// An uninstall log: a TXCustomUI's "Data" group.
class TXUninstallFiler : public XCore::TXRStreamFiler {
    X_OBJECT(TXUninstallFiler, XCore::TXRStreamFiler)
public:
    void Bind(host::Object* obj, int32_t bindMode, const XCore::TXBindParams& params) override;

protected:
    TXUninstallFiler() = default;
};

// Registers every item class, TXUndo, TXInstall and the classes a container of them names,
// for creation by name; idempotent. UnregisterScriptClasses takes the script classes back.
void RegisterScriptClasses();
void UnregisterScriptClasses();
// Every item class, the bases that group them included (for tests and tools).
QList<const host::MetaClass*> ScriptItemClasses();

} // namespace XInstall
