#pragma once
// The language texts of the download and news windows (captions of shared buttons come
// from appframe/language/button_texts.h).
#include <cstdint>

namespace XLoom {

enum TXNetDialogTextId : uint32_t {
    ntDownloading = 0x8100C192,      // the download window's caption while it runs
    ntDownloadComplete = 0x810010C2, // its caption once the download is done
    ntConnecting = 0x810091B5,       // its first status line (followed by "...")
    ntCloseWhenDone = 0x82007C89,    // the check box
    ntNewsCaption = 0x8100BA12,      // the news window's caption
    ntNoNews = 0x8600F77D,           // shown in place of an empty news list
};

} // namespace XLoom
