#pragma once
// The settings component: published properties saved as XML (plain or zlib-compressed) in
// a stream or file, or in the current user's registry store, with change notifications.
#include "core/base/lists.h"
#include "core/messaging/observable_component.h"
#include "host/stream.h"

namespace XCore {

class IXIni : public virtual IInterface {
public:
    virtual IXObservable* GetObservable() const = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual void Changed() = 0;
};

class TXCustomIni : public TXObservableComponent, public virtual IXIni {
    X_OBJECT(TXCustomIni, TXObservableComponent)
public:
    explicit TXCustomIni(host::Component* owner = nullptr) : TXObservableComponent(owner) {}

    // A component: its owner frees it, interface references do not count.
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }

    IXObservable* GetObservable() const override { return TXObservableComponent::GetObservable(); }
    // Nested updates; the last EndUpdate runs Changed (an EndUpdate without a BeginUpdate
    // does nothing).
    void BeginUpdate() override { updates_.BeginUpdate(); }
    void EndUpdate() override;
    // Tells the observers at once with a new TXChangedAspect.
    void Changed() override;
    bool Updating() const { return !updates_.IsIdle(); }

    // The defaults (also taken at construction); the base has none.
    virtual void Reset() {}
    virtual void AfterLoad() {}
    virtual void BeforeSave() {}

    // Reads XML or component text, plain or zlib-compressed. The first line of a component
    // text is made to name this component and class, so a text saved by another settings
    // class loads here. False on any failure; AfterLoad runs in every case.
    virtual bool LoadFromStream(host::Stream* stream);
    // BeforeSave, then the component as indented XML, plain or compressed.
    virtual bool SaveToStream(host::Stream* stream, bool compress);
    // LoadPropertiesFromRegistry, then AfterLoad; False when the key cannot be opened.
    virtual bool LoadFromRegistry(const QString& key);
    // BeforeSave, then SavePropertiesToRegistry.
    virtual bool SaveToRegistry(const QString& key);

    // A missing file only runs AfterLoad and answers False.
    bool LoadFromFile(const QString& fileName);
    // Writes a new file beside FileName (its folder made when missing) and renames it over
    // the old one once complete: a failed save leaves the old file as it was.
    bool SaveToFile(const QString& fileName, bool compress);
    // Reset, then LoadFromRegistry.
    bool ResetAndLoadFromRegistry(const QString& key);

protected:
    void AfterConstruction() override;

private:
    void afterLoadGuarded();

    TXUpdateCounter updates_;
};

class TXIni : public TXCustomIni {
    X_OBJECT(TXIni, TXCustomIni)
public:
    explicit TXIni(host::Component* owner = nullptr) : TXCustomIni(owner) {}
    static void DescribeProperties(host::PropertyList& list);

    const QString& DocType() const { return docType_; }
    void SetDocType(const QString& value) { docType_ = value; }
    int32_t DocVer() const { return docVer_; }
    void SetDocVer(int32_t value) { docVer_ = value; }
    quint32 lgID() const { return lgID_; }
    void SetlgID(quint32 value) { lgID_ = value; }

    // Language 9.
    void Reset() override;

private:
    QString docType_;
    int32_t docVer_ = 0;
    quint32 lgID_ = 9;
};

} // namespace XCore
