#pragma once
// The installer's stream items and their collection, and the stream object with a picture's
// size that scales to the screen.
#include "setup/classes/x_classes.h"

#include "core/container/stream_object.h"

namespace XInstall {

// A stream item with the file filter its file was chosen with.
class TXStreamItem : public XCore::TXStreamItem {
    X_OBJECT(TXStreamItem, XCore::TXStreamItem)
public:
    static void DescribeProperties(host::PropertyList& list);
    QString XFilter() const { return xFilter_; }
    void SetXFilter(const QString& value) { xFilter_ = value; }
    void Clear() override;

protected:
    TXStreamItem() = default;
    bool AssignFrom(host::Persistent* source) override;

private:
    QString xFilter_;
};

// The language object of a stream collection, with the name of the collection's index file.
class TXStreamCollectionObject : public TXLgObject {
    X_OBJECT(TXStreamCollectionObject, TXLgObject)
public:
    static void DescribeProperties(host::PropertyList& list);
    QString IndexFileName() const { return indexFileName_; }
    void SetIndexFileName(const QString& value) { indexFileName_ = value; }

protected:
    TXStreamCollectionObject() = default;
    bool AssignFrom(host::Persistent* source) override;

private:
    QString indexFileName_;
};

class TXStreamCollection : public XCore::TXLocalizedCollection<TXStreamItem> {
    X_OBJECT(TXStreamCollection, XCore::TXLocalizedCollection<TXStreamItem>)
public:
    explicit TXStreamCollection(host::Persistent* owner = nullptr);
    ~TXStreamCollection() override;

    TXStreamCollectionObject* ListObj() const { return listObj_; }
    // The items, then the list object's values.
    void Assign(host::Persistent* source) override;

private:
    TXStreamCollectionObject* listObj_;
};

// A stream object with a picture's width and height.
class TXSizeStreamObject : public XCore::TXCustomSizeStreamObject {
    X_OBJECT(TXSizeStreamObject, XCore::TXCustomSizeStreamObject)
public:
    // Multiplies Width and Height by PixelsPerInch over 96.
    void Scale(int pixelsPerInch);
    // The same for the primary screen.
    void ScaleToScreen();

protected:
    TXSizeStreamObject() = default;
};

} // namespace XInstall
