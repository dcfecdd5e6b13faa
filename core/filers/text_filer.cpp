/*
 * Turns a filer's groups into one UTF-8 text and a stream's text back into groups, leaving the
 * parsing itself to subclasses. Reading takes the whole stream into memory and passes it to
 * ParseText or ParseText2; writing joins the groups' texts and sends them to the stream in one go.
 * Whichever method receives a progress must end it on success and on failure, and the stream
 * methods report errors as false plus a thread error.
 */
#include "core/filers/text_filer.h"

#include "core/errors/thread_errors.h"
#include "core/text/stream_text.h"
#include "core/workers/progress_tree.h"
#include "host/exceptions.h"
#include "host/owned.h"

#include <utility>

namespace XCore {

X_DEFINE_CLASS(TXTextFilerGroup)
X_DEFINE_CLASS(TXTextFiler)

namespace {

void check(bool hookResult, const char* hook) {
    if (!hookResult)
        throw host::EWriteError(QStringLiteral("The filer group refused %1").arg(hook));
}

} // namespace

QByteArray TXTextFilerGroup::WriteGroupText(TXProgress* progress) {
    QByteArray text;
    try {
        check(BeginWriteGroup(), "the group");
        host::Collection* collection = ItemCollection();
        // One step for the object and one per item: with 3 items the maximum is 4, the object sets
        // 1 and the items set 2, 3 and 4. The object's step counts even when write option 1 is
        // off.
        if (progress)
            progress->SetMax(uint32_t((collection ? collection->Count() : 0) + 1));
        if (HasWriteOption(1)) {
            check(BeginWriteObject(), "the object");
            text += WriteObject();
        }
        if (progress)
            progress->SetPosition(1);
        for (int i = 0; collection && i < collection->Count(); ++i) {
            host::CollectionItem* item = collection->Items(i);
            check(BeginWriteItem(item), "an item");
            text += WriteItem(item);
            if (progress)
                progress->SetPosition(uint32_t(i + 2));
        }
    } catch (...) {
        // The progress has to be ended before the exception leaves, as the callers don't end it
        // for this group.
        EndProgress(progress);
        throw;
    }
    EndProgress(progress);
    return text;
}

bool TXTextFiler::readAll(host::Stream* stream, bool secondForm, TXProgress* progress) {
    QByteArray text;
    try {
        text = ReadStreamUTF8(stream, -1);
    } catch (const std::exception&) {
        // Only a failed read ends progress here; after a good read the parse method does it.
        EndProgress(progress);
        SetThreadErrorIfEmpty(xecRead);
        return false;
    }
    // This call is outside the try block, so a parse method has to catch its own errors, as
    // TXTagFiler::ParseText does.
    return secondForm ? ParseText2(text, progress) : ParseText(text, progress);
}

bool TXTextFiler::ReadStream(host::Stream* stream, TXProgress* progress) {
    return readAll(stream, false, progress);
}

bool TXTextFiler::ReadStream2(host::Stream* stream, TXProgress* progress) {
    return readAll(stream, true, progress);
}

bool TXTextFiler::ParseText(const QByteArray& /*text*/, TXProgress* progress) {
    // The base class knows no text format, so it fails any text. An override takes over the duty
    // to end progress.
    EndProgress(progress);
    SetThreadErrorIfEmpty(xecRead);
    return false;
}

bool TXTextFiler::ParseText2(const QByteArray& /*text*/, TXProgress* progress) {
    EndProgress(progress);
    SetThreadErrorIfEmpty(xecRead);
    return false;
}

QByteArray TXTextFiler::SaveGroupsText(TXProgress* progress) {
    QByteArray text;
    try {
        if (progress)
            progress->SetMax(uint32_t(qMax(Groups.Count(), 1)));
        // Each group gets a step of its own, which its WriteGroupText ends. The texts are joined
        // without a separator, so a group must write its own line end.
        for (int i = 0; i < Groups.Count(); ++i)
            text += Groups.Items(i)->WriteGroupText(progress ? progress->BeginStep() : nullptr);
    } catch (...) {
        EndProgress(progress);
        throw;
    }
    EndProgress(progress);
    return text;
}

bool TXTextFiler::WriteStream(host::Stream* stream, TXProgress* progress) {
    try {
        // The exchange hands progress over and leaves null behind, so the handler below can't end
        // it a second time. The text is complete before the first write, so a refusing group
        // leaves the stream untouched.
        const QByteArray text = SaveGroupsText(std::exchange(progress, nullptr));
        stream->WriteBuffer(text.constData(), text.size());
        return true;
    } catch (const std::exception&) {
        EndProgress(progress);
        SetThreadErrorIfEmpty(xecWrite);
        return false;
    }
}

bool TXTextFiler::LoadByMode(const QString& text, TXProgress* progress, uint8_t raise) {
    return LoadByModeRaw(text.toUtf8(), progress, raise);
}

bool TXTextFiler::LoadByModeRaw(const QByteArray& bytes, TXProgress* progress, uint8_t raise) {
    // The stream is freed when this method returns, so the load must be finished with it by then.
    host::Owned<host::MemoryStream> stream(host::Construct<host::MemoryStream>(bytes));
    return LoadFromStream(stream.get(), progress, raise);
}

} // namespace XCore
