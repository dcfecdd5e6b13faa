#pragma once
// Named blobs of bytes that stream themselves as one binary property, "Data" (raw) or
// "CData" (zlib), and the collection item and component that own one.
#include "core/base/component.h"
#include "core/locale/localized.h"
#include "host/property_info.h"
#include "host/stream.h"

namespace XCore {

class TXStreamObject : public TXLocalizedPersistent, public virtual IXDataStorable {
    X_OBJECT(TXStreamObject, TXLocalizedPersistent)
public:
    ~TXStreamObject() override;
    static void DescribeProperties(host::PropertyList& list);

    bool Compressed() const { return compressed_; }
    void SetCompressed(bool value) { compressed_ = value; }
    QString DataClass() const { return dataClass_; }
    void SetDataClass(const QString& value) { dataClass_ = value; }
    host::MemoryStream* DataStream() const { return data_; }
    QString FileName() const { return fileName_; }
    void SetFileName(const QString& value) { fileName_ = value; }
    QString Version() const { return version_; }
    void SetVersion(const QString& value) { version_ = value; }
    qint64 Size() const { return size_; }
    void SetSize(qint64 value) { size_ = value; }
    // Days since 1899-12-30, the time of day as the fraction.
    double TimeStamp() const { return timeStamp_; }
    void SetTimeStamp(double value) { timeStamp_ = value; }
    bool Stored() const { return stored_; }
    virtual void SetStored(bool value) { stored_ = value; }
    bool DataStored() const override { return stored_; }
    void SetDataStored(bool value) override { SetStored(value); }

    // Empties everything but the name, the language id, Compressed and Stored.
    void Clear() override;
    bool IsEmpty() const override { return data_->Size() == 0; }
    // Clears, then assigns when Source is a stream object; returns whether it was one.
    bool AssignObject(host::Persistent* source);
    // The whole of Source (from its start) as the data; False (and cleared) on a failure.
    bool LoadFromStream(const QString& dataClass, host::Stream* source);
    // The whole file as the data, DataClass its lower-case extension with the dot.
    bool LoadFromFile(const QString& fileName, bool notify);
    void DefineProperties(host::Filer* filer) override;

protected:
    TXStreamObject() = default;
    void Initialize() override;
    bool AssignFrom(host::Persistent* source) override;
    // Called after LoadFromFile when asked to notify; nothing happens in this class.
    virtual void DataChanged() {}

private:
    void ReadData(host::Stream* source);
    void WriteData(host::Stream* dest);
    void ReadCompressedData(host::Stream* source);
    void WriteCompressedData(host::Stream* dest);

    bool compressed_ = false;
    QString dataClass_;
    host::MemoryStream* data_ = nullptr;
    QString fileName_;
    QString version_;
    qint64 size_ = 0;
    double timeStamp_ = 0;
    bool stored_ = true;
};

// A stream object with the size of a picture.
class TXCustomSizeStreamObject : public TXStreamObject {
    X_OBJECT(TXCustomSizeStreamObject, TXStreamObject)
public:
    static void DescribeProperties(host::PropertyList& list);
    int32_t Width() const { return width_; }
    void SetWidth(int32_t value) { width_ = value; }
    int32_t Height() const { return height_; }
    void SetHeight(int32_t value) { height_ = value; }
    void Clear() override;

protected:
    TXCustomSizeStreamObject() = default;
    bool AssignFrom(host::Persistent* source) override;

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
};

class TXCustomStreamItem : public TXLocalizedCollectionItem, public virtual IXDataStorable {
    X_OBJECT(TXCustomStreamItem, TXLocalizedCollectionItem)
public:
    ~TXCustomStreamItem() override;
    static void DescribeProperties(host::PropertyList& list);

    TXStreamObject* Data() const { return data_; }
    void Clear() override;
    bool IsEmpty() const override { return data_->IsEmpty(); }
    void SetStored(bool value) override;
    bool DataStored() const override { return data_->Stored(); }
    void SetDataStored(bool value) override { SetStored(value); }

protected:
    TXCustomStreamItem() = default;
    void Initialize() override;
    bool AssignFrom(host::Persistent* source) override;
    // The stream object the item owns; descendants hold richer ones.
    virtual TXStreamObject* CreateData();

private:
    TXStreamObject* data_ = nullptr;
};

class TXStreamItem : public TXCustomStreamItem {
    X_OBJECT(TXStreamItem, TXCustomStreamItem)
public:
    static void DescribeProperties(host::PropertyList& list);

protected:
    TXStreamItem() = default;
};

class TXStreamBox : public TXComponent {
    X_OBJECT(TXStreamBox, TXComponent)
public:
    explicit TXStreamBox(host::Component* owner = nullptr) : TXComponent(owner) {}
    ~TXStreamBox() override;
    static void DescribeProperties(host::PropertyList& list);

    TXStreamObject* Data() const { return data_; }
    bool AssignFrom(host::Persistent* source) override;

protected:
    void AfterConstruction() override;

private:
    TXStreamObject* data_ = nullptr;
};

} // namespace XCore
