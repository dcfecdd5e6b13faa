#pragma once
// Whether an installed file may replace one that is already there, with the questions the
// rules ask. The questions go through replaceable hooks, so a headless run (or a test)
// answers them without a window.
#include "core/app/date_time.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace XInstall {

// The overwrite rules of the file items, in their stored order.
enum class TXOverwriteRule : uint8_t {
    None,
    FailIfExists,
    ConfirmOverwrite,
    IfNewer,
    ConfirmIfOlder,
    Rename
};

enum class TXRenameAnswer { Rename, Overwrite, Cancel };

// The questions. Rename: Rename (the default), Overwrite or Cancel. Overwrite: Yes (the
// default, True) or No. Name: an input box showing Name, which the user edits; True when
// confirmed.
struct TXOverwriteQuestions {
    std::function<TXRenameAnswer(const QString& text, const QString& caption)> AskRename;
    std::function<bool(const QString& text, const QString& caption)> AskOverwrite;
    std::function<bool(const QString& caption, const QString& prompt, QString& name)> AskName;
};
// Replaces the questions; a hook left empty goes back to the default, which shows a message
// box when someone can answer it and otherwise declines (Cancel, No, no name).
void SetOverwriteQuestions(TXOverwriteQuestions questions);

// True for a name that stays inside its folder: not empty, not "." or "..", no "/" or NUL.
bool IsPlainFileName(const QString& name);

// Decides whether Target may be written. A missing target may always be written; otherwise
// the rule decides, comparing NewVersion and NewDate (0: none) with the existing file's (a
// version is only read from our own program files). A rename answer changes Target to
// another free name in the same folder. When the answer is True and the file exists, its
// owner may write it (a link is left as it is).
bool CanOverwriteFile(TXOverwriteRule rule, QString& target, const QString& protectedRelease,
                      const QString& newVersion, XCore::TXDateTimeValue newDate);

// A date as the questions show it (the system's short date and long time); empty for 0.
QString QuestionDateText(XCore::TXDateTimeValue value);

} // namespace XInstall
