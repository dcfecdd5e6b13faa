#pragma once
// Profile entries, system parameters, window messages and program starts of an installation.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace XInstall {

class TXProfileText;

// The profile kinds of the profile items, in their stored order.
enum class TXProfileKind : uint8_t { Section, String, PrivateSection, PrivateString };
// How a message item delivers, in the stored order.
enum class TXMessageMode : uint8_t { Send, SendTimeout, Post };

// The system's profile: "profile.ini" in the current user's registry folder.
QString SystemProfilePath();

// Edits the profile file at Path (absolute) through Edit and saves it by writing a new file
// and renaming it over the old one, only when Edit changed something. A file beyond the
// size limit, or something other than a file at Path, is left alone (False).
bool EditProfileFile(const QString& path, const std::function<bool(TXProfileText&)>& edit);

// A profile item: Section needs Section and Value (its lines, "key=value" each); String
// needs Section and sets Key to Value in the system's profile (an empty Key deletes the
// section, an empty Value the key); the private kinds do the same in FileName, which they
// need too. False when a needed text is missing.
bool WriteProfileEntry(TXProfileKind kind, const QString& section, const QString& key,
                       const QString& value, const QString& fileName);

// A message item: the message registered as MsgName (else WndMsg; 0 gives False) to the
// reachable windows of WndClass whose caption is WndTitle (any caption when empty). With
// Broadcast it goes to every top-level window, of which none is reachable here. True.
bool SendInstallMessage(const QString& msgName, uint32_t wndMsg, const QString& wndClass,
                        const QString& wndTitle, uint64_t wParam, int64_t lParam,
                        TXMessageMode mode, int timeoutMs, bool broadcast);

// An execute item: starts File with Params as its arguments (never through a shell) in
// WorkingFolder (File's folder when empty) and waits for it to end while events run. True
// when it started.
bool RunInstallProgram(const QString& file, const QString& params, const QString& workingFolder,
                       bool minimized);

} // namespace XInstall
