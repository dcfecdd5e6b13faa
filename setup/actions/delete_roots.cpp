/*
 * Keeps the standing delete roots as a stack, linked through outer_ with the innermost in one
 * static pointer, and opens a folder from the longest root that holds its path. Objects must go in
 * reverse order of their creation, since each destructor puts back the pointer its constructor
 * found.
 */
#include "setup/actions/delete_roots.h"

#include "setup/actions/file_actions.h"
#include "setup/base/string_functions.h"
#include "setup/base/xsys_utils.h"

#include <cerrno>

namespace XInstall {

namespace {

TXDeleteRoots*& Standing() {
    static TXDeleteRoots* roots = nullptr;
    return roots;
}

} // namespace

TXDeleteRoots::TXDeleteRoots(const QStringList& folders) : outer_(Standing()) {
    // A home at the root ("/") would make every path one reached from it.
    if (WithTrailingSlash(PathValues().Home).size() > 1)
        home_ = WithTrailingSlash(PathValues().Home);
    for (const QString& folder : folders)
        if (!folder.isEmpty())
            folders_ << WithTrailingSlash(folder);
    Standing() = this;
}

TXDeleteRoots::~TXDeleteRoots() {
    Standing() = outer_;
}

TXFolderHandle TXDeleteRoots::Reach(const QString& folder) {
    if (!IsInstallPath(folder))
        return TXFolderHandle::Open(QString());
    // The closing slash keeps "/opt/app2" from counting as inside "/opt/app".
    const QString target = WithTrailingSlash(folder);
    QString root;
    bool home = false;
    if (const TXDeleteRoots* roots = Standing()) {
        if (!roots->home_.isEmpty() && target.startsWith(roots->home_)) {
            root = roots->home_;
            home = true;
        }
        for (const QString& place : roots->folders_)
            if (target.startsWith(place) && place.size() >= root.size()) {
                // The >= lets a named folder equal to the home win over it, so that it is then
                // opened without following a link.
                root = place;
                home = false;
            }
    }
    if (root.isEmpty())
        return TXFolderHandle::Open(target);
    const TXFolderHandle start =
        home ? TXFolderHandle::OpenFollowingLink(root) : TXFolderHandle::Open(root);
    return start.Below(target.mid(root.size()));
}

} // namespace XInstall
