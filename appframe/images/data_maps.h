#pragma once
// Two-dimensional maps of records: Height lines of Width elements, element [row][column].
// The weight map also counts the contributors of each destination pixel and never holds
// more of them than its height.
#include "appframe/images/media_types.h"
#include "core/base/persistent.h"

#include <vector>

namespace XMedia {

template <typename T> class TXDataMap : public XCore::TXPersistent {
public:
    const TXSize& Size() const { return size_; }
    int32_t Width() const { return size_.Width; }
    int32_t Height() const { return size_.Height; }

    // Nothing when the size is unchanged; otherwise (re)allocates. Negative sides count as 0.
    void SetSize(int32_t width, int32_t height) {
        const TXSize wanted{std::max(width, 0), std::max(height, 0)};
        if (wanted == size_)
            return;
        size_ = wanted;
        Allocate();
    }
    bool IsEmpty() const override { return size_.Width == 0 && size_.Height == 0; }
    void Clear() override {
        size_.Clear();
        lines_.clear();
        lines_.shrink_to_fit();
        Allocate();
    }
    void CopyData(const TXDataMap& other) { lines_ = other.lines_; }

    T* Line(int32_t row) { return lines_.data() + size_t(row) * size_t(size_.Width); }
    const T* Line(int32_t row) const { return lines_.data() + size_t(row) * size_t(size_.Width); }
    T& At(int32_t row, int32_t column) { return Line(row)[column]; }
    const T& At(int32_t row, int32_t column) const { return Line(row)[column]; }

protected:
    TXDataMap() = default;
    virtual void Allocate() { lines_.assign(size_t(size_.Width) * size_t(size_.Height), T{}); }
    bool AssignFrom(host::Persistent* source) override {
        auto* other = dynamic_cast<TXDataMap*>(source);
        if (!other)
            return false;
        Clear();
        if (!other->IsEmpty()) {
            SetSize(other->size_.Width, other->size_.Height);
            CopyData(*other);
        }
        return true;
    }

private:
    TXSize size_;
    std::vector<T> lines_;
};

// Width = destination pixels, Height = the most contributors a destination pixel can have;
// the k-th contributor of pixel i is element [k][i].
class TXPixWeightMap : public TXDataMap<TXPixWeight> {
    X_OBJECT(TXPixWeightMap, TXDataMap<TXPixWeight>)
public:
    int32_t Count(int32_t pixel) const { return counts_[size_t(pixel)]; }
    // Appends a contributor to Pixel; False (nothing stored) when its column is full.
    bool Add(int32_t pixel, int32_t sourceIndex, float weight);
    void CopyData(const TXPixWeightMap& other);

protected:
    TXPixWeightMap() = default;
    void Allocate() override;
    bool AssignFrom(host::Persistent* source) override;

private:
    std::vector<int32_t> counts_;
};

class TXByteMap : public TXDataMap<uint8_t> {
    X_OBJECT(TXByteMap, TXDataMap<uint8_t>)
protected:
    TXByteMap() = default;
};

class TXRGBMap : public TXDataMap<TXRGBColor> {
    X_OBJECT(TXRGBMap, TXDataMap<TXRGBColor>)
protected:
    TXRGBMap() = default;
};

class TXRGBAMap : public TXDataMap<TXRGBAColor> {
    X_OBJECT(TXRGBAMap, TXDataMap<TXRGBAColor>)
protected:
    TXRGBAMap() = default;
};

} // namespace XMedia
