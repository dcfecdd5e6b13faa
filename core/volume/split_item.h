#pragma once
// A collection item that carries an extent list: the base of a found file.
#include "core/base/collection.h"
#include "core/volume/blocks.h"

namespace XCore {

class TXSplitItem : public TXCollectionItem {
    X_OBJECT(TXSplitItem, TXCollectionItem)
public:
    TXBlocks& Blocks() { return blocks_; }
    const TXBlocks& Blocks() const { return blocks_; }
    void Clear() override {
        TXCollectionItem::Clear();
        blocks_.Clear();
    }
    bool IsEmpty() const override { return blocks_.IsEmpty(); }
    // The size of the data: the total of the extents.
    int64_t GetSize() const { return blocks_.Total(); }

protected:
    TXSplitItem() = default;
    bool AssignFrom(host::Persistent* source) override;

private:
    TXBlocks blocks_;
};

using TXSplitCollection = TXCollection<TXSplitItem>;

} // namespace XCore
