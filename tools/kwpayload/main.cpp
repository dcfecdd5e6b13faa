// kwpayload: builds, packages and shows installer payloads.
//
//   kwpayload build SCRIPT --files DIR [--lang FILE]... -o OUT
//   kwpayload pack INSTALLER PAYLOAD [--offset N] -o OUT
//   kwpayload dump FILE [--offset N]
//
// build reads the script text (setup/script/script_text.h), fills each file item whose body
// is empty from the file its Data.FileName names and the banner picture from
// Design.TopImage.FileName, both relative to DIR and inside it, adds each language container
// (which must be one of the installer's: application 111, version 400) and writes the
// payload container. pack writes the installer program padded with zeros to the payload
// offset (the program's size rounded up to 4096 unless given), the payload and the trailer
// that names the offset (setup/base/payload_trailer.h); it fails when the program is larger
// than a given offset. dump prints the script text of a payload (at the offset inside FILE:
// the one given, else the one its trailer names, else 0), its languages and the size of
// each file body.
#include "setup/base/payload_trailer.h"
#include "setup/base/xerrors.h"
#include "setup/base/xfiler.h"
#include "setup/classes/language_headers.h"
#include "setup/script/file_items.h"
#include "setup/script/script_filers.h"
#include "setup/script/script_text.h"

#include "host/owned.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

using namespace XInstall;

namespace {

// Turns a script, its files and languages into one payload, joins a payload to an installer
// program, or lists what a payload holds. The first argument picks the command, and each command
// reads its own options and returns the exit status: 0 for success, 1 for a failure already told
// on the error stream, 2 for wrong usage. build collects everything in one TXInstallPayload and
// saves it last, so a failure before that writes no output. pack treats both inputs as plain
// bytes, while dump loads the payload back through the same filer class that build saves with.
QTextStream out(stdout);
QTextStream err(stderr);

// Returns the exit status for wrong usage, so a command can end with it directly.
int usage() {
    err << "usage: kwpayload build SCRIPT --files DIR [--lang FILE]... -o OUT\n"
           "       kwpayload pack INSTALLER PAYLOAD [--offset N] -o OUT\n"
           "       kwpayload dump FILE [--offset N]\n";
    return 2;
}

// Reports the failure itself, so callers just stop. On failure the bytes are left untouched; an
// empty file succeeds with empty bytes.
bool readFile(const QString& name, QByteArray& bytes) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "kwpayload: cannot read " << name << ": " << file.errorString() << '\n';
        return false;
    }
    bytes = file.readAll();
    return true;
}

// Name inside Folder: a relative name without "..", whose real place lies inside Folder.
bool fileInFolder(const QDir& folder, const QString& name, QString& path) {
    // Cleaning folds inner steps, so a climb out of the folder can only show at the front:
    // "a/../b" becomes "b" and passes, "a/../../b" becomes "../b" and is refused.
    const QString clean = QDir::cleanPath(name);
    if (name.isEmpty() || QDir::isAbsolutePath(name) || clean == QLatin1String("..") ||
        clean.startsWith(QLatin1String("../"))) {
        err << "kwpayload: " << name << " is not a name inside the files folder\n";
        return false;
    }
    // Canonical paths have their symbolic links resolved, which catches a link inside the folder
    // that points out of it; the name alone cannot show that. They are empty for something that
    // does not exist.
    const QString root = folder.canonicalPath();
    path = QFileInfo(folder.filePath(clean)).canonicalFilePath();
    // The added slash keeps a sibling out: with the root "/data/files", the path "/data/files2/a"
    // must not match.
    if (root.isEmpty() || path.isEmpty() || !path.startsWith(root + QLatin1Char('/'))) {
        err << "kwpayload: " << name << " is not a file inside " << folder.path() << '\n';
        return false;
    }
    return true;
}

bool fillBodies(TXInstall* script, const QDir& files) {
    for (int i = 0; i < script->Items().Count(); ++i) {
        auto* item = dynamic_cast<TXUIFileItem*>(script->Items().Items(i));
        // Skips items of other kinds, bodies the script text already filled, and items that name
        // no file.
        if (!item || item->Data()->DataStream()->Size() > 0 || item->Data()->FileName().isEmpty())
            continue;
        QString path;
        QByteArray bytes;
        // Both helpers print their own message, so nothing is added here.
        if (!fileInFolder(files, item->Data()->FileName(), path) || !readFile(path, bytes))
            return false;
        item->Data()->DataStream()->WriteBuffer(bytes.constData(), bytes.size());
    }
    TXImageObject* banner = script->Design()->TopImage();
    const QString name = banner->FileName();
    // The banner follows the same rule as the items: a picture already in the script is kept, and
    // no name means no banner to load.
    if (banner->DataStream()->Size() == 0 && !name.isEmpty()) {
        QString path;
        if (!fileInFolder(files, name, path))
            return false;
        if (!banner->LoadFromFile(path)) {
            err << "kwpayload: " << name << " is not a picture\n";
            return false;
        }
        // The banner carries the name as the script gives it, relative to the files folder, and
        // not the resolved path it was loaded from.
        banner->SetFileName(name);
    }
    return true;
}

// The container is parsed into a temporary project only to check it; what goes into the payload is
// the file's bytes unchanged. The item is added after the check, so a refused file leaves no empty
// entry behind.
bool addLanguage(TXStreamCollection* languages, const QString& fileName) {
    QByteArray bytes;
    if (!readFile(fileName, bytes))
        return false;
    host::Owned<TXLgProject> project(host::Construct<TXLgProject>());
    // Both values must be in place before the read, which compares the container with them.
    project->AppID = 111;
    project->AppVer = 400;
    if (!ReadLgProject(bytes, project.get())) {
        err << "kwpayload: " << fileName << " is not a language container of the installer"
            << " (error " << XError().Code << ")\n";
        return false;
    }
    TXStreamItem* item = static_cast<TXStreamItem*>(languages->Add());
    item->SetName(QFileInfo(fileName).fileName());
    item->Data()->SetDataClass(QStringLiteral(".xlg"));
    item->Data()->DataStream()->WriteBuffer(bytes.constData(), bytes.size());
    return true;
}

int build(const QStringList& args) {
    QString script, files, output;
    QStringList languages;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // An option that comes last has no value; it then matches no branch, as it starts with a
        // dash, and ends in the usage text. A second script name ends there too.
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--files") && hasValue)
            files = args[++i];
        else if (a == QLatin1String("--lang") && hasValue)
            languages << args[++i];
        else if (a == QLatin1String("-o") && hasValue)
            output = args[++i];
        else if (script.isEmpty() && !a.startsWith(QLatin1Char('-')))
            script = a;
        else
            return usage();
    }
    // Languages are optional; the other three are required.
    if (script.isEmpty() || files.isEmpty() || output.isEmpty())
        return usage();
    QByteArray text;
    if (!readFile(script, text))
        return 1;
    host::Owned<TXInstallPayload> payload(host::Construct<TXInstallPayload>());
    QString error;
    if (!ReadScriptText(text, payload->PayloadScript(), &error)) {
        err << "kwpayload: " << script << ": " << error << '\n';
        return 1;
    }
    // Comes after the script text is read, since that creates the items whose bodies are filled
    // here.
    if (!fillBodies(payload->PayloadScript(), QDir(files)))
        return 1;
    for (const QString& language : languages)
        if (!addLanguage(payload->PayloadLanguages(), language))
            return 1;
    if (!SaveFilerToFile(output, TXInstallFiler::StaticClass(), payload.get())) {
        err << "kwpayload: cannot write " << output << " (error " << XError().Code << ")\n";
        return 1;
    }
    return 0;
}

// Refuses text that is not a number as well as negative numbers, which leaves -1 free to mean that
// no offset was given.
bool parseOffset(const QString& text, int64_t& offset) {
    bool ok = false;
    offset = text.toLongLong(&ok);
    return ok && offset >= 0;
}

int pack(const QStringList& args) {
    QStringList files;
    QString output;
    int64_t offset = -1;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--offset") && hasValue) {
            if (!parseOffset(args[++i], offset))
                return usage();
        } else if (a == QLatin1String("-o") && hasValue) {
            output = args[++i];
        } else if (!a.startsWith(QLatin1Char('-'))) {
            files << a;
        } else {
            return usage();
        }
    }
    // Position tells the two files apart: the installer first, the payload second.
    if (files.size() != 2 || output.isEmpty())
        return usage();
    QByteArray installer, payload;
    if (!readFile(files[0], installer) || !readFile(files[1], payload))
        return 1;
    // A program of 5000 bytes gets the offset 8192, and so 3192 zero bytes of padding.
    if (offset < 0)
        offset = PayloadOffsetAfter(installer.size());
    // Equal sizes are allowed: the padding is then empty and the payload follows the program
    // directly.
    if (installer.size() > offset) {
        err << "kwpayload: the installer " << files[0] << " is " << installer.size()
            << " bytes, more than the payload offset " << offset
            << ": the payload would overwrite the program\n";
        return 1;
    }
    // Writes to a temporary file that replaces the output only on commit, so a failed run leaves
    // an earlier output as it was.
    QSaveFile file(output);
    // The order of the writes is the layout of the file: program, padding, payload, trailer. The
    // chain stops at the first short write, before the commit. The trailer must come last, because
    // dump looks for it at the very end.
    if (!file.open(QIODevice::WriteOnly) || file.write(installer) != installer.size() ||
        file.write(QByteArray(qsizetype(offset - installer.size()), '\0')) !=
            offset - installer.size() ||
        file.write(payload) != payload.size() ||
        file.write(PayloadTrailer(offset, payload.size())) != kPayloadTrailerSize ||
        !file.commit()) {
        err << "kwpayload: cannot write " << output << ": " << file.errorString() << '\n';
        return 1;
    }
    // The packed file has to run as the installer does, so it takes over its permissions, the
    // execute bits included. This waits for the commit, which puts the file in place.
    QFile::setPermissions(output, QFile::permissions(files[0]));
    return 0;
}

int dump(const QStringList& args) {
    QString input;
    int64_t offset = -1;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--offset") && i + 1 < args.size()) {
            if (!parseOffset(args[++i], offset))
                return usage();
        } else if (input.isEmpty() && !args[i].startsWith(QLatin1Char('-'))) {
            input = args[i];
        } else {
            return usage();
        }
    }
    if (input.isEmpty())
        return usage();
    // Looks for a trailer in the last bytes of the file. A file too short for one, or without a
    // valid one, gives 0, which suits a bare payload written by build. A file that cannot be
    // opened also gives 0 and is reported by the load below.
    if (offset < 0) {
        QFile file(input);
        const int64_t size = file.size();
        offset = file.open(QIODevice::ReadOnly) && file.seek(size - kPayloadTrailerSize)
                     ? ParsePayloadTrailer(file.read(kPayloadTrailerSize), size).value_or(0)
                     : 0;
    }
    host::Owned<TXInstallPayload> payload(host::Construct<TXInstallPayload>());
    if (!LoadFilerFromFileAt(input, TXInstallFiler::StaticClass(), payload.get(), offset)) {
        err << "kwpayload: cannot read a payload from " << input << " (error " << XError().Code
            << ")\n";
        return 1;
    }
    TXStreamCollection* languages = payload->PayloadLanguages();
    for (int i = 0; i < languages->Count(); ++i)
        out << "language " << languages->Items(i)->GetName() << ": "
            << languages->Items(i)->Data()->DataStream()->Size() << " bytes\n";
    TXInstall* script = payload->PayloadScript();
    // The number printed is the position among all items of the script, so it can skip: file items
    // at 0 and 2 are listed as 0 and 2.
    for (int i = 0; i < script->Items().Count(); ++i)
        if (auto* item = dynamic_cast<TXUIFileItem*>(script->Items().Items(i)))
            out << "body of item " << i << " (" << item->FileName
                << "): " << item->Data()->DataStream()->Size() << " bytes\n";
    out << "banner: " << script->Design()->TopImage()->DataStream()->Size() << " bytes\n";
    // The stream has its own buffer, apart from the one fwrite uses. Without this flush the list
    // could appear after the script text.
    out.flush();
    const QByteArray text = WriteScriptText(script);
    // Written as raw bytes, so the script text reaches the output without passing through the
    // stream's text encoding.
    fwrite(text.constData(), 1, size_t(text.size()), stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    int result = 2;
    if (command == QLatin1String("build"))
        result = build(args);
    else if (command == QLatin1String("pack"))
        result = pack(args);
    else if (command == QLatin1String("dump"))
        result = dump(args);
    else
        return usage();
    out.flush();
    err.flush();
    return result;
}
