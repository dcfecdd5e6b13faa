/*
 * Decides whether a file may be written over an existing one, asking the user where the rule calls
 * for it. CanOverwriteFile gathers the versions and dates, applies the rule and hands open cases
 * to Ask, which builds the text and goes through AskRename or AskOverwrite. Those use the hooks
 * held in Questions, or the built-in dialogs where a hook is empty. A rename travels back through
 * the target reference, so a caller must write to the target as it stands after the call.
 */
#include "setup/actions/overwrite_check.h"

#include "setup/actions/version_rules.h"
#include "setup/base/screen_presence.h"
#include "setup/base/xsys_utils.h"
#include "setup/classes/language_texts.h"
#include "setup/controls/command_frames.h"
#include "setup/controls/name_input_form.h"

#include "appframe/forms/message_box.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace XInstall {

namespace {

// The results of the question rows' buttons.
enum : int { kRenameResult = 1, kOverwriteResult = 4, kYesResult = 6 };

TXRenameAnswer DefaultAskRename(const QString& text, const QString& caption) {
    if (!MessageBoxesAnswered())
        return TXRenameAnswer::Cancel;
    // Rename is passed as the preset result. Whatever comes back other than the rename and
    // overwrite results counts as Cancel, so an unexpected result never replaces a file.
    switch (XLoom::MessageBoxHook(text, caption, XLoom::kIconQuestion, kRenameResult,
                                  XLoom::MakeCommandFrame<TXCmdRenameOverwriteCancel>)) {
    case kRenameResult:
        return TXRenameAnswer::Rename;
    case kOverwriteResult:
        return TXRenameAnswer::Overwrite;
    default:
        return TXRenameAnswer::Cancel;
    }
}

bool DefaultAskOverwrite(const QString& text, const QString& caption) {
    if (!MessageBoxesAnswered())
        return false;
    return XLoom::MessageBoxHook(text, caption, XLoom::kIconQuestion, kYesResult,
                                 XLoom::MakeCommandFrame<TXCmdYesNo>) == kYesResult;
}

bool DefaultAskName(const QString& caption, const QString& prompt, QString& name) {
    // The order matters: when nobody can answer, the input box is not opened and the name stays
    // untouched.
    return MessageBoxesAnswered() && InputName(caption, prompt, name);
}

TXOverwriteQuestions& Questions() {
    // One set of hooks for the whole process, made on first use. It is handed out by reference, so
    // that SetOverwriteQuestions can assign to it, and no lock guards it.
    static TXOverwriteQuestions questions;
    return questions;
}

TXRenameAnswer AskRename(const QString& text, const QString& caption) {
    const auto& hook = Questions().AskRename;
    return hook ? hook(text, caption) : DefaultAskRename(text, caption);
}

bool AskOverwrite(const QString& text, const QString& caption) {
    const auto& hook = Questions().AskOverwrite;
    return hook ? hook(text, caption) : DefaultAskOverwrite(text, caption);
}

bool AskName(const QString& caption, const QString& prompt, QString& name) {
    const auto& hook = Questions().AskName;
    return hook ? hook(caption, prompt, name) : DefaultAskName(caption, prompt, name);
}

// Lets the owner write a regular file; never touches a link or what it points at, and never
// widens the rights of anyone else.
void AllowOwnerWrite(const QString& path) {
    // O_NOFOLLOW makes the open fail on a link, and O_NONBLOCK keeps it from waiting on a pipe
    // that has no writer. Since the file is opened for reading, one that its owner cannot read
    // either is left as it is.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    // Checking and changing go through the same descriptor, so both concern the same file even if
    // the path is replaced in between. Just the owner's write bit is added: mode 0444 becomes
    // 0644, and 0755 is not touched.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))
        (void)::fchmod(fd, (st.st_mode & 07777) | S_IWUSR);
    ::close(fd);
}

// The user's new name for Target, asked until it names no existing file of the folder.
bool AskNewName(QString& target) {
    const QString folder = ParentFolder(target);
    QString name = target.mid(folder.size());
    const QString caption = LgText(QStringLiteral("ycplrnlljwwi"));
    const QString prompt = LgText(QStringLiteral("ytvrbeeotamm"));
    // The same name variable goes into each round, so after a refused name the box starts from
    // what was last entered. Cancelling is the one way out without a free name, and it leaves the
    // target unchanged.
    for (;;) {
        if (!AskName(caption, prompt, name))
            return false;
        if (IsPlainFileName(name) && !ExistsAsItself(folder + name))
            break;
    }
    target = folder + name;
    return true;
}

bool Ask(TXOverwriteRule rule, QString& target, const TXVersionParts& oldVersion,
         XCore::TXDateTimeValue oldDate, const TXVersionParts& newVersion,
         XCore::TXDateTimeValue newDate) {
    const QString second = SafeFormat(LgText(QStringLiteral("ymkwqhinodpo")),
                                      {FormatVersion(newVersion), QuestionDateText(newDate)});
    // Rename has a three-way question; the other rules that reach this point, ConfirmOverwrite and
    // ConfirmIfOlder, share the yes or no question below.
    if (rule == TXOverwriteRule::Rename) {
        const QString text =
            SafeFormat(LgText(QStringLiteral("ymsansydlynh")),
                       {target, FormatVersion(oldVersion), QuestionDateText(oldDate)}) +
            second;
        switch (AskRename(text, LgText(QStringLiteral("ycktcwmsmeqw")))) {
        case TXRenameAnswer::Overwrite:
            return true;
        case TXRenameAnswer::Cancel:
            return false;
        case TXRenameAnswer::Rename:
            return AskNewName(target);
        }
        return false;
    }
    const QString text =
        SafeFormat(LgText(QStringLiteral("ymfjmpghekjk")),
                   {target, FormatVersion(oldVersion), QuestionDateText(oldDate)}) +
        QStringLiteral("\r\n") + second;
    return AskOverwrite(text, LgText(QStringLiteral("ycthcsxidylz")));
}

} // namespace

void SetOverwriteQuestions(TXOverwriteQuestions questions) {
    Questions() = std::move(questions);
}

bool IsPlainFileName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(u'/') && !name.contains(QChar(0));
}

QString QuestionDateText(XCore::TXDateTimeValue value) {
    if (value == 0)
        return {};
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    XCore::DecodeDate(value, y, mo, d);
    XCore::DecodeTime(value, h, mi, s, ms);
    const QLocale locale = QLocale::system();
    return locale.toString(QDate(y, mo, d), QLocale::ShortFormat) + u' ' +
           locale.toString(QTime(h, mi, s), QLocale::LongFormat);
}

bool CanOverwriteFile(TXOverwriteRule rule, QString& target, const QString& protectedRelease,
                      const QString& newVersion, XCore::TXDateTimeValue newDate) {
    if (!ExistsAsItself(target))
        return true;
    const XCore::TXDateTimeValue oldDate = FileDateOf(target);
    TXVersionParts oldVersion{};
    GetFileVersionParts(target, oldVersion);
    const TXVersionParts fresh = ParseVersion(newVersion);
    const TXVersionParts guarded = ParseVersion(protectedRelease);

    bool result = false;
    switch (rule) {
    case TXOverwriteRule::None:
        result = true;
        break;
    case TXOverwriteRule::FailIfExists:
        result = false;
        break;
    case TXOverwriteRule::ConfirmOverwrite:
    case TXOverwriteRule::Rename:
        result = Ask(rule, target, oldVersion, oldDate, fresh, newDate);
        break;
    case TXOverwriteRule::IfNewer:
    case TXOverwriteRule::ConfirmIfOlder:
        // Without a version on both sides the dates decide. Equal dates allow the write, and so
        // does a missing date (0) on either side, as there is then nothing to compare.
        if (IsEmptyVersion(fresh) || IsEmptyVersion(oldVersion))
            result = newDate == 0 || oldDate == 0 || newDate >= oldDate;
        else
            result = IsNewerVersion(oldVersion, guarded, fresh);
        // The two rules part here: a refusal is final for IfNewer, while ConfirmIfOlder lets the
        // user overrule it.
        if (!result && rule == TXOverwriteRule::ConfirmIfOlder)
            result = Ask(rule, target, oldVersion, oldDate, fresh, newDate);
        break;
    }
    // Existence is tested again because a rename may have changed the target to a free name, which
    // has no file whose rights need changing.
    if (result && ExistsAsItself(target))
        AllowOwnerWrite(target);
    return result;
}

} // namespace XInstall
