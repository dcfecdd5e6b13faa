/*
 * Reads and writes a filer's groups through a container that starts at Base in a stream or file.
 * Each operation makes its own container with NewContainer, opens it, and lets eachGroup run the
 * read or write step of every container filer group. Exceptions derived from std::exception stop
 * here and become a False result with an error code in the thread's record. Whoever receives a
 * progress object also ends it, which decides how progress is handed from method to method.
 */
#include "core/filers/container_filer.h"

#include "core/base/class_factory.h"
#include "core/container/q_stream.h"
#include "core/errors/thread_errors.h"
#include "core/filers/container_filer_group.h"
#include "core/workers/progress_tree.h"
#include "host/file_stream.h"
#include "host/owned.h"

#include <QFileInfo>

#include <utility>

namespace XCore {

X_DEFINE_CLASS(TXRStreamFiler)

TXRStream* TXRStreamFiler::NewContainer() {
    const host::MetaClass* cls = ContainerClass ? ContainerClass : &TXQStream::StaticClass();
    // The owner frees the new object if the cast fails and the exception is thrown; it lets go
    // only once the object is known to be a container.
    host::Owned<host::Object> made(CreateInstanceOf(cls));
    auto* container = dynamic_cast<TXRStream*>(made.get());
    if (!container)
        throw host::EInvalidOperation(
            QStringLiteral("%1 cannot make a container").arg(cls->ClassName()));
    made.release();
    container->InflateLimit = InflateLimit;
    container->OnCheckHeader =
        TXRStream::TCheckHeaderEvent(this, &TXRStreamFiler::checkHeaderEvent);
    return container;
}

void TXRStreamFiler::checkHeaderEvent(TXRStream* sender, bool& accept) {
    accept = CheckHeader(sender);
}

bool TXRStreamFiler::CheckHeader(TXRStream* container) {
    if (Template.IsEmpty())
        return true;
    if (!Template.Name.isEmpty())
        return container->CheckHeaderTemplate(Template);
    return container->CheckHeaderFull(Template);
}

void TXRStreamFiler::InitHeader(TXRStream* container) {
    if (!Template.IsEmpty())
        container->SetHeaderInfo(Template);
}

// Takes over progress and ends it. The maximum is at least 1 even without groups, and a group that
// is no container filer group has its section ended here, so its step still counts.
bool TXRStreamFiler::eachGroup(TXRStream& container, TXProgress* progress, GroupStep step) {
    bool ok = true;
    if (progress)
        progress->SetMax(uint32_t(qMax(Groups.Count(), 1)));
    for (int i = 0; i < Groups.Count(); ++i) {
        TXProgress* section = progress ? progress->BeginStep() : nullptr;
        if (auto* group = dynamic_cast<TXRStreamFilerGroup*>(Groups.Items(i)))
            ok = (group->*step)(container, section) && ok; // a failed group stops no other
        else
            EndProgress(section);
    }
    EndProgress(progress);
    return ok;
}

bool TXRStreamFiler::ReadGroups(TXRStream& container, TXProgress* progress) {
    return eachGroup(container, progress, &TXRStreamFilerGroup::ReadGroup);
}

bool TXRStreamFiler::WriteGroups(TXRStream& container, TXProgress* progress) {
    return eachGroup(container, progress, &TXRStreamFilerGroup::WriteGroup);
}

bool TXRStreamFiler::ReadStream(host::Stream* stream, TXProgress* progress) {
    bool ok = false;
    try {
        host::Owned<TXRStream> container(NewContainer());
        ok = container->Open(xqoRead, stream, Base, nullptr, false) &&
             !(EndRecordRequired && !container->EndFound());
        // ReadGroups gets a section of its own and ends that, so progress itself is still ended
        // below.
        if (ok)
            ok = ReadGroups(*container, progress ? progress->BeginSection(80) : nullptr);
        // Every item read that succeeds clears the record; the accepted gap stays known.
        if (ok && !container->EndFound())
            SetThreadErrorIfEmpty(xecEndRecordMissing);
    } catch (const std::exception&) {
        ok = false;
    }
    EndProgress(progress);
    SetThreadResultIfEmpty(ok, xecRead);
    return ok;
}

bool TXRStreamFiler::ReadStream2(host::Stream* stream, TXProgress* progress) {
    return TXFiler::ReadStream2(stream, progress);
}

bool TXRStreamFiler::WriteStream(host::Stream* stream, TXProgress* progress) {
    bool ok = false;
    try {
        host::Owned<TXRStream> container(NewContainer());
        // The template has to be in place before Open, which writes the header of a new container.
        InitHeader(container.get());
        // Once the groups are reached, progress belongs to WriteGroups, and the exchange leaves
        // nullptr for the EndProgress below. If Open fails, the exchange never runs and progress
        // is ended here instead.
        ok = container->Open(xqoCreate | xqoRead | xqoWrite, stream, Base, nullptr, false) &&
             WriteGroups(*container, std::exchange(progress, nullptr));
    } catch (const std::exception&) {
        ok = false;
    }
    EndProgress(progress);
    SetThreadResultIfEmpty(ok, xecWrite);
    return ok;
}

void TXRStreamFiler::StartReplacement(host::Stream* replacement, const QString& fileName) {
    if (Base <= 0)
        return;
    if (QFileInfo::exists(fileName)) {
        host::Owned<host::FileStream> old(host::Construct<host::FileStream>(
            fileName, host::FileMode::OpenRead, host::ShareMode::DenyWrite));
        replacement->CopyFrom(old.get(), qMin(old->Size(), Base));
    }
    // Extends a short or missing start to Base. With Base 100 and an old file of 60 bytes, 60 are
    // copied, the size becomes 100 and the container is written from position 100.
    replacement->SetSize(Base);
    replacement->SetPosition(Base);
}

bool TXRStreamFiler::AppendToFile(const QString& fileName, TXProgress* progress, uint8_t raise) {
    // Starts with an empty record, because the result below is stored only if no earlier code is
    // there.
    ClearThreadError();
    ResetCounters();
    bool ok = false;
    try {
        host::Owned<TXRStream> container(NewContainer());
        InitHeader(container.get());
        ok = container->OpenFileAppend(xqoRead | xqoWrite | xqoCreateIfEmpty, fileName, Base,
                                       nullptr, false) &&
             WriteGroups(*container, std::exchange(progress, nullptr));
    } catch (const std::exception&) {
        ok = false;
    }
    EndProgress(progress);
    // Comes last, with the container released and the progress ended, since raise is passed on
    // here.
    SetThreadResultIfEmpty(ok, xecWrite, 0, QString(), raise);
    return ok;
}

} // namespace XCore
