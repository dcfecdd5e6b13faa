/*
 * Runs a network job on its worker thread. Execute calls Request, Transfer and ShowSummary in
 * turn, then Finish on the main thread, with Terminated tested in between. A failing step records
 * a code in the thread's error record and raises, and Execute turns whatever was recorded into
 * resultCode_. Request settles the sizes and TransferMode that Transfer depends on; the script
 * variant does its whole exchange in Request and sets completed_, so that the inherited Transfer
 * has nothing to do. Downloads to disk go through PartFile and take their final name by a rename
 * at the end.
 */
#include "online/net_jobs.h"

#include "core/errors/error_codes.h"
#include "core/errors/thread_errors.h"
#include "core/files/file_routines.h"
#include "core/text/radix_codec.h"
#include "core/xml/xml_document.h"
#include "online/net_data_filer.h"
#include "online/net_engine.h"
#include "online/net_files.h"
#include "online/proxy_settings.h"
#include "online/request_params.h"
#include "online/servers.h"
#include "online/toc_filers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace XLoom {

using namespace XCore;

X_DEFINE_CLASS(TXCustomNetFilerThread)
X_DEFINE_CLASS(TXSimpleNetFilerThread)
X_DEFINE_CLASS(TXSimpleTagCgiNetFilerThread)

namespace {

// The server-list script, in the program's digit code (radix 8).
constexpr char kServerListScript[] =
    "00OE0HO50HJJ0HJY00OE0HJ50HYO0HJD0HJJ0HYO0HJD0HJ500OJ0HY50HYE0HOH";

// A file being written by a transfer, created exclusively; closed, and removed unless
// kept, when it goes. A file of that name made by anyone else is never touched.
class PartFile {
public:
    // errno is copied at once because later system calls overwrite it. created_ separates a file
    // made here from one that was already there, and the destructor unlinks just the former.
    explicit PartFile(const QString& name) : name_(QFile::encodeName(name)) {
        fd_ = ::open(name_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        error_ = fd_ < 0 ? errno : 0;
        created_ = fd_ >= 0;
    }
    // Runs as well when fail() or CheckCancel() raises in transferToFile, so an abandoned transfer
    // leaves no partial file of its own.
    ~PartFile() {
        Close();
        if (created_ && !kept_)
            ::unlink(name_.constData());
    }
    bool Open() const { return fd_ >= 0; }
    int Error() const { return error_; }
    // write() may take fewer bytes than offered, hence the loop: of 10000 bytes, a return of 4096
    // moves the pointer on and leaves 5904 for the next pass. An interrupted call is repeated. A
    // return of 0 becomes EIO, since going on could loop forever.
    bool Write(const char* bytes, qint64 size) {
        while (size > 0) {
            const ssize_t n = ::write(fd_, bytes, size_t(size));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                error_ = n < 0 ? errno : EIO;
                return false;
            }
            bytes += n;
            size -= n;
        }
        return true;
    }
    // Flushes and closes; False when the data may not have reached the disk.
    bool Close() {
        // transferToFile closes explicitly and the destructor closes again; the second call finds
        // no descriptor and just repeats the recorded outcome.
        if (fd_ < 0)
            return error_ == 0;
        const bool synced = ::fsync(fd_) == 0;
        // Saved before close(), which may set errno itself. The first error wins: one left by
        // Write is not replaced by a later fsync or close error.
        const int syncError = errno;
        const bool closed = ::close(fd_) == 0;
        fd_ = -1;
        if (!synced && error_ == 0)
            error_ = syncError;
        if (!closed && error_ == 0)
            error_ = errno;
        return error_ == 0;
    }
    // To be called once the file has been renamed. The partial name is free again by then, and
    // without this the destructor would unlink whatever another job had since created there.
    void Keep() { kept_ = true; }

private:
    QByteArray name_;
    int fd_ = -1;
    int error_ = 0;
    bool created_ = false;
    bool kept_ = false;
};

// Names a download that must not replace a file tries before it gives up.
constexpr int kMaxNameTries = 1000;

// Renames From to To unless something of that name exists (errno EEXIST then). A file
// system without such a rename gets a hard link, which fails on a taken name as well; one
// without hard links gets a check before a plain rename.
bool MoveWithoutReplacing(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // These two codes mean that the kernel or file system lacks the flag. With another error,
    // EEXIST included, errno is left as it is for the caller to judge.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return true;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
        return false;
    struct stat st {};
    // lstat looks at the name itself, so a symbolic link whose target is gone still counts as
    // taken.
    if (::lstat(to.constData(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

bool HasParams(const TXNetFileItem* item) {
    return !item->Params.isEmpty();
}

} // namespace

// The steps are chained: Parse runs on a reply that was accepted whole, and Status is read after a
// successful Parse. The list is built in a separate collection, so a reply that breaks off halfway
// leaves Servers as it was, and exceptions come back as False.
bool ReadServerListReply(const QByteArray& reply, TXServerCollection* servers) {
    try {
        host::Owned<TXNetDataFiler> filer(Construct<TXNetDataFiler>());
        if (!filer->AppendReply(reply.constData(), reply.size()) || !filer->Parse() ||
            filer->Status != nsOk)
            return false;
        host::Owned<TXServerCollection> fresh(Construct<TXServerCollection>());
        if (!LoadObjectFromXMLText(fresh.get(), filer->Data) || fresh->Count() == 0)
            return false;
        servers->Assign(fresh.get());
        return true;
    } catch (...) {
        return false;
    }
}

void TXSimpleNetFilerThread::Execute() {
    TXThreadErrorScope record;
    try {
        SyncWrapperCommand(ncJobStarted, QStringLiteral("start"));
        ClearThreadError();
        // Request and Transfer leave their loops without raising when the thread is cancelled, so
        // each phase tests Terminated again before it starts.
        if (!Terminated())
            Request();
        if (!Terminated())
            Transfer(RootProgress()->BeginSection(98));
        if (!Terminated())
            ShowSummary(RootProgress()->BeginSection(2));
    } catch (...) {
        // A step that raised on purpose has recorded its own code, which must survive; xecNetwork
        // is for exceptions that recorded nothing.
        SetThreadErrorIfEmpty(xecNetwork);
    }
    // Covers a cancel that ended a loop quietly. A code already there stays, which is how
    // xecRefused outlives the Terminate() call in PostScript.
    if (Terminated())
        SetThreadErrorIfEmpty(xecTerminated);
    // Taken before Finish, which reads resultCode_ on the main thread to choose the message.
    resultCode_ = GetThreadErrorCode();
    try {
        Sync([this] { Finish(); });
    } catch (...) {
        // Nothing of a job reaches the main thread as an exception.
    }
}

void TXSimpleNetFilerThread::Request() {
    TXNetFileCollection* files = Data()->Files();
    InstallRequestHandlers();
    for (int i = 0; i < files->Count() && !Terminated(); ++i) {
        TXNetFileItem* item = files->Items(i);
        // Script addresses get no HEAD request and keep the size they had, but they still count as
        // URLs below.
        if (item->URL.isEmpty() || item->URL.contains(QLatin1String(".cgi")))
            continue;
        RefuseRedirects();
        const host::HttpResult reply = Client().Request(host::HttpMethod::Head, item->URL);
        // A cancel makes the work handlers return False, which fails the request; testing for it
        // first keeps it from being recorded as a network error.
        CheckCancel();
        if (reply.Ok()) {
            // A length that is not positive is stored but not added: 3000, 0 and 500 give an
            // expected total of 3500.
            item->Size = reply.ContentLength;
            if (item->Size > 0)
                expectedTotal_ += item->Size;
        } else if (reply.SocketError()) {
            // A socket error ends the whole job, whereas another failure costs just this file.
            SetThreadError(xecNetwork, reply.OsErrno, reply.Error);
            RaiseThreadError();
        } else {
            // An empty URL is the mark of a dropped file: the count below and Transfer both skip
            // it.
            item->URL.clear();
        }
    }
    CheckCancel();
    int withUrl = 0;
    for (int i = 0; i < files->Count(); ++i)
        withUrl += files->Items(i)->URL.isEmpty() ? 0 : 1;
    if (withUrl == 0) {
        SetThreadError(xecNetwork);
        RaiseThreadError();
    }
    // With AllSizesKnown false, a single remaining URL gives tmOneUnknownOrScript and two or more
    // give tmSomeUnknown. Transfer picks its way of measuring progress from this.
    if (files->AllSizesKnown())
        Data()->TransferMode = tmAllSizesKnown;
    else
        Data()->TransferMode = withUrl == 1 ? tmOneUnknownOrScript : tmSomeUnknown;
    FollowRedirects();
}

void TXSimpleNetFilerThread::Transfer(TXProgress* section) {
    // completed_ is already set here when a script job got its answer in Request.
    if (Terminated() || completed_)
        return;
    TXNetFileCollection* files = Data()->Files();
    const uint8_t mode = Data()->TransferMode;
    // With sizeKnown_ set, TransferWork measures against the total of the job. That also suits a
    // single file of unknown size, because TransferWorkBegin adds its length when the reply
    // announces one, or turns to the marquee if the total is still 0. In tmSomeUnknown each file
    // is one step of the section and the percentage is that of the current request.
    if (mode == tmAllSizesKnown || mode == tmOneUnknownOrScript) {
        sizeKnown_ = true;
        SetProgressStyle(0);
    } else if (mode == tmSomeUnknown) {
        sizeKnown_ = false;
        SetProgressStyle(0);
        section->SetMax(uint32_t(qMax(files->Count(), 1)));
    } else {
        sizeKnown_ = false;
    }
    startTime_ = QDateTime::currentDateTimeUtc();
    FollowRedirects();
    InstallTransferHandlers();
    for (int i = 0; i < files->Count() && !Terminated(); ++i) {
        // The step is taken before the URL is looked at, so a dropped file uses up its share too:
        // four files with one dropped still make four steps.
        if (mode == tmSomeUnknown)
            section->BeginStep();
        TXNetFileItem* item = files->Items(i);
        if (item->URL.isEmpty())
            continue;
        // The flag holds for the whole job. Without it, a file that has no FileName is passed
        // over.
        if (Data()->DataFlags & dfIntoMemory)
            transferToMemory(item);
        else if (!item->FileName.isEmpty())
            transferToFile(item);
    }
    section->EndSection();
}

void TXSimpleNetFilerThread::transferToMemory(TXNetFileItem* item) {
    item->Data.clear();
    bool tooLong = false;
    const auto sink = [item, &tooLong](const char* bytes, qint64 size) {
        // Compares with the room left instead of adding up sizes. The cap is 67108864 bytes, so
        // with 67108000 held a block of 864 still fits and one of 1000 stops the request, with
        // none of it appended.
        if (size > kMaxMemoryDownload - item->Data.size()) {
            tooLong = true;
            return false;
        }
        item->Data.append(bytes, size);
        return true;
    };
    // The installed handler is kept and called from the wrapper, so the counters go on working
    // while the cap is checked.
    const auto begin = Client().OnWorkBegin;
    Client().OnWorkBegin = [begin, &tooLong](qint64 count) {
        // A declared length past the cap fails before anything is kept.
        if (count > kMaxMemoryDownload) {
            tooLong = true;
            return false;
        }
        return begin(count);
    };
    Client().Referer.clear();
    const host::HttpResult reply = HasParams(item)
                                       ? Client().Request(host::HttpMethod::Post, item->URL, sink,
                                                          EncodeFormFields(item->Params))
                                       : Client().Request(host::HttpMethod::Get, item->URL, sink);
    // Put back before CheckCancel can raise, because the wrapper refers to tooLong, a local of
    // this call.
    Client().OnWorkBegin = begin;
    CheckCancel();
    if (!reply.Ok()) {
        item->Data.clear();
        SetThreadError(xecNetwork, reply.OsErrno,
                       tooLong ? QStringLiteral("reply too long") : reply.Error);
        RaiseThreadError();
    }
    item->Done = true;
}

void TXSimpleNetFilerThread::transferToFile(TXNetFileItem* item) {
    const QString wanted = item->FileName;
    QString target = wanted;
    // Records the errno of the moment, so a caller whose error lies further back must set errno
    // first. It raises and does not return. Target is held by reference, so the message names the
    // numbered file once one has been chosen.
    const auto fail = [&target]() {
        SetThreadError(xecDownloadWrite, errno, target);
        RaiseThreadError();
    };
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        fail();
    // A target that must not replace anything moves on to the next free name while its
    // name (or another job's partial file of it) is taken.
    std::unique_ptr<PartFile> part;
    // The partial file is created before the target is looked for, which reserves the name against
    // other jobs. EEXIST alone counts as taken; another open error, such as a missing permission,
    // ends the loop and is reported below. The names tried are the wanted one and then numbers 1
    // to 1000. Without NoReplace the first pass is the last.
    for (int counter = 1;; ++counter) {
        part = std::make_unique<PartFile>(target + QStringLiteral(".~tmp"));
        const bool taken = part->Open() ? FileOrDirExists(target) : part->Error() == EEXIST;
        if (!item->NoReplace || !taken || counter > kMaxNameTries)
            break;
        // Removes the partial file made beside a taken name, if this job made it, before the next
        // name is tried.
        part.reset();
        target = NumberedFileName(wanted, counter);
    }
    if (!part->Open()) {
        errno = part->Error();
        fail();
    }
    // The item goes back to the caller with the data, so it must carry the name really used.
    item->FileName = target;
    ShowCurrentFile(target);
    const auto sink = [&part](const char* bytes, qint64 size) { return part->Write(bytes, size); };
    Client().Referer.clear();
    const host::HttpResult reply = HasParams(item)
                                       ? Client().Request(host::HttpMethod::Post, item->URL, sink,
                                                          EncodeFormFields(item->Params))
                                       : Client().Request(host::HttpMethod::Get, item->URL, sink);
    // Synced and closed before the rename, so the final name does not appear ahead of its
    // contents.
    const bool written = part->Close();
    CheckCancel(); // the partial file goes with Part
    // A network failure is recorded as xecDownloadWrite too, with errno 0 unless writing failed as
    // well.
    if (!reply.Ok() || !written) {
        errno = part->Error();
        fail();
    }
    item->Done = true;
    // One step puts the new file in place, so the target is never half written.
    const QByteArray from = QFile::encodeName(target + QStringLiteral(".~tmp"));
    if (!item->NoReplace) {
        if (::rename(from.constData(), QFile::encodeName(target).constData()) != 0)
            fail();
    } else {
        // A file that took the name meanwhile stays; the download takes the next free one.
        QString final = target;
        // Only the final name changes from pass to pass; the partial file keeps the name it was
        // opened with. Numbering starts again at 1 from the wanted name, and errors other than
        // EEXIST end the job.
        for (int counter = 1; !MoveWithoutReplacing(from, QFile::encodeName(final)); ++counter) {
            if (errno != EEXIST || counter > kMaxNameTries)
                fail();
            final = NumberedFileName(wanted, counter);
        }
        if (final != target) {
            item->FileName = final;
            ShowCurrentFile(final);
        }
    }
    part->Keep();
}

void TXSimpleTagCgiNetFilerThread::Request() {
    Data()->TransferMode = tmOneUnknownOrScript;
    SetProgressStyle(1);
    startTime_ = QDateTime::currentDateTimeUtc();
    InstallTransferHandlers();
    bool done = tryServers();
    // After a refusal PostScript has terminated the thread, so neither the server list nor
    // xecNetwork comes into play and the recorded code stands.
    if (!done && !Terminated()) {
        Pause(200);
        if (!Terminated() && RequestServerList())
            done = tryServers();
        if (!done && !Terminated()) {
            SetThreadError(xecNetwork);
            RaiseThreadError();
        }
    }
    // Makes the inherited Transfer return at once.
    if (done)
        completed_ = true;
}

// Stops at the first server whose reply was read; entries without an address are skipped.
bool TXSimpleTagCgiNetFilerThread::tryServers() {
    TXServerCollection* servers = Data()->Servers();
    for (int i = 0; i < servers->Count() && !Terminated(); ++i) {
        const QString base = servers->Items(i)->Address();
        if (!base.isEmpty() && PostScript(base))
            return true;
    }
    return false;
}

// Failures are recorded but not raised, so that tryServers can go on to the next server; a list
// read later clears the record again.
bool TXSimpleTagCgiNetFilerThread::PostScript(const QString& base) {
    Data()->CurrentServer = base;
    serverBase_ = base;
    bool ok = false;
    try {
        RefuseRedirects();
        Client().Referer.clear();
        host::Owned<TXNetDataFiler> reply(Construct<TXNetDataFiler>());
        const auto sink = [&reply](const char* bytes, qint64 size) {
            return reply->AppendReply(bytes, size);
        };
        const host::HttpResult result =
            Client().Request(host::HttpMethod::Post, base + Data()->ScriptName, sink,
                             EncodeFormFields(Data()->SecondFields));
        if (!result.Ok()) {
            SetThreadError(xecNetwork, result.OsErrno, result.Error);
        } else if (!Terminated() && reply->Parse()) {
            if (reply->Status == nsNothing) {
                ok = true; // -1 stays recorded
            } else if (TXTocItemTagFiler* filer = Data()->TagFiler()) {
                // An entry that could not be read stays with its defaults; the list stands.
                ok = filer->LoadFromRawString(reply->Data);
                if (ok)
                    ClearThreadError();
            } else {
                ok = true;
            }
            // The files of the request are dropped once a reply has been accepted.
            if (ok)
                Data()->Files()->Clear();
        }
    } catch (...) {
        // An exception counts as a failure of this server alone.
        ok = false;
    }
    // Tested after the try block, so that it is reached after an exception as well. Terminating
    // stops the loop over the servers and keeps a fresh list from being fetched.
    if (GetThreadErrorCode() == xecRefused)
        Terminate();
    return ok;
}

bool TXSimpleTagCgiNetFilerThread::RequestServerList() {
    // A client of its own has none of the transfer handlers, so this side request leaves the job's
    // counters and percentage alone. ShouldStop still lets a cancel end it.
    host::HttpClient client;
    client.ReadTimeoutMs = 30000;
    client.HandleRedirects = false;
    client.UserAgent = Client().UserAgent;
    client.ShouldStop = [this] { return Terminated(); };
    Proxy()->ApplyTo(client.Handle());
    const QString script = QString::fromUtf8(DecodeOctalA(kServerListScript));
    const QByteArray fields = EncodeFormFields(Data()->FirstFields);

    // Both lists are joined without removing duplicates: a server found in both may be asked
    // twice.
    QStringList bases;
    if (TXServerCollection* defaults = DefaultServers())
        for (int i = 0; i < defaults->Count(); ++i)
            bases << defaults->Items(i)->Address();
    for (int i = 0; i < Data()->Servers()->Count(); ++i)
        bases << Data()->Servers()->Items(i)->Address();

    for (const QString& base : bases) {
        if (Terminated())
            return false;
        if (base.isEmpty())
            continue;
        QByteArray reply;
        const auto sink = [&reply](const char* bytes, qint64 size) {
            // Refuses the block that would pass the limit, which fails the request and moves on to
            // the next server.
            if (size > TXNetDataFiler::kMaxReplyBytes - reply.size())
                return false;
            reply.append(bytes, size);
            return true;
        };
        if (!client.Request(host::HttpMethod::Post, base + script, sink, fields).Ok())
            continue;
        if (ReadServerListReply(reply, Data()->Servers())) {
            // Finish looks at this mark to decide whether the caller's own list gets the new
            // servers.
            Data()->Servers()->SetChanged(true);
            // Drops the errors left by the servers that failed before the second round starts.
            ClearThreadError();
            return true;
        }
    }
    return false;
}

} // namespace XLoom
