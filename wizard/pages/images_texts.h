#pragma once
// The language texts of the scanning and found-files pages.
#include <cstdint>

namespace XQV {

enum TXQVImagesTextId : uint32_t {
    itFoundFiles = 0x8100ECBF, // the group box; with ": " and the count on the found-files page
    itSortBy = 0x820005BE,
    itCheckAll = 0x81005BEC,
    itUncheckAll = 0x81001365,
    itThumbnails = 0x820049ED,
    itDetails = 0x820069E1,
    // Sort choices: none, name, picture size, file size, type, created.
    itSortNone = 0x82004E11,
    itSortName = 0x8200BB9E,
    itSortPixels = 0x82005120,
    itSortSize = 0x8200B5AB,
    itSortType = 0x8200EA84,
    itSortCreated = 0x820096C4,
    // Column captions.
    itColumnName = 0x8100B1FE,
    itColumnPixels = 0x8100D407,
    itColumnSize = 0x810065AA,
    itColumnType = 0x810088D6,
    itColumnCreated = 0x8100715B,
    itNoDate = 0x810022B1,
    // The preview's labels.
    itQuickPreview = 0x84008817,
    itReducedTo = 0x83001769, // one argument: "600x600"
    itPleaseWait = 0x8200CC90,
    itLoadingPreview = 0x8200723D, // one argument: the file size
    itPreviewSize = 0x8200CDDA,    // one argument: the file size
    itPreviewPixels = 0x82004209,  // two arguments: the file size, width x height
};

} // namespace XQV
