// lgtool: makes and shows language containers.
//
//   lgtool build SOURCE --name NAME --lgid N --app N --ver N [--keys] [--bin ITEM=FILE]... -o OUT
//   lgtool dump FILE --app N --ver N
//
// SOURCE holds "id=text" lines (UTF-8; blank lines and "#" comments are skipped, any other
// line that is not a text and a repeated id are refused with the line's number); each text is
// stored in the program's digit code. With --keys the texts are named by keys instead of ids
// (the installer's languages): keys are words of letters and digits. Every --bin
// adds a binary item named ITEM with the bytes of FILE (its kind taken from FILE's
// extension). dump prints the header, every text (control characters as \xNN): those named
// by ids, then those named by keys, and every binary item with its size.
#include "appframe/language/language_filer.h"
#include "core/errors/thread_errors.h"
#include "core/filers/data_index.h"
#include "host/file_stream.h"
#include "host/owned.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QTextStream>
#include <algorithm>

using namespace XLoom;

namespace {

QTextStream out(stdout);
QTextStream err(stderr);

int usage() {
    err << "usage: lgtool build SOURCE --name NAME --lgid N --app N --ver N [--keys] "
           "[--bin ITEM=FILE]... "
           "-o OUT\n"
           "       lgtool dump FILE --app N --ver N\n";
    return 2;
}

QString printable(const QString& text) {
    QString shown;
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

bool readFile(const QString& name, QByteArray& bytes) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "lgtool: cannot read " << name << ": " << file.errorString() << '\n';
        return false;
    }
    bytes = file.readAll();
    return true;
}

bool number(const QString& text, quint32& value) {
    bool ok = false;
    value = text.toUInt(&ok, 0);
    return ok;
}

bool isKey(const QString& name) {
    if (name.isEmpty() || name.size() > 32 || !name.front().isLetter())
        return false;
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    });
}

// The word lines of an "id=text" (or "key=text") source: each text in the digit code, an id
// as 8 upper-case hexadecimal digits. Blank lines and "#" comments are skipped; any other line
// that is not a text, and a repeated id or key, is refused with its line number, so no text
// is lost without a word.
bool encodeSource(const QString& sourceName, const QByteArray& source, bool keyed,
                  QByteArray& words) {
    QHash<QString, int> firstLine;
    int number = 0;
    for (const QString& line : WordStreamLines(source)) {
        ++number;
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        const QString name = eq > 0 ? line.left(eq) : QString();
        const quint32 id = keyed ? 0 : ParseWordId(name.toLatin1());
        if (keyed ? !isKey(name) : id == 0) {
            err << "lgtool: " << sourceName << ':' << number << ": not a text line ("
                << (keyed ? "key" : "hexadecimal id") << "=text): " << printable(line) << '\n';
            return false;
        }
        const QString seen = keyed ? name : QString::number(id, 16);
        if (const int first = firstLine.value(seen)) {
            err << "lgtool: " << sourceName << ':' << number << ": " << name
                << " repeats the text of line " << first << '\n';
            return false;
        }
        firstLine.insert(seen, number);
        const QByteArray stored =
            keyed ? name.toLatin1() : QByteArray::number(id, 16).toUpper().rightJustified(8, '0');
        words += stored + '=' + EncodeWordText(line.mid(eq + 1)) + "\r\n";
    }
    return true;
}

int build(const QStringList& args) {
    QString source, output;
    host::Owned<TXLgProject> project(host::Construct<TXLgProject>());
    QList<QPair<QString, QString>> bins;
    bool haveLgID = false;
    bool keyed = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--name") && hasValue) {
            project->SetName(args[++i]);
        } else if (a == QLatin1String("--lgid") && hasValue) {
            if (!number(args[++i], project->LgID))
                return usage();
            haveLgID = true;
        } else if (a == QLatin1String("--app") && hasValue) {
            if (!number(args[++i], project->AppID))
                return usage();
        } else if (a == QLatin1String("--ver") && hasValue) {
            if (!number(args[++i], project->AppVer))
                return usage();
        } else if (a == QLatin1String("--keys")) {
            keyed = true;
        } else if (a == QLatin1String("--bin") && hasValue) {
            const QString binary = args[++i];
            const qsizetype eq = binary.indexOf(u'=');
            if (eq <= 0)
                return usage();
            bins.append({binary.left(eq), binary.mid(eq + 1)});
        } else if (a == QLatin1String("-o") && hasValue) {
            output = args[++i];
        } else if (source.isEmpty() && !a.startsWith(u'-')) {
            source = a;
        } else {
            return usage();
        }
    }
    if (source.isEmpty() || output.isEmpty() || !haveLgID || project->Name().isEmpty())
        return usage();

    QByteArray text;
    if (!readFile(source, text))
        return 1;
    QByteArray words;
    if (!encodeSource(source, text, keyed, words))
        return 1;
    project->Words()->WriteBuffer(words.constData(), words.size());
    for (const auto& [item, file] : bins) {
        QByteArray bytes;
        if (!readFile(file, bytes))
            return 1;
        host::MemoryStream stream(bytes);
        const QString suffix = QFileInfo(file).suffix().toLower();
        if (!project->Binaries()->AddFromStream(suffix.isEmpty() ? QString() : u'.' + suffix,
                                                &stream, item)) {
            err << "lgtool: cannot add " << file << '\n';
            return 1;
        }
    }
    QByteArray container;
    if (!WriteLanguage(project.get(), container)) {
        err << "lgtool: cannot write the container (error " << XCore::GetThreadErrorCode() << ")\n";
        return 1;
    }
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly) || file.write(container) != container.size() ||
        !file.commit()) {
        err << "lgtool: cannot write " << output << ": " << file.errorString() << '\n';
        return 1;
    }
    return 0;
}

int dump(const QStringList& args) {
    if (args.isEmpty())
        return usage();
    host::Owned<TXLgProject> project(host::Construct<TXLgProject>());
    for (int i = 1; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == QLatin1String("--app") && hasValue) {
            if (!number(args[++i], project->AppID))
                return usage();
        } else if (args[i] == QLatin1String("--ver") && hasValue) {
            if (!number(args[++i], project->AppVer))
                return usage();
        } else {
            return usage();
        }
    }
    QByteArray container;
    if (!readFile(args[0], container))
        return 1;
    if (!ReadLanguage(container, project.get(), lbmProject)) {
        err << "lgtool: " << args[0] << " is not a language container of application "
            << project->AppID << " version " << project->AppVer << " (error "
            << XCore::GetThreadErrorCode() << ")\n";
        return 1;
    }
    out << "language \"" << printable(project->Name()) << "\", id " << project->LgID << ", app id "
        << project->AppID << ", app version " << project->AppVer << '\n';
    const QList<std::pair<const char*, QString>> fields = {{"revision", project->Revision},
                                                           {"author", project->Author},
                                                           {"contact", project->Contact},
                                                           {"comments", project->Comments},
                                                           {"data", project->Data}};
    for (const auto& [label, value] : fields)
        if (!value.isEmpty())
            out << label << ": " << printable(value) << '\n';
    TXW words;
    words.LoadFromBytes(project->Words()->Data());
    out << "texts: " << words.Count() << '\n';
    for (const TXWordPair& pair : words.Pairs())
        out << QStringLiteral("%1").arg(pair.Id, 8, 16, QLatin1Char('0')).toUpper() << '='
            << printable(DecodeWordValue(pair.Id, pair.Value)) << '\n';
    // Texts named by keys (the installer's), in the order they are stored.
    QList<QPair<QString, QString>> keyed;
    for (const QString& line : WordStreamLines(project->Words()->Data())) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0 || ParseWordId(line.left(eq).toLatin1()) != 0 || !isKey(line.left(eq)))
            continue;
        keyed.append({line.left(eq), DecodeWordValue(0, line.mid(eq + 1).toLatin1())});
    }
    if (!keyed.isEmpty()) {
        out << "keyed texts: " << keyed.size() << '\n';
        for (const auto& [key, text] : keyed)
            out << key << '=' << printable(text) << '\n';
    }
    TXBCollection* bins = project->Binaries();
    out << "binaries: " << bins->Count() << '\n';
    for (int i = 0; i < bins->Count(); ++i)
        out << "  \"" << printable(bins->Items(i)->GetDisplayName()) << "\" "
            << printable(bins->Items(i)->Data()->DataClass()) << ' '
            << bins->Items(i)->Data()->DataStream()->Size() << " bytes\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    XCore::StartupErrorRegistry();
    XCore::RegisterFilerClasses();
    StartupLanguageFiler();
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    int rc = 2;
    if (command == QLatin1String("build"))
        rc = build(args);
    else if (command == QLatin1String("dump"))
        rc = dump(args);
    else
        rc = usage();
    out.flush();
    return rc;
}
