/*
 * Resizes images by weighted sums, one axis at a time. ResampleBitmap and ResamplePng share one
 * path: the destination is allocated, tiny or kernel-less jobs go to a plain stretch, and the
 * others fetch a column map and a row map. The first pass brings each source row to the new width
 * in a byte buffer, and the second sums whole buffer rows into each destination row. Maps come
 * from the cache when it exists; its builder sees only a key, so the kernel reaches it through a
 * per-thread variable set just before the lookup.
 */
#include "appframe/images/resample.h"
#include "host/owned.h"

#include <QPainter>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace XMedia {

namespace {

using XCore::IXContentProvider;
using XCore::Ref;

constexpr int32_t kStretchLimit = 3;
constexpr int kCacheCapacity = 6;

XCore::TXObjectCache* gWeightMapCache = nullptr;

using host::Owned;

// Rounds to the nearest integer (ties to even, the default rounding mode) within 0..255.
uint8_t ToByte(float value) {
    const float r = std::nearbyint(value);
    // Written as a negated comparison so that NaN gives 0 as well. Sums can leave the byte range:
    // 2.5 gives 2, -4 gives 0 and 260 gives 255.
    if (!(r > 0))
        return 0;
    return r >= 255 ? 255 : uint8_t(r);
}

// Source index J mirrored at the edges; kernels wider than the source are held inside it.
int32_t MirrorIndex(int64_t j, int32_t m) {
    // With M = 10, -2 gives 2 and 11 gives 20 - 1 - 11 = 8. An index too far out for one
    // reflection is clamped: -25 becomes 25, then -6, and ends at 0.
    if (j < 0)
        j = -j;
    if (j >= m)
        j = 2 * int64_t(m) - 1 - j;
    return int32_t(std::clamp<int64_t>(j, 0, m - 1));
}

void StretchDraw(const QImage& source, QImage& destination) {
    destination.fill(Qt::transparent);
    if (source.isNull())
        return;
    QPainter painter(&destination);
    // Source mode copies the alpha of the picture instead of blending it over the transparent
    // fill.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRect(0, 0, destination.width(), destination.height()), source);
}

// The weight map of one axis, held through its provider while a pass runs.
struct HeldMap {
    // Map below is borrowed from this provider's content, so the reference must be kept until the
    // last read of the map.
    Ref<IXContentProvider> Provider;
    const TXPixWeightMap* Map = nullptr;
};

bool FetchWeightMap(int32_t destination, int32_t source, const TXFilterKernel* kernel,
                    HeldMap& held) {
    const QByteArray key = WeightMapKey(destination, source, kernel);
    // Must be set before the lookup: on a miss the builder takes the kernel from here, because the
    // key holds no usable kernel object.
    CurrentResampleKernel() = kernel;
    const bool ok = gWeightMapCache ? gWeightMapCache->Get(key, held.Provider)
                                    : BuildCachedWeightMap(key, held.Provider);
    if (!ok || !held.Provider)
        return false;
    held.Map = static_cast<const TXPixWeightMap*>(held.Provider->Content());
    // The passes index the map by destination pixel, so a map of another width, such as an empty
    // one, is refused and the caller stretches.
    return held.Map && held.Map->Width() == destination;
}

// The column and row maps from Source's size to W x H; without them the picture is
// stretched into Destination instead and the result is False.
bool FetchBothMapsOrStretch(const QImage& source, QImage& destination, int32_t w, int32_t h,
                            const TXFilterKernel* kernel, HeldMap& columns, HeldMap& rows) {
    if (FetchWeightMap(w, source.width(), kernel, columns) &&
        FetchWeightMap(h, source.height(), kernel, rows))
        return true;
    StretchDraw(source, destination);
    return false;
}

// The 8-bit RGBA form of any image: palette, grey and premultiplied images are converted.
QImage AsArgb32(const QImage& image) {
    // Both formats hold four bytes a pixel, which is what the passes read each scan line as.
    if (image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32)
        return image;
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Destination is emptied before anything else, so a failed call leaves a null image. For the same
// reason a caller must not pass one object as both source and destination.
bool PrepareDestination(QImage& destination, int32_t w, int32_t h) {
    destination = QImage();
    if (w <= 0 || h <= 0)
        return false;
    destination = QImage(w, h, QImage::Format_ARGB32);
    return !destination.isNull();
}

// Sizes that pass have at least 4 pixels on each side, well clear of the M - 1 divisor and the
// minimum of 2 in BuildWeightMap.
bool TakesStretchPath(const QImage& source, int32_t w, int32_t h, const TXFilterKernel* kernel) {
    return !kernel || source.width() <= kStretchLimit || source.height() <= kStretchLimit ||
           w <= kStretchLimit || h <= kStretchLimit;
}

} // namespace

const TXFilterKernel*& CurrentResampleKernel() {
    thread_local const TXFilterKernel* kernel = nullptr;
    return kernel;
}

// Each destination pixel gets a column of (source index, weight) pairs, whose weights are scaled
// to add up to 1.
void BuildWeightMap(TXPixWeightMap* map, int32_t n, int32_t m, const TXFilterKernel* kernel,
                    bool proportional) {
    map->Clear();
    if (n < 2 || m < 2 || !kernel)
        return;
    // S is the scale and D the source distance between neighbouring destination pixels. For N = 5
    // and M = 9 without Proportional, S = 4 / 8 = 0.5 and D = 2, so destination pixel 4 is centred
    // on source pixel 8, the last one.
    const float s = proportional ? float(n) / float(m) : float(n - 1) / float(m - 1);
    const float d = 1 / s;
    const bool reducing = s < 1;
    // When reducing, the kernel is widened so that it covers all source pixels between two
    // centres. With a radius of 3 and D = 2, R is 6 and the map gets 13 rows, enough for pixels -6
    // to 6 around centre 0.
    const float r = reducing ? kernel->Radius() * d : kernel->Radius();
    map->SetSize(n, int32_t(std::trunc(2 * r + 1)));
    for (int32_t i = 0; i < n; ++i) {
        const float c = float(i) * d;
        const int64_t first = int64_t(std::floor(c - r));
        const int64_t last = int64_t(std::ceil(c + r));
        float sum = 0;
        for (int64_t j = first; j <= last; ++j) {
            const float distance = c - float(j);
            const float w =
                reducing ? kernel->Evaluate(s * distance) * s : kernel->Evaluate(distance);
            // A column is full only when rounding at the kernel's ends keeps one more tiny
            // weight than the map has rows; that weight is left out and the rest normalized.
            if (w != 0 && map->Add(i, MirrorIndex(j, m), w))
                sum += w;
        }
        // Bringing the sum to 1 keeps a flat area at its own colour. A zero sum is left alone,
        // since it cannot be divided by.
        if (sum != 0 && sum != 1) {
            const float scale = 1 / sum;
            for (int32_t k = 0; k < map->Count(i); ++k)
                map->At(k, i).Weight *= scale;
        }
    }
}

// Kernels of the same class and radius share an entry. The class goes in as an address, so a key
// means something only within the running process.
QByteArray WeightMapKey(int32_t destination, int32_t source, const TXFilterKernel* kernel) {
    const TXSize size{destination, source};
    const host::MetaClass* kind = kernel ? &kernel->ClassType() : nullptr;
    const float radius = kernel ? kernel->Radius() : 0;
    QByteArray key(reinterpret_cast<const char*>(&size), sizeof size);
    key.append(reinterpret_cast<const char*>(&kind), sizeof kind);
    key.append(reinterpret_cast<const char*>(&radius), sizeof radius);
    return key;
}

// Only the two sizes are read back from the key, Width being the destination and Height the
// source; without a current kernel nothing is built.
bool BuildCachedWeightMap(const QByteArray& key, Ref<IXContentProvider>& provider) {
    provider = nullptr;
    const TXFilterKernel* kernel = CurrentResampleKernel();
    if (!kernel || key.size() < qsizetype(sizeof(TXSize)))
        return false;
    TXSize size;
    std::memcpy(&size, key.constData(), sizeof size);
    Owned<TXPixWeightMap> map(host::Construct<TXPixWeightMap>());
    BuildWeightMap(map.get(), size.Width, size.Height, kernel, false);
    // The release passes the map on to the container, so Owned no longer frees it.
    provider = host::Construct<XCore::TXManagedObjectContainer>(map.release());
    return true;
}

XCore::TXObjectCache* WeightMapCache() {
    return gWeightMapCache;
}

void StartupGraphicsFilters() {
    if (!gWeightMapCache)
        gWeightMapCache = host::Construct<XCore::TXObjectCache>(
            kCacheCapacity, &XCore::TXCacheLTEComparer, &BuildCachedWeightMap);
}

// The global is cleared before the cache is freed, so a second call finds nothing to do.
void ShutdownGraphicsFilters() {
    if (XCore::TXObjectCache* cache = std::exchange(gWeightMapCache, nullptr))
        cache->Free();
}

void ResampleBitmap(const QImage& sourceImage, QImage& destination, int32_t w, int32_t h,
                    const TXFilterKernel* kernel) {
    if (!PrepareDestination(destination, w, h))
        return;
    if (TakesStretchPath(sourceImage, w, h, kernel)) {
        StretchDraw(sourceImage, destination);
        return;
    }
    const QImage source = AsArgb32(sourceImage);
    const int32_t sh = source.height();
    HeldMap columns, rows;
    if (!FetchBothMapsOrStretch(source, destination, w, h, kernel, columns, rows))
        return;

    // The buffer between the passes has the new width but still the source height; row map indexes
    // therefore address its lines directly.
    Owned<TXRGBAMap> middle(host::Construct<TXRGBAMap>());
    middle->SetSize(w, sh);
    const TXPixWeightMap& xm = *columns.Map;
    for (int32_t y = 0; y < sh; ++y) {
        const auto* line = reinterpret_cast<const TXRGBAColor*>(source.constScanLine(y));
        TXRGBAColor* out = middle->Line(y);
        for (int32_t x = 0; x < w; ++x) {
            float b = 0, g = 0, r = 0;
            uint8_t a = 0;
            for (int32_t k = 0; k < xm.Count(x); ++k) {
                const TXPixWeight& pw = xm.At(k, x);
                if (pw.Weight == 0)
                    continue;
                const TXRGBAColor& p = line[pw.SourceIndex];
                b += float(p.Blue) * pw.Weight;
                g += float(p.Green) * pw.Weight;
                r += float(p.Red) * pw.Weight;
                // Overwritten rather than summed, so the last contributor with a non-zero weight
                // decides the fourth byte.
                a = p.Alpha;
            }
            out[x] = TXRGBAColor{ToByte(b), ToByte(g), ToByte(r), a};
        }
    }

    // Row by row over the destination; each pixel sums its contributors in map order.
    const TXPixWeightMap& ym = *rows.Map;
    std::vector<float> sums(size_t(w) * 3);
    for (int32_t y = 0; y < h; ++y) {
        std::fill(sums.begin(), sums.end(), 0.0f);
        auto* out = reinterpret_cast<TXRGBAColor*>(destination.scanLine(y));
        // Stays null when no contributor has a weight; the fourth byte is then 0.
        const TXRGBAColor* lastLine = nullptr;
        for (int32_t k = 0; k < ym.Count(y); ++k) {
            const TXPixWeight& pw = ym.At(k, y);
            if (pw.Weight == 0)
                continue;
            const TXRGBAColor* line = middle->Line(pw.SourceIndex);
            for (int32_t x = 0; x < w; ++x) {
                sums[3 * x] += float(line[x].Blue) * pw.Weight;
                sums[3 * x + 1] += float(line[x].Green) * pw.Weight;
                sums[3 * x + 2] += float(line[x].Red) * pw.Weight;
            }
            lastLine = line;
        }
        for (int32_t x = 0; x < w; ++x)
            out[x] =
                TXRGBAColor{ToByte(sums[3 * x]), ToByte(sums[3 * x + 1]), ToByte(sums[3 * x + 2]),
                            lastLine ? lastLine[x].Alpha : uint8_t(0)};
    }
}

void ResamplePng(const QImage& sourceImage, QImage& destination, int32_t w, int32_t h,
                 const TXFilterKernel* kernel) {
    if (!PrepareDestination(destination, w, h))
        return;
    // Palette and grey pictures have no 24-bit colour rows: read everything as 8-bit RGBA.
    const QImage source = sourceImage.convertToFormat(QImage::Format_ARGB32);
    if (TakesStretchPath(source, w, h, kernel)) {
        StretchDraw(source, destination);
        return;
    }
    const int32_t sh = source.height();
    HeldMap columns, rows;
    if (!FetchBothMapsOrStretch(source, destination, w, h, kernel, columns, rows))
        return;

    // Colour and alpha are kept in separate maps between the passes. Alpha is filtered with the
    // same weights as the colours, and the colours are not multiplied by it.
    Owned<TXRGBMap> colour(host::Construct<TXRGBMap>());
    Owned<TXByteMap> alpha(host::Construct<TXByteMap>());
    colour->SetSize(w, sh);
    alpha->SetSize(w, sh);
    const TXPixWeightMap& xm = *columns.Map;
    for (int32_t y = 0; y < sh; ++y) {
        const auto* line = reinterpret_cast<const TXRGBAColor*>(source.constScanLine(y));
        TXRGBColor* outColour = colour->Line(y);
        uint8_t* outAlpha = alpha->Line(y);
        for (int32_t x = 0; x < w; ++x) {
            float b = 0, g = 0, r = 0, a = 0;
            for (int32_t k = 0; k < xm.Count(x); ++k) {
                const TXPixWeight& pw = xm.At(k, x);
                if (pw.Weight == 0)
                    continue;
                const TXRGBAColor& p = line[pw.SourceIndex];
                b += float(p.Blue) * pw.Weight;
                g += float(p.Green) * pw.Weight;
                r += float(p.Red) * pw.Weight;
                a += float(p.Alpha) * pw.Weight;
            }
            outColour[x] = TXRGBColor{ToByte(b), ToByte(g), ToByte(r)};
            outAlpha[x] = ToByte(a);
        }
    }

    const TXPixWeightMap& ym = *rows.Map;
    // Four running sums per pixel, in the order blue, green, red, alpha; they are reset for each
    // destination row.
    std::vector<float> sums(size_t(w) * 4);
    for (int32_t y = 0; y < h; ++y) {
        std::fill(sums.begin(), sums.end(), 0.0f);
        for (int32_t k = 0; k < ym.Count(y); ++k) {
            const TXPixWeight& pw = ym.At(k, y);
            if (pw.Weight == 0)
                continue;
            const TXRGBColor* c = colour->Line(pw.SourceIndex);
            const uint8_t* a = alpha->Line(pw.SourceIndex);
            for (int32_t x = 0; x < w; ++x) {
                sums[4 * x] += float(c[x].Blue) * pw.Weight;
                sums[4 * x + 1] += float(c[x].Green) * pw.Weight;
                sums[4 * x + 2] += float(c[x].Red) * pw.Weight;
                sums[4 * x + 3] += float(a[x]) * pw.Weight;
            }
        }
        auto* out = reinterpret_cast<TXRGBAColor*>(destination.scanLine(y));
        for (int32_t x = 0; x < w; ++x)
            out[x] = TXRGBAColor{ToByte(sums[4 * x]), ToByte(sums[4 * x + 1]),
                                 ToByte(sums[4 * x + 2]), ToByte(sums[4 * x + 3])};
    }
}

} // namespace XMedia
