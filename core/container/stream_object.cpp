/*
 * Keeps a blob in memory together with its descriptive fields and streams it through the host's
 * property system. The bytes sit in a memory stream that the object creates in Initialize and
 * frees in its destructor; the two loaders replace them and set size_ to match. DefineProperties
 * chooses the raw or the compressed form for writing and can read both. The collection item and
 * the box each own one such object, and assigning to them copies content into it without replacing
 * the object itself.
 */
#include "core/container/stream_object.h"

#include "core/container/sections.h"
#include "core/container/zlib_streams.h"
#include "host/file_stream.h"
#include "host/owned.h"

#include <QFileInfo>

namespace XCore {

X_DEFINE_CLASS_PROPS(TXStreamObject)
X_DEFINE_CLASS_PROPS(TXCustomSizeStreamObject)
X_DEFINE_CLASS_PROPS(TXCustomStreamItem)
X_DEFINE_CLASS_PROPS(TXStreamItem)
X_DEFINE_CLASS_PROPS(TXStreamBox)

void TXStreamObject::DescribeProperties(host::PropertyList& list) {
    list.Add("Name", &TXStreamObject::GetName, &TXStreamObject::SetName);
    list.Add("Compressed", &TXStreamObject::Compressed, &TXStreamObject::SetCompressed);
    list.Add("DataClass", &TXStreamObject::DataClass, &TXStreamObject::SetDataClass);
    // A plain stream, not a persistent, which the object writers pass by: the bytes travel
    // as the "Data" or "CData" binary property.
    list.Add("DataStream", &TXStreamObject::DataStream).stored = [](const host::Object& o) {
        return static_cast<const TXStreamObject&>(o).Stored();
    };
    list.Add("FileName", &TXStreamObject::FileName, &TXStreamObject::SetFileName);
    list.Add("Version", &TXStreamObject::Version, &TXStreamObject::SetVersion);
    // A field of its own that SetSize can change; it is not computed from data_ when read.
    list.Add("Size", &TXStreamObject::Size, &TXStreamObject::SetSize);
    list.Add("TimeStamp", &TXStreamObject::TimeStamp, &TXStreamObject::SetTimeStamp).kind =
        host::PropertyKind::DateTime;
}

TXStreamObject::~TXStreamObject() {
    // data_ is null until Initialize has run.
    if (data_)
        data_->Free();
}

void TXStreamObject::Initialize() {
    TXLocalizedPersistent::Initialize();
    data_ = host::Construct<host::MemoryStream>();
}

void TXStreamObject::Clear() {
    TXLocalizedPersistent::Clear();
    dataClass_.clear();
    data_->Clear();
    fileName_.clear();
    version_.clear();
    size_ = 0;
    timeStamp_ = 0;
}

bool TXStreamObject::AssignFrom(host::Persistent* source) {
    if (auto* other = dynamic_cast<TXStreamObject*>(source)) {
        dataClass_ = other->dataClass_;
        data_->Clear();
        data_->LoadFromStream(other->data_);
        fileName_ = other->fileName_;
        version_ = other->version_;
        timeStamp_ = other->timeStamp_;
        compressed_ = other->compressed_;
        // Taken from the copied bytes and not from other->size_, which SetSize may have set to
        // something else. stored_ is not copied.
        size_ = data_->Size();
        SetLgID(other->GetLgID());
    }
    return TXLocalizedPersistent::AssignFrom(source);
}

bool TXStreamObject::AssignObject(host::Persistent* source) {
    // The object ends up empty also when source is null or of another class.
    Clear();
    if (!dynamic_cast<TXStreamObject*>(source))
        return false;
    Assign(source);
    return true;
}

bool TXStreamObject::LoadFromStream(const QString& dataClass, host::Stream* source) {
    Clear();
    try {
        dataClass_ = dataClass;
        data_->LoadFromStream(source);
        size_ = data_->Size();
        return true;
    } catch (const std::exception&) {
        Clear();
        return false;
    }
}

bool TXStreamObject::LoadFromFile(const QString& fileName, bool notify) {
    Clear();
    try {
        host::Owned<host::FileStream> file(host::Construct<host::FileStream>(
            fileName, host::FileMode::OpenRead, host::ShareMode::DenyWrite));
        data_->LoadFromStream(file.get());
        // Only the part after the last dot counts: Photo.JPG gives .jpg, archive.tar.gz gives .gz.
        // fileName_ is not filled in and stays empty after the Clear above.
        const QString suffix = QFileInfo(fileName).suffix();
        dataClass_ = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix.toLower();
        size_ = data_->Size();
    } catch (const std::exception&) {
        Clear();
        return false;
    }
    // Outside the try block, so an exception from a descendant's DataChanged reaches the caller
    // and the loaded data stays.
    if (notify)
        DataChanged();
    return true;
}

void TXStreamObject::DefineProperties(host::Filer* filer) {
    TXLocalizedPersistent::DefineProperties(filer);
    // Both properties are declared either way, so that reading finds a handler for whichever was
    // saved; the last argument decides which is written. With 10 bytes and compressed_ set that is
    // CData alone; with no bytes, or stored_ false, it is neither.
    const bool hasData = stored_ && data_->Size() > 0;
    filer->DefineBinaryProperty(
        QStringLiteral("Data"), [this](host::Stream* s) { ReadData(s); },
        [this](host::Stream* s) { WriteData(s); }, hasData && !compressed_);
    filer->DefineBinaryProperty(
        QStringLiteral("CData"), [this](host::Stream* s) { ReadCompressedData(s); },
        [this](host::Stream* s) { WriteCompressedData(s); }, hasData && compressed_);
}

void TXStreamObject::ReadData(host::Stream* source) {
    data_->Clear();
    data_->CopyFrom(source, 0);
}

void TXStreamObject::WriteData(host::Stream* dest) {
    dest->CopyFrom(data_, 0);
}

void TXStreamObject::ReadCompressedData(host::Stream* source) {
    data_->Clear();
    // A damaged or oversized stream simply ends the data: what was decoded stays.
    try {
        source->SetPosition(0);
        TXZDecompressionStream unzip(source);
        // There is no worker, hence no progress; the limit is 1073741824 plain bytes.
        unzip.CopyTo(data_, nullptr, 0, kDefaultInflateLimit);
    } catch (const std::exception&) {
    }
}

void TXStreamObject::WriteCompressedData(host::Stream* dest) {
    TXZCompressionStream zip(dest, 2);
    // A count of 0 makes zip rewind data_ and compress all of it. Without the Finish that follows,
    // the end of the compressed stream would be missing.
    zip.CopyFrom(data_, nullptr, 0);
    zip.Finish();
}

void TXCustomSizeStreamObject::DescribeProperties(host::PropertyList& list) {
    list.Add("Width", &TXCustomSizeStreamObject::Width, &TXCustomSizeStreamObject::SetWidth);
    list.Add("Height", &TXCustomSizeStreamObject::Height, &TXCustomSizeStreamObject::SetHeight);
}

void TXCustomSizeStreamObject::Clear() {
    TXStreamObject::Clear();
    width_ = 0;
    height_ = 0;
}

bool TXCustomSizeStreamObject::AssignFrom(host::Persistent* source) {
    // A source without a picture size leaves both fields as they were. Through AssignObject they
    // are 0 by then, because Clear ran first.
    if (auto* other = dynamic_cast<TXCustomSizeStreamObject*>(source)) {
        width_ = other->width_;
        height_ = other->height_;
    }
    return TXStreamObject::AssignFrom(source);
}

void TXCustomStreamItem::DescribeProperties(host::PropertyList& list) {
    list.Add("Name", &TXCustomStreamItem::GetName, &TXCustomStreamItem::SetName);
}

TXCustomStreamItem::~TXCustomStreamItem() {
    if (data_)
        data_->Free();
}

void TXCustomStreamItem::Initialize() {
    TXLocalizedCollectionItem::Initialize();
    // Made here and not in the constructor, where the virtual call would not reach a descendant's
    // CreateData.
    data_ = CreateData();
}

TXStreamObject* TXCustomStreamItem::CreateData() {
    return host::Construct<TXStreamObject>();
}

void TXCustomStreamItem::Clear() {
    TXLocalizedCollectionItem::Clear();
    if (data_)
        data_->Clear();
}

void TXCustomStreamItem::SetStored(bool value) {
    TXLocalizedCollectionItem::SetStored(value);
    // DataStored reads the flag from data_, so it has to be passed on, and data_ must exist by
    // now.
    data_->SetStored(value);
}

bool TXCustomStreamItem::AssignFrom(host::Persistent* source) {
    // Takes another item or a bare stream object; either way the content goes into the data_ this
    // item already owns.
    if (auto* item = dynamic_cast<TXCustomStreamItem*>(source))
        data_->Assign(item->data_);
    else if (auto* object = dynamic_cast<TXStreamObject*>(source))
        data_->Assign(object);
    return TXLocalizedCollectionItem::AssignFrom(source);
}

void TXStreamItem::DescribeProperties(host::PropertyList& list) {
    list.Add("Data", &TXStreamItem::Data);
}

TXStreamBox::~TXStreamBox() {
    if (data_)
        data_->Free();
}

void TXStreamBox::DescribeProperties(host::PropertyList& list) {
    list.Add("Data", &TXStreamBox::Data);
}

void TXStreamBox::AfterConstruction() {
    TXComponent::AfterConstruction();
    // Until this line has run Data returns null, and a box must not be assigned to this one.
    data_ = host::Construct<TXStreamObject>();
}

bool TXStreamBox::AssignFrom(host::Persistent* source) {
    if (auto* box = dynamic_cast<TXStreamBox*>(source)) {
        data_->Assign(box->data_);
        // A box as source ends here; only other sources go on to TXComponent::AssignFrom.
        return true;
    }
    return TXComponent::AssignFrom(source);
}

} // namespace XCore
