/*
 * Resolves an imaging text in two steps, the bound lookup first and the built-in English second,
 * with one mutex guarding the lookup against replacement during a call.
 */
#include "recovery/imaging/imaging_texts.h"

#include <mutex>

namespace XQV {

namespace {

std::mutex g_mutex;
std::function<QString(uint32_t)> g_lookup;

// Any %s is returned unfilled, and an id outside the switch gives a null string.
QString builtIn(uint32_t id) {
    switch (id) {
    case itStart:
        return QStringLiteral("Copying the disk into %s");
    case itUnreadableCluster:
        return QStringLiteral("Unreadable cluster");
    case itUnreadableRange:
        return QStringLiteral("Unreadable clusters");
    case itSkipped:
        return QStringLiteral("Skipped clusters");
    case itStoppedAt:
        return QStringLiteral("Stopped at cluster");
    case itCancelled:
        return QStringLiteral("The copy was cancelled.");
    case itFinished:
        return QStringLiteral("The copy is complete.");
    case itReadErrorTitle:
        return QStringLiteral("Read error");
    case itDiskDisconnected:
        return QStringLiteral("The disk was disconnected.");
    case itPartialRemoved:
        return QStringLiteral("The incomplete copy was removed.");
    case itPartialKept:
        return QStringLiteral("The incomplete copy was kept as %s");
    }
    return QString();
}

} // namespace

QString ImagingText(uint32_t id) {
    std::lock_guard lock(g_mutex);
    if (g_lookup) {
        // Called with g_mutex held, which is not recursive, so the lookup must not call
        // ImagingText or SetImagingTextLookup.
        const QString text = g_lookup(id);
        // An empty answer falls back to English for this id alone.
        if (!text.isEmpty())
            return text;
    }
    return builtIn(id);
}

void SetImagingTextLookup(std::function<QString(uint32_t)> lookup) {
    std::lock_guard lock(g_mutex);
    // An empty function unbinds the lookup.
    g_lookup = std::move(lookup);
}

} // namespace XQV
