#pragma once
// The system's special folders, by their platform folder ids, mapped to Linux places:
//
//   id  folder             Linux place
//    0  desktop            the XDG desktop folder (QStandardPaths::DesktopLocation)
//    5  personal           the XDG documents folder (DocumentsLocation)
//   13  my music           the XDG music folder (MusicLocation)
//   14  my video           the XDG videos folder (MoviesLocation)
//   26  application data   ~/.local/share (GenericDataLocation)
//   38  program files      /opt
//   39  my pictures        the XDG pictures folder (PicturesLocation)
//   40  profile            the home folder
//
// Folders that have no Linux meaning (the Windows and system folders) have fixed stand-ins:
// "/" and "/usr/lib/".
#include <QString>

namespace host {

enum SystemFolderId : int {
    sfDesktop = 0,
    sfPersonal = 5,
    sfMyMusic = 13,
    sfMyVideo = 14,
    sfAppData = 26,
    sfProgramFiles = 38,
    sfMyPictures = 39,
    sfProfile = 40,
};

// The folder with a trailing "/", created with its parents when Create is set and it is
// missing; empty for an unknown id or when it cannot be had.
QString SystemFolderPath(int id, bool create);
QString WindowsFolderStandIn();
QString SystemFolderStandIn();
// The temporary folder (TMPDIR, else /tmp) without a trailing "/".
QString TempFolder();
QString HomeFolder();
// The host name; empty on failure.
QString ComputerName();
// The login name of the effective user; empty on failure.
QString UserName();
// The full path of the running program, from /proc/self/exe (never from argv[0], which may
// be relative or a bare name found through PATH); empty on failure.
QString ProgramFilePath();

} // namespace host
