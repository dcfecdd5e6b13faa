// xqtool: lists what a container file holds (file header, groups, headers and their
// items with id, stored size, CRC and whether they are compressed), shows the container
// filers' layout (object and item headers with their Param, each item's Id, size and
// role) and extracts an item.
//
//   xqtool list FILE [--base N]
//   xqtool layout FILE [--base N]
//   xqtool extract FILE GROUP-ID HEADER-INDEX ENTRY-INDEX [OUT] [--base N]
//
// An extracted item goes to OUT, which must not exist yet, or to standard output.
#include "filer_layout.h"

#include "core/container/q_stream.h"
#include "core/errors/thread_errors.h"
#include "core/filers/data_index.h"
#include "core/text/ansi_codec.h"
#include "host/file_stream.h"
#include "host/owned.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

using namespace XCore;

namespace {

QTextStream out(stdout);
QTextStream err(stderr);

int usage() {
    err << "usage: xqtool list FILE [--base N]\n"
           "       xqtool layout FILE [--base N]\n"
           "       xqtool extract FILE GROUP-ID HEADER-INDEX ENTRY-INDEX [OUT] [--base N]\n";
    return 2;
}

QString hex32(uint32_t value) {
    return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0'));
}

void list(TXRStream& c) {
    const TXRFileHeader& h = c.Header;
    out << "header: version " << h.Version << ", file type " << h.FileType << ", app id " << h.AppID
        << ", app version " << h.AppVer << ", reserved " << h.Reserved1 << ' ' << h.Reserved2
        << ", name \"" << PrintableText(AnsiToText(h.Name)) << "\"\n";
    out << "chain: " << (c.EndFound() ? "ends with an end record" : "no end record") << '\n';
    for (int g = 0; g < c.Groups.Count(); ++g) {
        TXRGroupObject* group = c.Groups.Items(g);
        out << "group " << group->Body.GroupID << " \""
            << PrintableText(AnsiToText(group->Body.Name)) << "\" at " << group->Pos << ": data "
            << group->Data.Size() << " bytes, stored " << group->Body.StoredSize << ", crc "
            << hex32(group->Body.DataCRC) << (group->Body.Deleted ? ", deleted" : "") << '\n';
        for (int i = 0; i < group->Headers.Count(); ++i) {
            TXRHeaderObject* header = group->Headers.Items(i);
            out << "  header " << i << " at " << header->Pos << ": param " << header->Body.Param
                << ", " << header->Body.Count << " entries"
                << (header->Body.Deleted ? ", deleted" : "") << '\n';
            for (size_t e = 0; e < header->Entries.size(); ++e) {
                const TXRResRec& entry = header->Entries[e];
                out << "    entry " << e << ": id " << entry.Id << ", size " << entry.Size
                    << ", crc " << hex32(entry.CRC) << (entry.Id < 0 ? ", compressed" : ", raw")
                    << '\n';
            }
        }
    }
}

bool extract(TXRStream& c, const QStringList& args) {
    bool ok1 = false, ok2 = false, ok3 = false;
    TXRGroupObject* group = c.Groups.FindByID(args[2].toInt(&ok1));
    const int headerIndex = args[3].toInt(&ok2);
    const int entryIndex = args[4].toInt(&ok3);
    if (!ok1 || !ok2 || !ok3 || !group || headerIndex < 0 ||
        headerIndex >= group->Headers.Count()) {
        err << "xqtool: no such group or header\n";
        return false;
    }
    host::MemoryStream item;
    if (!c.ReadStreamItem(group->Headers.Items(headerIndex), entryIndex, &item, nullptr)) {
        err << "xqtool: the item cannot be read (code " << GetThreadErrorCode() << ")\n";
        return false;
    }
    if (args.size() > 5) {
        // Never overwrites: the output is created new.
        host::Owned<host::FileStream> file(host::Construct<host::FileStream>(
            args[5], host::FileMode::CreateExclusive, host::ShareMode::Exclusive));
        try {
            item.SaveToStream(file.get());
        } catch (...) {
            // The file was created here, so a partial copy of the item is ours to remove.
            file.reset();
            QFile::remove(args[5]);
            throw;
        }
        return true;
    }
    out.flush();
    const QByteArray& data = item.Data();
    return std::fwrite(data.constData(), 1, size_t(data.size()), stdout) == size_t(data.size());
}

} // namespace

int main(int argc, char** argv) {
    QStringList args;
    qint64 base = 0;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--base") && i + 1 < argc)
            base = QString::fromLocal8Bit(argv[++i]).toLongLong();
        else
            args << arg;
    }
    const bool listing = args.size() == 2 && args[0] == QLatin1String("list");
    const bool layout = args.size() == 2 && args[0] == QLatin1String("layout");
    const bool extracting =
        (args.size() == 5 || args.size() == 6) && args[0] == QLatin1String("extract");
    if (!listing && !layout && !extracting)
        return usage();

    StartupErrorRegistry();
    RegisterFilerClasses(); // the data index, read by the layout
    TXQStream* c = host::Construct<TXQStream>();
    int status = 1;
    try {
        if (!c->OpenFile(xqoRead, args[1], base, nullptr, false)) {
            err << "xqtool: " << args[1] << " cannot be opened as a container (code "
                << GetThreadErrorCode() << ")\n";
        } else {
            if (GetThreadErrorCode() != 0)
                err << "xqtool: warning: code " << GetThreadErrorCode() << " while scanning\n";
            if (listing) {
                list(*c);
                status = 0;
            } else if (layout) {
                for (const QString& line : DescribeFilerLayout(*c))
                    out << line << '\n';
                status = 0;
            } else {
                status = extract(*c, args) ? 0 : 1;
            }
        }
    } catch (const std::exception& e) {
        err << "xqtool: " << e.what() << '\n';
        status = 1;
    }
    c->Free();
    out.flush();
    err.flush();
    return status;
}
