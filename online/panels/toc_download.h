#pragma once
// A download link of a news entry. Its argument text names in tags what to fetch and what
// to offer afterwards:
//
//   <url>https://.../tool.zip</url><file>tool.zip</file><rename>0</rename><open>1</open>
//   <param>key=value</param>
//
// and it becomes one download job of the network engine. The text comes from the server:
// the engine keeps the file to a cleaned base name in the download folder, and nothing
// downloaded is ever run.
#include "online/request_params.h"

#include <QString>

namespace XLoom {

struct TXTocDownload {
    QString Url;
    // The target as the server names it; empty: fetched into memory.
    QString FileName;
    // POST fields, one "name=value" a line; empty for a GET.
    QString Params;
    uint8_t DataFlags = 0;
    uint32_t Flags = 0;
};

// The download Argument describes. A "param" tag posts its lines followed by the standard
// fields of Facts. Flags: a dialog showing the file, the save question for "rename", the
// open offer for "open" (else the dialog closes when done); into memory without a file.
TXTocDownload ReadTocDownload(const QString& argument, const TXRequestFacts& facts);

} // namespace XLoom
