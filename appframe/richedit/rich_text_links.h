#pragma once
// Links in rich text: addresses the control finds in plain text, and opening a clicked link.
#include <QString>

namespace XLoom {

// An address written as plain text around Offset of Text ("https://...", "www....",
// "mailto:..."); Start is -1 when there is none.
struct TXDetectedUrl {
    int Start = -1;
    int End = -1;
    QString Url;
};
TXDetectedUrl DetectUrlAt(const QString& text, int offset);

// Whether a clicked link may be opened: http and https addresses with a host, and mailto.
bool IsOpenableLink(const QString& url);
// Opens an openable link through the desktop shell's opener (host::SetShellOpener); anything
// else (file:, a path, another scheme) is refused. True when it was handed on.
bool OpenRichTextLink(const QString& url);

} // namespace XLoom
