#pragma once
// Reading the news list from a server reply. The list is tagged text:
//
//   <toc> <toc_item name="Name"> <bin>container bytes</bin> </toc_item> ... </toc>
//
// and each entry travels as a small container (file type 250, application 250, version 0,
// "TocItem") whose group "TocItem" holds the entry with its picture. Every byte is outside
// data: containers are checked and bounded by the container reader, a payload that cannot
// be read leaves its entry with default values, and reading goes on with the next element.
#include "appframe/images/image_item_filer.h"
#include "core/filers/tag_filer.h"

namespace XLoom {

constexpr int32_t kTocItemFileType = 250;
// Most entries one news list holds; further elements are passed by, so that a hostile
// reply of tiny elements cannot make a great many entries.
constexpr int kMaxTocEntries = 1000;
// Most bytes one entry's compressed parts may unpack to.
constexpr int64_t kTocItemInflateLimit = int64_t(16) << 20;

class TXTocItemFilerGroup : public XMedia::TXRImageItemFilerGroup {
    X_OBJECT(TXTocItemFilerGroup, XMedia::TXRImageItemFilerGroup)
protected:
    TXTocItemFilerGroup();
};

// Reads and writes one entry (bind a TXTocItem) as a container.
class TXTocItemFiler : public XCore::TXRStreamFiler {
    X_OBJECT(TXTocItemFiler, XCore::TXRStreamFiler)
public:
    void Bind(host::Object* obj, int32_t bindMode, const XCore::TXBindParams& params) override;

protected:
    TXTocItemFiler();
};

// One "toc_item" element per entry; its "bin" tag holds the entry's container.
class TXTocItemTagFilerGroup : public XCore::TXTagFilerGroup {
    X_OBJECT(TXTocItemTagFilerGroup, XCore::TXTagFilerGroup)
public:
    // The entry is filled from the container in "bin"; without one, or when the container
    // cannot be read, it keeps its default values. The element's name stays the entry's.
    // Elements past kMaxTocEntries are dropped.
    host::Object* ReadItem(host::Object* item, const QByteArray& text) override;
    // The "bin" tag with the entry's container.
    QByteArray ItemText(host::Object* item) override;

protected:
    TXTocItemTagFilerGroup();
};

// Reads a TXTocCollection from the news list text (group "toc").
class TXTocItemTagFiler : public XCore::TXTagFiler {
    X_OBJECT(TXTocItemTagFiler, XCore::TXTagFiler)
public:
    void Bind(host::Object* obj, int32_t bindMode, const XCore::TXBindParams& params) override;

protected:
    TXTocItemTagFiler() = default;
};

// The container of one entry; empty when it cannot be written.
QByteArray TocItemContainer(host::Object* entry);
// Fills Entry from a container; False (and Entry with default values) when it cannot be read.
bool ReadTocItemContainer(host::Object* entry, const QByteArray& container);

// Registers the classes that the entries' object texts name.
void StartupTocFilers();
void ShutdownTocFilers();

} // namespace XLoom
