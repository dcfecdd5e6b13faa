/*
 * Runs reads and writes around the virtual ReadStream, ReadStream2 and WriteStream, which have no
 * form here and fail. An operation clears the thread's error record, opens or wraps a stream,
 * hands it to one of these methods, turns standard exceptions into a failure, ends the progress
 * range and records a general code if none is there yet. Bind must come before the groups are
 * added, since it empties the list, and the groups must be there before a load or save. The free
 * functions at the end do the whole sequence with a temporary filer.
 */
#include "core/filers/filer.h"

#include "core/base/class_factory.h"
#include "core/errors/thread_errors.h"
#include "core/files/file_routines.h"
#include "core/files/file_writing.h"
#include "core/workers/progress_tree.h"
#include "host/exceptions.h"
#include "host/file_stream.h"
#include "host/owned.h"

#include <functional>
#include <utility>

namespace XCore {

X_DEFINE_CLASS(TXFilerGroup)
X_DEFINE_CLASS(TXFiler)

namespace {

// Keeps a code that a deeper step recorded first, so the most specific one reaches the caller.
bool fail(int32_t code) {
    SetThreadErrorIfEmpty(code);
    return false;
}

// Records Code unless something was recorded already, raises when asked, and returns OK.
bool finish(bool ok, int32_t code, uint8_t raise) {
    // This call may raise, so callers end their progress range before they come here.
    SetThreadResultIfEmpty(ok, code, 0, QString(), raise);
    return ok;
}

// Records the system error of a file that could not be opened or created (code 4).
void recordFileError(const host::Exception& e) {
    SetThreadErrorIfEmpty(xecSystem, e.SystemCode(), e.Message());
}

} // namespace

// The caller's pointer is emptied before the section ends, so a second call with the same variable
// does nothing.
void EndProgress(TXProgress*& progress) {
    if (TXProgress* p = std::exchange(progress, nullptr))
        p->EndSection();
}

void TXFilerGroup::Reset() {
    // Runs first so that a descendant can still see the items that are about to go.
    BeforeReset();
    if (host::Collection* collection = ItemCollection())
        collection->Clear();
    else if (TXCustomObjectList* list = ItemList())
        list->Clear();
}

QByteArray TXFilerGroup::WriteGroupText(TXProgress* progress) {
    EndProgress(progress);
    return {};
}

TXFilerGroup* TXFilerGroupList::AddGroup(TXFiler* filer, const host::MetaClass& groupClass,
                                         host::Object* obj, host::Object* items) {
    // The owner frees the new object if it turns out not to be a filer group and the exception
    // leaves this method.
    host::Owned<host::Object> made(CreateInstanceOf(&groupClass));
    auto* group = dynamic_cast<TXFilerGroup*>(made.get());
    if (!group)
        throw host::EInvalidOperation(
            QStringLiteral("%1 cannot make a filer group").arg(groupClass.ClassName()));
    // From here on the group list is to own the group; Obj and Items are only referred to.
    made.release();
    group->Filer = filer;
    group->Obj = obj;
    group->Items = items;
    Add(group);
    return group;
}

TXFilerGroup* TXFilerGroupList::AddTagGroup(TXFiler* filer, const host::MetaClass& groupClass,
                                            const QString& tagName, host::Object* obj,
                                            host::Object* items) {
    TXFilerGroup* group = AddGroup(filer, groupClass, obj, items);
    group->TagName = tagName;
    return group;
}

void TXFiler::Bind(host::Object* obj, int32_t bindMode, const TXBindParams& params) {
    Target = obj;
    BindMode = bindMode;
    BindParams = params;
    // Groups of an earlier binding would still point at the old objects. ReadMode is left as it
    // was.
    Groups.Clear();
}

void TXFiler::ResetGroups() {
    for (int i = 0; i < Groups.Count(); ++i)
        Groups.Items(i)->Reset();
}

// Reads a byte string in the form the caller chose. ReadMode plays no part and the groups are not
// reset, so the items read are added to those already held, unlike a LoadFromStream in its default
// mode.
bool TXFiler::loadBytes(const QByteArray& bytes, bool secondForm, TXProgress* progress,
                        uint8_t raise) {
    ClearThreadError();
    ResetCounters();
    bool ok = false;
    try {
        host::Owned<host::MemoryStream> stream(host::Construct<host::MemoryStream>(bytes));
        // The exchange empties the local pointer as the range is handed on. EndProgress below then
        // ends it only if the read was never reached, for instance when the stream could not be
        // made.
        ok = secondForm ? ReadStream2(stream.get(), std::exchange(progress, nullptr))
                        : ReadStream(stream.get(), std::exchange(progress, nullptr));
    } catch (const std::exception&) {
        ok = false;
    }
    EndProgress(progress);
    return finish(ok, xecRead, raise);
}

bool TXFiler::LoadFromAnsiString(const QString& text, TXProgress* progress, uint8_t raise) {
    return loadBytes(text.toUtf8(), false, progress, raise);
}

bool TXFiler::LoadFromRawString(const QByteArray& bytes, TXProgress* progress, uint8_t raise) {
    return loadBytes(bytes, false, progress, raise);
}

bool TXFiler::ReadStream(host::Stream* /*stream*/, TXProgress* progress) {
    EndProgress(progress);
    return fail(xecRead);
}

bool TXFiler::LoadFromAnsiString2(const QString& text, TXProgress* progress, uint8_t raise) {
    return loadBytes(text.toUtf8(), true, progress, raise);
}

bool TXFiler::LoadFromRawString2(const QByteArray& bytes, TXProgress* progress, uint8_t raise) {
    return loadBytes(bytes, true, progress, raise);
}

bool TXFiler::ReadStream2(host::Stream* /*stream*/, TXProgress* progress) {
    EndProgress(progress);
    return fail(xecRead);
}

bool TXFiler::LoadFromStream(host::Stream* stream, TXProgress* progress, uint8_t raise) {
    ClearThreadError();
    ResetCounters();
    bool ok = false;
    try {
        switch (ReadMode) {
        case xrmResetAndRead:
            // Inside the try block, so an exception while emptying the groups also counts as a
            // failed read.
            ResetGroups();
            [[fallthrough]];
        case xrmRead:
            ok = ReadStream(stream, std::exchange(progress, nullptr));
            break;
        case xrmReadSecond:
            ok = ReadStream2(stream, std::exchange(progress, nullptr));
            break;
        // ReadMode is a plain byte and can hold other values: 3 reads nothing, leaves the groups
        // alone and ends as error 44.
        default:
            ok = false;
        }
    } catch (const std::exception&) {
        ok = false;
    }
    EndProgress(progress);
    return finish(ok, xecRead, raise);
}

bool TXFiler::LoadFromFile(const QString& fileName, TXProgress* progress, uint8_t raise) {
    ClearThreadError();
    host::Owned<host::FileStream> file;
    try {
        file.reset(host::Construct<host::FileStream>(fileName, host::FileMode::OpenRead,
                                                     host::ShareMode::DenyWrite));
    } catch (const host::EFOpenError& e) {
        // Recorded before finish runs, so code 4 with the system's message stays and the general
        // read code is not used.
        recordFileError(e);
    } catch (...) {
        // Other exceptions are passed on to the caller, but the progress range must still be ended
        // first.
        EndProgress(progress);
        throw;
    }
    if (!file) {
        EndProgress(progress);
        return finish(false, xecRead, raise);
    }
    // Called with raise 0 so that an exception is raised in one place, below. The range now
    // belongs to LoadFromStream and must not be touched again here.
    const bool ok = LoadFromStream(file.get(), progress, 0);
    return finish(ok, xecRead, raise);
}

bool TXFiler::saveBytes(QByteArray& bytes, TXProgress* progress, uint8_t raise) {
    ClearThreadError();
    ResetCounters();
    bool ok = false;
    try {
        host::Owned<host::MemoryStream> stream(host::Construct<host::MemoryStream>());
        ok = WriteStream(stream.get(), std::exchange(progress, nullptr));
        // A write that answers False gives no bytes instead of a partial result.
        bytes = ok ? stream->Data() : QByteArray();
    } catch (const std::exception&) {
        ok = false;
    }
    EndProgress(progress);
    return finish(ok, xecWrite, raise);
}

bool TXFiler::SaveToAnsiString(QString& text, TXProgress* progress, uint8_t raise) {
    QByteArray bytes;
    // With raise set, a failure leaves through an exception here and text keeps its old value;
    // otherwise a failure gives an empty text.
    const bool ok = saveBytes(bytes, progress, raise);
    text = QString::fromUtf8(bytes);
    return ok;
}

bool TXFiler::SaveToRawString(QByteArray& bytes, TXProgress* progress, uint8_t raise) {
    return saveBytes(bytes, progress, raise);
}

bool TXFiler::WriteStream(host::Stream* /*stream*/, TXProgress* progress) {
    EndProgress(progress);
    return fail(xecWrite);
}

bool TXFiler::SaveToFile(const QString& fileName, TXProgress* progress, uint8_t raise) {
    ClearThreadError();
    ResetCounters();
    host::Owned<host::FileStream> file;
    try {
        file.reset(CreateReplacementFile(fileName));
    } catch (const host::EFCreateError& e) {
        recordFileError(e);
        EndProgress(progress);
        return finish(false, xecWrite, raise);
    }
    bool ok = false;
    try {
        // Must come before WriteStream, because a descendant may need the old file's content while
        // the new one is still empty.
        StartReplacement(file.get(), fileName);
        ok = WriteStream(file.get(), std::exchange(progress, nullptr));
    } catch (const std::exception&) {
        ok = false;
    }
    EndProgress(progress);
    // Called after a failed write too, and told of it through ok, so the replacement is concluded
    // either way. The trailing test keeps an earlier failure from turning into success.
    ok = FinishReplacementFile(file.get(), fileName, ok) && ok;
    return finish(ok, xecWrite, raise);
}

bool TXFiler::AppendToFile(const QString& fileName, TXProgress* progress, uint8_t raise) {
    ClearThreadError();
    ResetCounters();
    bool ok = false;
    try {
        host::Owned<host::FileStream> file(OpenOrCreateFile(fileName));
        // Works on the file itself, with no replacement, so the write has to start behind the
        // existing content.
        file->Seek(0, host::SeekOrigin::End);
        // The flush is part of the result: data that cannot be flushed makes the append fail. It
        // is skipped when WriteStream has already failed.
        ok = WriteStream(file.get(), std::exchange(progress, nullptr)) && file->Flush();
    } catch (const host::EStreamError& e) {
        // A stream error without a system code adds nothing useful, so it ends as the general
        // write code 45.
        if (e.SystemCode() != 0)
            recordFileError(e);
        ok = false;
    } catch (const std::exception&) {
        ok = false;
    }
    EndProgress(progress);
    return finish(ok, xecWrite, raise);
}

namespace {

using ReadWith = std::function<bool(TXFiler*, TXProgress*)>;

// Shared body of the three load functions. A class that does not make a TXFiler fails with 44 and
// nothing is read. The filer is freed at the end of the try block, before finish can raise.
bool loadWithNewFiler(const ReadWith& read, const host::MetaClass& filerClass, host::Object* obj,
                      int32_t bindMode, const TXBindParams& params, TXProgress* progress,
                      uint8_t raise) {
    ClearThreadError();
    bool ok = false;
    try {
        host::Owned<host::Object> made(CreateInstanceOf(&filerClass));
        if (auto* filer = dynamic_cast<TXFiler*>(made.get())) {
            filer->Bind(obj, bindMode, params);
            // The order matters and the first False stops it: after a refusing BeforeLoad nothing
            // is read, and AfterLoad sees only a successful read. The read clears the error record
            // again, so a code from BeforeLoad lasts only when BeforeLoad answers False.
            ok = filer->BeforeLoad() && read(filer, std::exchange(progress, nullptr)) &&
                 filer->AfterLoad();
        }
    } catch (const std::exception&) {
        ok = false;
    }
    EndProgress(progress);
    return finish(ok, xecRead, raise);
}

} // namespace

bool FilerLoadFromString(const QString& source, const host::MetaClass& filerClass,
                         host::Object* obj, int32_t bindMode, const TXBindParams& params,
                         TXProgress* progress, uint8_t raise) {
    const QByteArray bytes = source.toUtf8();
    return loadWithNewFiler(
        [&bytes](TXFiler* filer, TXProgress* p) {
            // Goes through LoadFromStream, so the new filer's ReadMode decides the form and
            // whether the groups are reset, which LoadFromAnsiString would not do.
            host::Owned<host::MemoryStream> stream(host::Construct<host::MemoryStream>(bytes));
            return filer->LoadFromStream(stream.get(), p, 0);
        },
        filerClass, obj, bindMode, params, progress, raise);
}

bool FilerLoadFromStream(host::Stream* source, const host::MetaClass& filerClass, host::Object* obj,
                         int32_t bindMode, const TXBindParams& params, TXProgress* progress,
                         uint8_t raise) {
    return loadWithNewFiler(
        [source](TXFiler* filer, TXProgress* p) { return filer->LoadFromStream(source, p, 0); },
        filerClass, obj, bindMode, params, progress, raise);
}

bool FilerLoadFromFile(const QString& fileName, const host::MetaClass& filerClass,
                       host::Object* obj, int32_t bindMode, const TXBindParams& params,
                       TXProgress* progress, uint8_t raise) {
    if (!IsExistingFile(fileName)) {
        // Cleared first, since the code below is stored only in an empty record; the range is
        // ended before that call because it may raise. A file that vanishes after this check is
        // caught by LoadFromFile as code 4.
        ClearThreadError();
        EndProgress(progress);
        SetThreadErrorIfEmpty(xecFileNotFound, 0, fileName, raise);
        return false;
    }
    return loadWithNewFiler(
        [&fileName](TXFiler* filer, TXProgress* p) { return filer->LoadFromFile(fileName, p, 0); },
        filerClass, obj, bindMode, params, progress, raise);
}

} // namespace XCore
