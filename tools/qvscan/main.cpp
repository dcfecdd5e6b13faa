// qvscan: drives the recovery engine through its action requests without a window.
//   qvscan scan SOURCE [--types .jpg,.tif,...] [--json]
//   qvscan restore SOURCE FOLDER [--types .jpg,.tif,...] [--json]
//   qvscan image SOURCE FILE [--on-error skip|stop]
// SOURCE is a block device or a disk image file. Progress goes to stderr; the found files
// go to stdout as tab-separated lines (name, extension, status, size, extents) or as JSON.
// restore then writes every found file into FOLDER (never onto the source's disk).
// image copies SOURCE into FILE, a new file (an existing one is never replaced); at an unreadable
// cluster it zero-fills that cluster and goes on (skip) or ends the copy there (stop, the default).
// The copy's log goes to stderr.
// Like the wizard, a scan keeps every known file type (typical mode) unless --types names
// the wanted ones (advanced mode); those are saved as the chosen file types of the settings.
// Extensions the settings do not know (".txt") are kept for this run only.
// A failure is told in plain words on stderr, naming the path; with --json it is one JSON
// object there that keeps the error's code. The exit status is then 1.
#include "core/app/startup.h"
#include "core/files/file_routines.h"
#include "core/messaging/aspects.h"
#include "host/raw_volume.h"
#include "host/registry.h"
#include "host/same_disk.h"
#include "recovery/engine/kvt_engine.h"
#include "recovery/engine/qv_ini.h"
#include "recovery/files/failure_texts.h"
#include "recovery/files/file_item.h"
#include "recovery/files/file_types.h"
#include "recovery/files/recovery_messages.h"
#include "recovery/imaging/cluster_error_dialog.h"
#include "recovery/restore/restore_files_thread.h"
#include "recovery/sources/disk_message.h"
#include "recovery/work/qv_data.h"
#include "recovery/work/worker_gear.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

using namespace XCore;
using namespace XQV;

namespace {

struct Options {
    QString command;
    QString source;
    QString target; // the restore folder or the image file
    QStringList types;
    bool json = false;
    bool skipUnreadable = false;
};

int usage() {
    std::fprintf(stderr, "usage: qvscan scan SOURCE [--types .jpg,.tif,...] [--json]\n"
                         "       qvscan restore SOURCE FOLDER [--types .jpg,.tif,...] [--json]\n"
                         "       qvscan image SOURCE FILE [--on-error skip|stop]\n");
    return 2;
}

bool parse(const QStringList& args, Options& o) {
    QStringList positional;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--json")) {
            o.json = true;
        } else if (a == QLatin1String("--types") && i + 1 < args.size()) {
            for (const QString& t : args[++i].split(QLatin1Char(','), Qt::SkipEmptyParts))
                o.types << (t.startsWith(QLatin1Char('.')) ? t : QLatin1Char('.') + t).toLower();
        } else if (a == QLatin1String("--on-error") && i + 1 < args.size()) {
            const QString policy = args[++i];
            if (policy != QLatin1String("skip") && policy != QLatin1String("stop"))
                return false;
            o.skipUnreadable = policy == QLatin1String("skip");
        } else if (a.startsWith(QLatin1String("--"))) {
            return false;
        } else {
            positional << a;
        }
    }
    if (positional.size() < 2)
        return false;
    o.command = positional[0];
    o.source = positional[1];
    if (o.command == QLatin1String("scan"))
        return positional.size() == 2;
    if ((o.command == QLatin1String("restore") || o.command == QLatin1String("image")) &&
        positional.size() == 3) {
        o.target = positional[2];
        return true;
    }
    return false;
}

bool isBlockDevice(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISBLK(st.st_mode);
}

// A found name as it may be printed: control characters, which a terminal would obey, are
// shown as \xNN.
QString printableName(const QString& name) {
    QString out;
    for (QChar c : name)
        out += IsControlCharacter(c)
                   ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                   : QString(c);
    return out;
}

QString statusText(const TXQVFileItem& item) {
    QStringList parts;
    const std::pair<TXQVFileStatusValue, const char*> names[] = {
        {TXQVFileStatusValue::qvEntry, "entry"},
        {TXQVFileStatusValue::qvDeletedEntry, "deleted"},
        {TXQVFileStatusValue::qvScanValid, "carved"},
        {TXQVFileStatusValue::qvScanError, "carve-error"},
        {TXQVFileStatusValue::qvThnValidated, "thumb"},
        {TXQVFileStatusValue::qvThnError, "thumb-error"},
    };
    for (const auto& [value, name] : names)
        if (item.Status.Contains(value))
            parts << QLatin1String(name);
    return parts.join(QLatin1Char(','));
}

QString extentsText(const TXQVFileItem& item) {
    QStringList parts;
    for (const TXBlock& b : item.Blocks())
        parts << QStringLiteral("%1+%2").arg(b.Start).arg(b.Count);
    return parts.join(QLatin1Char(' '));
}

// The fixed answer to the read-error question when no one is there to ask.
class PolicyDialog : public IXQVClusterErrorDialog {
public:
    explicit PolicyDialog(bool skip) : skip_(skip) {}
    void Execute(TXQVClusterErrorState& state) override {
        std::fprintf(stderr, "\nqvscan: cluster %lld of %lld cannot be read: %s\n",
                     (long long)state.ClusterNumber, (long long)state.ClusterCount,
                     skip_ ? "written as zeros" : "stopping");
        state.Choice = skip_ ? cecSkipCluster : cecStop;
        state.SkipCount = 1;
    }

private:
    bool skip_;
};

// Receives the view gear's notifications on the main thread: progress, log lines and the
// end, as the wizard's pages do. Each operation runs in a loop of its own: quitting the
// application would end the core application too, and with it the next operation.
class Listener {
public:
    TXErrorData result;
    QString operation;
    const char* phase = "scanning";

    void Notify(IXNotification* n) {
        if (auto* progress = AspectOf<TXProgressChangedAspect>(n)) {
            const int position = progress->Position;
            if (interactive_ && position / 10 != lastShown_ / 10) {
                std::fprintf(stderr, "\r%s: %3d%%", phase, position / 10);
                std::fflush(stderr);
            }
            lastShown_ = position;
        } else if (auto* line = AspectOf<TXLogStringAspect>(n)) {
            std::fprintf(stderr, "\n%s\n", qPrintable(line->Line));
            lastShown_ = -1;
        } else if (auto* end = AspectOf<TXOperationThreadTerminatedAspect>(n)) {
            lastShown_ = -1;
            std::fprintf(stderr, "\n");
            result = end->Error;
            operation = end->Text;
            loop_.quit();
        }
    }

    // The worker's slow reads; the scan goes on, so a note once per operation is enough.
    void SlowRead(IXNotification* n) {
        auto* ticks = AspectOf<TXTimeElapsedTicks>(n);
        if (!ticks || ticks->Ticks <= 3000 || slowNoted_)
            return;
        slowNoted_ = true;
        std::fprintf(stderr, "\nqvscan: the device took more than three seconds to answer a read; "
                             "the work goes on (Ctrl+C stops it)\n");
    }

    // Requests the action at the view gear, as a wizard page does, and waits for its end.
    void Run(TXQVEngine* engine, TXQVAction* action) {
        slowNoted_ = false;
        engine->ViewGear()->NotifyObservers(
            Ref<IXNotification>(CreateNotification(action, engine->ViewGear())));
        auto* worker = dynamic_cast<TXQVWorkerGear*>(engine->WorkerGear());
        if (worker && worker->Thread())
            loop_.exec();
    }

private:
    QEventLoop loop_;
    int lastShown_ = -1;
    bool slowNoted_ = false;
    // Progress is drawn in place on a terminal only; a log file gets the results alone.
    const bool interactive_ = ::isatty(STDERR_FILENO) != 0;
};

// The product's engine, keeping besides the settings' file types the extensions they do
// not know that the command line asked for.
class ToolEngine : public TXKVTHeadlessEngine {
public:
    ToolEngine() = default;
    QStringList ExtraTypes;
    QStringList GetWantedFileTypes() override {
        return TXKVTHeadlessEngine::GetWantedFileTypes() + ExtraTypes;
    }
};

// Advanced mode with the wanted types as the chosen file types (every group switched on);
// extensions the file types do not know go to Extra.
void chooseTypes(TXQVDataGear* data, TXQVFileTypes* fileTypes, const QStringList& types,
                 QStringList& extra) {
    QStringList known;
    TXQVFileTypes::ListAll(known);
    fileTypes->SelectAll();
    for (const QString& ext : known)
        fileTypes->SetWanted(ext, types.contains(ext));
    for (const QString& type : types)
        if (!known.contains(type))
            extra << type;
    data->Mode = qvModeAdvanced;
}

void print(const TXQVFileCollection& files, bool json) {
    QTextStream out(stdout);
    if (json) {
        QJsonArray list;
        for (int i = 0; i < files.Count(); ++i) {
            const TXQVFileItem& item = *files.Items(i);
            QJsonArray extents;
            for (const TXBlock& b : item.Blocks())
                extents.append(QJsonArray{double(b.Start), double(b.Count)});
            list.append(QJsonObject{{"name", printableName(item.Name)},
                                    {"extension", item.Extension},
                                    {"status", statusText(item)},
                                    {"size", double(item.Size())},
                                    {"width", item.Width},
                                    {"height", item.Height},
                                    {"extents", extents}});
        }
        out << QJsonDocument(list).toJson(QJsonDocument::Indented);
        return;
    }
    for (int i = 0; i < files.Count(); ++i) {
        const TXQVFileItem& item = *files.Items(i);
        out << printableName(item.Name) << '\t' << printableName(item.Extension) << '\t'
            << statusText(item) << '\t' << item.Size() << '\t' << extentsText(item) << '\n';
    }
}

// The failure an operation ended with, in plain words on stderr; with --json as one JSON
// object there, which keeps the code and the system's code for scripts.
void reportFailure(const QString& operation, const TXErrorData& error, const QString& folder,
                   bool json) {
    const QString message = FailureMessage(error, folder);
    if (json) {
        const QJsonObject failure{{"operation", operation},
                                  {"code", error.Code},
                                  {"systemCode", error.SysCode},
                                  {"path", printableName(error.Text)},
                                  {"message", printableName(message)}};
        std::fprintf(stderr, "%s\n",
                     QJsonDocument(QJsonObject{{"error", failure}})
                         .toJson(QJsonDocument::Compact)
                         .constData());
        return;
    }
    std::fprintf(stderr, "qvscan: %s\n", qPrintable(printableName(message)));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Options options;
    if (!parse(app.arguments(), options))
        return usage();
    if (!QFileInfo::exists(options.source)) {
        std::fprintf(stderr, "qvscan: %s: no such device or file\n", qPrintable(options.source));
        return 1;
    }
    int sourceError = 0;
    if (!host::IsMediumPath(options.source, sourceError)) {
        std::fprintf(stderr, "qvscan: %s is neither a disk nor an image file\n",
                     qPrintable(options.source));
        return 1;
    }

    if (options.command != QLatin1String("scan")) {
        switch (host::PlaceOfTarget(options.target, options.source)) {
        case host::TargetPlace::OnSource:
            std::fprintf(stderr,
                         "qvscan: %s lies on the disk being recovered; choose a place on another "
                         "disk\n",
                         qPrintable(options.target));
            return 1;
        case host::TargetPlace::Untraceable:
            std::fprintf(stderr,
                         "qvscan: %s is on a FUSE file system whose disk cannot be told, so it "
                         "may lie on the disk being recovered; choose a place on another disk\n",
                         qPrintable(options.target));
            return 1;
        case host::TargetPlace::Elsewhere:
            break;
        }
    }
    if (options.command == QLatin1String("image") && FileOrDirExists(options.target)) {
        std::fprintf(stderr, "qvscan: %s exists already; the copy never replaces a file\n",
                     qPrintable(options.target));
        return 1;
    }

    Startup();
    int exitCode = 0;
    {
        host::Owned<TXKVTIni> ini(Construct<TXKVTIni>(nullptr));
        ini->ResetAndLoadFromRegistry(QLatin1String(KVTIniKey));
        if (const auto problem = host::Registry::ReadProblem(host::RegistryHive::CurrentUser))
            std::fprintf(stderr, "qvscan: the saved settings are not used: %s\n",
                         qPrintable(host::RegistryProblemText(problem)));
        auto* engine = Construct<ToolEngine>();
        TXQVDataGear* data = engine->DataGear();
        data->Ini = ini.get();
        engine->Assemble();
        if (!options.types.isEmpty())
            chooseTypes(data, ini->GetFileTypes(), options.types, engine->ExtraTypes);

        Listener listener;
        TXQVViewGear* view = engine->ViewGear();
        view->AddObserverForAll(TXNotifyEvent(&listener, &Listener::Notify));
        engine->WorkerGear()->AddObserver(TXTimeElapsedTicks::StaticClass(),
                                          TXNotifyEvent(&listener, &Listener::SlowRead));

        // The source as the wizard's pages choose it: a disk (announced as the disk page
        // does) or an image file to scan.
        const bool device = isBlockDevice(options.source);
        if (options.command == QLatin1String("image") || device) {
            data->SourceKind =
                options.command == QLatin1String("image") ? qvSourceMakeImage : qvSourceDisk;
            auto* disk = Construct<TXDiskAspect>();
            disk->Name = options.source;
            view->NotifyObservers(Ref<IXNotification>(CreateNotification(disk, view)));
        } else {
            data->SourceKind = qvSourceImageFile;
            data->ImagePath = options.source;
        }

        if (options.command == QLatin1String("image")) {
            const bool skip = options.skipUnreadable;
            SetClusterErrorDialogFactory([skip] { return std::make_unique<PolicyDialog>(skip); });
            listener.phase = "copying";
            data->ImagePath = options.target;
            listener.Run(engine, Construct<TXQVActionImageFile>());
        } else {
            listener.Run(engine, Construct<TXQVActionDeepScan>(data->ChosenSource()));
            print(*data->FoundFiles(), options.json);
        }
        if (listener.result.Code == 0 && options.command == QLatin1String("restore")) {
            listener.phase = "restoring";
            // The restore thread refuses a target on the source before anything is made.
            listener.Run(engine,
                         Construct<TXQVActionRestoreFiles>(data->ChosenSource(), options.target));
            const int checked = data->FoundFiles()->CheckedCount();
            const int restored =
                dynamic_cast<TXQVWorkerGear*>(engine->WorkerGear())->Data()->RestoredFiles;
            if (listener.result.Code == 0)
                std::fprintf(stderr, "qvscan: restored %d files into %s\n", restored,
                             qPrintable(options.target));
            else
                std::fprintf(stderr, "qvscan: restored %d of %d files into %s\n", restored, checked,
                             qPrintable(options.target));
        }
        if (listener.result.Code == 0 && options.command == QLatin1String("image"))
            std::fprintf(stderr, "qvscan: copied %s into %s\n", qPrintable(options.source),
                         qPrintable(options.target));
        if (listener.result.Code != 0) {
            reportFailure(listener.operation, listener.result,
                          options.command == QLatin1String("restore") ? options.target : QString(),
                          options.json);
            exitCode = 1;
        }
        // Chosen types are kept for the next run, as the wizard keeps them when it closes.
        if (!options.types.isEmpty() && !ini->SaveToRegistry(QLatin1String(KVTIniKey)))
            std::fprintf(stderr, "qvscan: the chosen file types could not be saved: %s\n",
                         qPrintable(host::RegistryProblemText(
                             host::Registry::SaveProblem(host::RegistryHive::CurrentUser))));
        view->RemoveCallback(TXNotifyEvent(&listener, &Listener::Notify));
        engine->WorkerGear()->RemoveCallback(TXNotifyEvent(&listener, &Listener::SlowRead));
        engine->Free();
    }
    Shutdown();
    return exitCode;
}
