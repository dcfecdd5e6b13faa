#pragma once
// The installer's string functions: an ordered list of registered functions that each map
// a text to a text, run in registration order over every script text. The first two are
// the path macros of the base units ("<exe>", "<data>", "<tmp>", "<win>", "<sys>", "<exen>",
// "<com>", "<user>", exact case) and of the shell ("<desk>", "<mydoc>", "<mymusic>",
// "<appdata>", "<home>", "<pf>", "<wpf>", any case). After them the text macros "<now>",
// "<low>", "<up>", "<short>" and "<reg>" are applied.
//
// The Linux places behind the path macros (every folder ends with "/"):
//   <exe>      the folder of the running program (/proc/self/exe)   <exen> its full path
//   <data>     empty                                                 <tmp>  TMPDIR or /tmp
//   <win>      "/" (no Windows folder)                               <sys>  "/usr/lib/"
//   <com>      the host name (at most 16 characters)                 <user> the login name
//   <desk>     the desktop folder               <mydoc>   the documents folder
//   <mymusic>  the music folder, else <mydoc>"My Music/"
//   <appdata>  ~/.local/share/, else <mydoc>    <home>    the home folder, else <mydoc>
//   <pf>       /opt/                            <wpf>     <home>"Programs/"
// The desktop, documents and music folders are the user's folder list's
// (setup/base/user_folder_list.h), the data folder is XDG_DATA_HOME's as Qt takes it.
#include "core/app/date_time.h"

#include <QString>
#include <functional>

namespace XInstall {

struct TXPathValues {
    QString Exe, ExeName, Data, Temp, Windows, System, Computer, User;
    QString Desktop, MyDocuments, MyMusic, AppData, Home, ProgramFiles, UserPrograms;
};

// The values of this machine and user, read once.
const TXPathValues& PathValues();
// Replaces the values (tests); the next PathValues call returns these.
void SetPathValues(const TXPathValues& values);
// Forgets the values and the user's folder list read; the next PathValues call reads them
// again (tests that move the home).
void ResetPathValues();

using TXStringFunction = std::function<QString(const QString&)>;

// Appends Function to the list; the id removes it again.
int AddStringFunction(TXStringFunction function);
void RemoveStringFunction(int id);
// Runs every function in order, then the text macros.
QString ApplyStringFunctions(const QString& text);

// The clock behind "<now>" (tests fix it); an empty function restores the local time.
void SetMacroClock(std::function<XCore::TXDateTimeValue()> clock);

} // namespace XInstall
