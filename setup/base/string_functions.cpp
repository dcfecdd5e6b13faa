/*
 * Expands macros in script texts. ApplyStringFunctions passes a text through the registered
 * functions in order, each working on the result of the one before, and TextMacros finishes it.
 * The path functions at the head of the list take their folders from PathValues, which is filled
 * on first use and kept until it is set or reset. The values, the list and the clock are static
 * objects shared by the whole process.
 */
#include "setup/base/string_functions.h"

#include "setup/base/user_folder_list.h"
#include "setup/base/xstring.h"

#include "host/ascii_case.h"
#include "host/system_folders.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <cmath>
#include <optional>
#include <vector>

namespace XInstall {

namespace {

// An empty path stays empty instead of becoming "/", the root folder; MachineValues relies on this
// to notice a missing folder and use its fallback.
QString Folder(const QString& path) {
    if (path.isEmpty())
        return path;
    return path.endsWith(u'/') ? path : path + u'/';
}

// The order matters: MyDocuments is set before the music, data and home folders that fall back on
// it, and Home before UserPrograms, which is built from it.
TXPathValues MachineValues() {
    TXPathValues v;
    const QString self = host::ProgramFilePath();
    v.ExeName = self;
    v.Exe = self.isEmpty() ? QString() : Folder(QFileInfo(self).path());
    v.Temp = Folder(host::TempFolder());
    v.Windows = host::WindowsFolderStandIn();
    v.System = host::SystemFolderStandIn();
    v.Computer = host::ComputerName().left(16);
    v.User = host::UserName();
    const TXUserFolders& user = UserFolders();
    v.MyDocuments = user.Documents;
    v.Desktop = user.Desktop;
    v.MyMusic = user.Music;
    if (v.MyMusic.isEmpty())
        v.MyMusic = v.MyDocuments + QStringLiteral("My Music/");
    v.AppData = Folder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    if (v.AppData.isEmpty())
        v.AppData = v.MyDocuments;
    v.Home = Folder(host::HomeFolder());
    if (v.Home.isEmpty())
        v.Home = v.MyDocuments;
    v.ProgramFiles = QStringLiteral("/opt/");
    v.UserPrograms = v.Home + QStringLiteral("Programs/");
    return v;
}

std::optional<TXPathValues>& Values() {
    static std::optional<TXPathValues> values;
    return values;
}

// The macros are replaced one after another on the growing result. The final true asks for exact
// case; ShellMacros passes false, so its macros match in any case.
QString BaseMacros(const QString& text) {
    const TXPathValues& v = PathValues();
    QString r = text;
    const std::pair<const char*, const QString*> table[] = {
        {"<exe>", &v.Exe},    {"<data>", &v.Data},    {"<tmp>", &v.Temp},     {"<win>", &v.Windows},
        {"<sys>", &v.System}, {"<exen>", &v.ExeName}, {"<com>", &v.Computer}, {"<user>", &v.User},
    };
    for (const auto& [macro, value] : table)
        r = ReplaceMacro(QString::fromLatin1(macro), *value, r, true);
    return r;
}

QString ShellMacros(const QString& text) {
    const TXPathValues& v = PathValues();
    QString r = text;
    const std::pair<const char*, const QString*> table[] = {
        {"<desk>", &v.Desktop},     {"<mydoc>", &v.MyDocuments}, {"<mymusic>", &v.MyMusic},
        {"<appdata>", &v.AppData},  {"<home>", &v.Home},         {"<pf>", &v.ProgramFiles},
        {"<wpf>", &v.UserPrograms},
    };
    for (const auto& [macro, value] : table)
        r = ReplaceMacro(QString::fromLatin1(macro), *value, r, false);
    return r;
}

struct Registered {
    int Id;
    TXStringFunction Function;
};

struct FunctionList {
    std::vector<Registered> Items;
    int NextId = 1;
};

// The two path functions take ids 1 and 2, so the first id AddStringFunction gives out is 3. The
// list is never freed, so it can still be used while the process shuts down.
FunctionList& Functions() {
    static FunctionList* list = [] {
        auto* l = new FunctionList;
        l->Items.push_back({l->NextId++, BaseMacros});
        l->Items.push_back({l->NextId++, ShellMacros});
        return l;
    }();
    return *list;
}

std::function<XCore::TXDateTimeValue()>& Clock() {
    static std::function<XCore::TXDateTimeValue()> clock;
    return clock;
}

// Converts one UTF-16 unit at a time, so the length of the text does not change.
QString FoldCase(const QString& text, bool upper) {
    QString r = text;
    for (QChar& c : r)
        c = QChar(upper ? host::UpperAscii(c.unicode()) : host::LowerAscii(c.unicode()));
    return r;
}

// On each line that holds Macro, the macro and what follows it become Convert of that rest.
QString ReplaceLineTails(const QString& text, const QString& macro,
                         const std::function<QString(const QString&)>& convert) {
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        // The first macro on the line decides; a second one further on is part of the rest handed
        // to Convert.
        const qsizetype i = line.indexOf(macro);
        if (i >= 0) {
            QString rest = line.mid(i + macro.size());
            // The carriage return of a CRLF line end is kept away from Convert and put back after
            // it: "a<reg>b\r" becomes "a", the converted "b" and "\r".
            const bool cr = rest.endsWith(u'\r');
            if (cr)
                rest.chop(1);
            line = line.left(i) + convert(rest) + (cr ? QStringLiteral("\r") : QString());
        }
    }
    return lines.join(u'\n');
}

// The steps run in a fixed order on the whole text. The case macros change the lines before them
// too, not just what follows, and a text with both <low> and <up> ends in capitals because <up>
// comes later.
QString TextMacros(const QString& text) {
    if (!text.contains(u'<'))
        return text;
    QString r = text;
    if (r.contains(QStringLiteral("<now>"))) {
        const XCore::TXDateTimeValue now = Clock() ? Clock()() : XCore::LocalNow();
        // The part before the point is the whole days, the part after it ten-thousandths of a day:
        // 45000.25 is written as "45000.2500".
        const double days = std::floor(now);
        const auto fraction = qint64((now - days) * 10000.0);
        r = ReplaceMacro(QStringLiteral("<now>"),
                         QString::number(qint64(days)) + u'.' + QString::number(fraction), r, true);
    }
    if (r.contains(QStringLiteral("<low>")))
        r = FoldCase(ReplaceMacro(QStringLiteral("<low>"), QString(), r, true), false);
    if (r.contains(QStringLiteral("<up>")))
        r = FoldCase(ReplaceMacro(QStringLiteral("<up>"), QString(), r, true), true);
    if (r.contains(QStringLiteral("<short>"))) {
        // Linux paths have no short form: the path stands as it is.
        r = ReplaceLineTails(r, QStringLiteral("<short>"), [](const QString& s) { return s; });
        // Trims the two ends of the whole text, not the single lines.
        r = r.trimmed();
    }
    if (r.contains(QStringLiteral("<reg>"))) {
        r = ReplaceLineTails(r, QStringLiteral("<reg>"), CleanName);
        r = r.trimmed();
    }
    return r;
}

} // namespace

// Do not keep the reference across SetPathValues, which overwrites the object, or ResetPathValues,
// which destroys it.
const TXPathValues& PathValues() {
    if (!Values())
        Values() = MachineValues();
    return *Values();
}

void SetPathValues(const TXPathValues& values) {
    Values() = values;
}

// The folder list must go as well: MachineValues takes the desktop, documents and music folders
// from it and would otherwise get the old ones back.
void ResetPathValues() {
    Values().reset();
    ForgetUserFolderList();
}

// The counter only grows, so the id of a removed function is not given out again.
int AddStringFunction(TXStringFunction function) {
    FunctionList& list = Functions();
    list.Items.push_back({list.NextId, std::move(function)});
    return list.NextId++;
}

// An unknown id removes nothing, while 1 or 2 takes away a built-in path function.
void RemoveStringFunction(int id) {
    auto& items = Functions().Items;
    std::erase_if(items, [id](const Registered& r) { return r.Id == id; });
}

QString ApplyStringFunctions(const QString& text) {
    QString r = text;
    // A copy, so that a function may register or remove functions.
    const std::vector<Registered> items = Functions().Items;
    // A function added or removed during this loop counts from the next call on. TextMacros comes
    // last, so <low> and <up> also change the case of folders the path macros put in.
    for (const Registered& item : items)
        r = item.Function(r);
    return TextMacros(r);
}

void SetMacroClock(std::function<XCore::TXDateTimeValue()> clock) {
    Clock() = std::move(clock);
}

} // namespace XInstall
