#pragma once
// What the download dialog offers for a downloaded file. Nothing downloaded is ever run: the
// file's folder may always be opened, the file itself only when it is a document (a picture,
// a sound, a video, a text, a PDF, an office document or an archive) by its name and by its
// content, not executable, and no program, script or desktop entry.
#include <QString>

namespace XLoom {

// True when Path is a regular file of a document type that the desktop may open.
bool CanOpenDownloadedFile(const QString& path);

// Opens Path with the desktop when CanOpenDownloadedFile allows it; True when the opener was
// started.
bool OpenDownloadedFile(const QString& path);
// Opens the folder that holds Path; True when the opener was started.
bool OpenDownloadFolder(const QString& path);

} // namespace XLoom
