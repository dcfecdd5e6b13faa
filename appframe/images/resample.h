#pragma once
// Lanczos resampling in two separable passes (rows, then columns) over weight maps that say
// which source pixels contribute to each destination pixel. Weight maps are kept in a small
// cache keyed by the two sizes and the kernel.
#include "appframe/images/data_maps.h"
#include "appframe/images/filter_kernels.h"
#include "core/cache/object_cache.h"

#include <QImage>

namespace XMedia {

// Fills Map with the contributors of N destination pixels from M source pixels. Proportional
// scales by N / M; otherwise by (N - 1) / (M - 1), so that first and last pixels correspond.
// With N or M below 2 the map stays empty.
void BuildWeightMap(TXPixWeightMap* map, int32_t n, int32_t m, const TXFilterKernel* kernel,
                    bool proportional);

// Destination := Source resampled to W x H as a 32-bit image (blue, green, red summed; the
// fourth byte carried from the last contributor). Sides of 3 pixels or less are stretched.
void ResampleBitmap(const QImage& source, QImage& destination, int32_t w, int32_t h,
                    const TXFilterKernel* kernel);
// The same with a separate, not premultiplied alpha channel; the result is 8-bit RGBA.
void ResamplePng(const QImage& source, QImage& destination, int32_t w, int32_t h,
                 const TXFilterKernel* kernel);

// The cache of weight maps, created by StartupGraphicsFilters with capacity 6; nullptr
// outside start-up and shut-down (the routines then build their maps uncached).
XCore::TXObjectCache* WeightMapCache();
void StartupGraphicsFilters();
void ShutdownGraphicsFilters();

// The cache key of a resize from Source to Destination pixels along one axis with Kernel:
// the two sizes as a TXSize (Width = destination) followed by the kernel's identity.
QByteArray WeightMapKey(int32_t destination, int32_t source, const TXFilterKernel* kernel);
// The builder of WeightMapCache: builds the map of the key for CurrentResampleKernel.
bool BuildCachedWeightMap(const QByteArray& key, XCore::Ref<XCore::IXContentProvider>& provider);
// The kernel of the resample call in progress on the calling thread.
const TXFilterKernel*& CurrentResampleKernel();

} // namespace XMedia
