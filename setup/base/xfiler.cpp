/*
 * Loads and saves objects through filers of the core and reports failures in the installer's own
 * error record. The public functions differ in the step they hand to RunFiler, which makes the
 * filer, binds the object, runs the step and translates the core's thread error. A caller gets a
 * bool and finds the reason in XError.
 */
#include "setup/base/xfiler.h"

#include "setup/base/xerrors.h"

#include "core/base/class_factory.h"
#include "core/errors/thread_errors.h"
#include "core/filers/container_filer.h"
#include "host/owned.h"

#include <QFile>
#include <functional>
#include <sys/stat.h>

namespace XInstall {

// 0 means the code has no counterpart here; RunFiler then records the caller's failure code
// instead.
int32_t InstallerErrorCode(int32_t programCode) {
    switch (programCode) {
    case XCore::xecChecksumUnavailable:
        return xieChecksumUnavailable;
    case XCore::xecChecksumMismatch:
        return xieChecksumMismatch;
    case XCore::xecBadContainerHeader:
        return xieBadContainerHeader;
    case XCore::xecRead:
        return xieRead;
    case XCore::xecWrite:
        return xieWrite;
    case XCore::xecContainerScan:
        return xieContainerScan;
    case XCore::xecEndRecordMissing:
        return xieEndRecordMissing;
    default:
        return 0;
    }
}

namespace {

using FilerRun = std::function<bool(XCore::TXFiler*)>;

bool RunFiler(const host::MetaClass& filerClass, host::Object* obj, int64_t offset,
              const FilerRun& run, int32_t failureCode, const QString& path) {
    // Both records are cleared first, so an error left by earlier work is not taken for one of
    // this run.
    XError().Clear();
    XCore::ClearThreadError();
    bool ok = false;
    try {
        host::Owned<host::Object> made(XCore::CreateInstanceOf(&filerClass));
        // A class that is not a filer leaves ok false, and the caller's failure code is recorded.
        if (auto* filer = dynamic_cast<XCore::TXFiler*>(made.get())) {
            filer->Bind(obj, 0, {});
            // The offset matters to container filers alone, and it must be set before run starts
            // reading.
            if (auto* container = dynamic_cast<XCore::TXRStreamFiler*>(filer))
                container->Base = offset;
            ok = run(filer);
        }
    } catch (const std::exception&) {
        ok = false;
    }
    // Taken as a copy before the thread error is cleared below. A code with a counterpart is
    // recorded even when the run returned true.
    const XCore::TXErrorData recorded = XCore::GetThreadError();
    if (const int32_t code = InstallerErrorCode(recorded.Code))
        XError().Set(code, recorded.SysCode, recorded.Text);
    // Keeps a more exact code set above; the path becomes the text only when this fallback is
    // used.
    if (!ok)
        XError().SetIfEmpty(failureCode, recorded.SysCode, path);
    XCore::ClearThreadError();
    return ok;
}

// stat follows links, so a link to a regular file passes. A FIFO is turned away before it is
// opened, which could wait for a writer.
bool IsFile(const QString& path) {
    struct stat st {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 &&
           S_ISREG(st.st_mode);
}

} // namespace

bool LoadFilerFromStream(host::Stream* stream, const host::MetaClass& filerClass,
                         host::Object* obj) {
    return RunFiler(
        filerClass, obj, 0,
        [stream](XCore::TXFiler* filer) {
            // The chain stops at the first step that fails, so AfterLoad runs only on a loaded
            // object.
            return filer->BeforeLoad() && filer->LoadFromStream(stream) && filer->AfterLoad();
        },
        xieRead, QString());
}

bool LoadFilerFromFile(const QString& path, const host::MetaClass& filerClass, host::Object* obj) {
    return LoadFilerFromFileAt(path, filerClass, obj, 0);
}

bool LoadFilerFromFileAt(const QString& path, const host::MetaClass& filerClass, host::Object* obj,
                         int64_t offset) {
    // This way out bypasses RunFiler, so it writes the record itself.
    if (!IsFile(path)) {
        XError().Set(xieFileNotFound, 0, path);
        return false;
    }
    return RunFiler(
        filerClass, obj, offset,
        [&path](XCore::TXFiler* filer) {
            return filer->BeforeLoad() && filer->LoadFromFile(path) && filer->AfterLoad();
        },
        xieRead, path);
}

// There is no IsFile check as in loading, since the target need not exist yet.
bool SaveFilerToFile(const QString& path, const host::MetaClass& filerClass, host::Object* obj) {
    return RunFiler(
        filerClass, obj, 0, [&path](XCore::TXFiler* filer) { return filer->SaveToFile(path); },
        xieWrite, path);
}

bool SaveFilerToBytes(const host::MetaClass& filerClass, host::Object* obj, QByteArray& bytes) {
    return RunFiler(
        filerClass, obj, 0,
        [&bytes](XCore::TXFiler* filer) { return filer->SaveToRawString(bytes); }, xieWrite,
        QString());
}

} // namespace XInstall
