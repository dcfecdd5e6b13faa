/*
 * Sends a target to the installed opener, or to the desktop when none is set.
 */
#include "host/shell.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QUrl>
#include <mutex>

namespace host {

namespace {

std::mutex openerLock;
ShellOpener customOpener;

QUrl UrlOf(const QString& target) {
    // A leading slash marks a local path, so a # or % in it stays part of the file name.
    if (target.startsWith(u'/'))
        return QUrl::fromLocalFile(target);
    return QUrl(target, QUrl::StrictMode);
}

bool DesktopOpen(const QString& target) {
    const QUrl url = UrlOf(target);
    if (!url.isValid())
        return false;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QDesktopServices::openUrl(url);
    return QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
}

} // namespace

bool ShellOpen(const QString& target) {
    ShellOpener opener;
    {
        // The opener is copied under the lock and called after its release, so it may call
        // SetShellOpener itself without deadlock.
        std::lock_guard guard(openerLock);
        opener = customOpener;
    }
    return opener ? opener(target) : DesktopOpen(target);
}

void SetShellOpener(ShellOpener opener) {
    std::lock_guard guard(openerLock);
    customOpener = std::move(opener);
}

} // namespace host
