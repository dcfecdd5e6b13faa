/*
 * Keeps the list of known file extensions with an icon index for each, and relays the worker
 * gear's notifications to this gear's own observers. Initialize fills the list and its folded
 * lookup table, creates the two icon collections and subscribes to the engine's assemble
 * notification. When that arrives, Assemble registers passOn with the worker gear for each relayed
 * aspect. DestroyParts ends the engine subscription and frees the collections.
 */
#include "recovery/engine/view_gear.h"

#include "appframe/images/image_containers.h"
#include "host/ascii_case.h"
#include "recovery/engine/qv_engine.h"
#include "recovery/files/file_types.h"
#include "recovery/files/recovery_messages.h"

namespace XQV {

using namespace XCore;
using XMedia::TXImageCollection;

X_DEFINE_CLASS(TXQVViewGear)

namespace {

// The worker gear's notifications that the pages receive through the view gear.
const host::MetaClass* const relayedAspects[] = {
    &TXProgressAspect::StaticClass(),
    &TXQVAddFileAspect::StaticClass(),
    &TXLogClearAspect::StaticClass(),
    &TXLogStringAspect::StaticClass(),
    &TXOperationThreadTerminatedAspect::StaticClass(),
};

QString FoldedAscii(const QString& text) {
    QString folded = text;
    for (QChar& c : folded)
        c = QChar(host::LowerAscii(c.unicode()));
    return folded;
}

} // namespace

void TXQVViewGear::Initialize() {
    TXGear::Initialize();
    extensions_ << QString() << QString() << QString();
    for (const char* ext : PictureExtensions)
        extensions_ << QLatin1String(ext);
    for (const char* ext : VideoExtensions)
        extensions_ << QLatin1String(ext);
    for (const char* ext : AudioExtensions)
        extensions_ << QLatin1String(ext);
    // Goes backwards because insert replaces the value of an existing key, so the lowest position
    // wins. The three empty entries thus map to 0 and not to 2.
    for (int i = extensions_.size() - 1; i >= 0; --i)
        extensionIndex_.insert(FoldedAscii(extensions_[i]), i);
    smallTypeImages_ = Construct<TXImageCollection>(nullptr);
    largeTypeImages_ = Construct<TXImageCollection>(nullptr);
    if (IXEngine* engine = Engine())
        engine->AddObserver(TXAssembleAspect::StaticClass(),
                            TXNotifyEvent(this, &TXQVViewGear::Assemble));
}

void TXQVViewGear::DestroyParts() {
    if (IXEngine* engine = Engine())
        engine->RemoveCallback(TXNotifyEvent(this, &TXQVViewGear::Assemble));
    // Each member is set to null before its collection is freed, so the getters cannot return a
    // freed object and a second call finds nothing to free.
    for (TXImageCollection** images : {&smallTypeImages_, &largeTypeImages_})
        if (TXImageCollection* collection = std::exchange(*images, nullptr))
            collection->Free();
    TXGear::DestroyParts();
}

int TXQVViewGear::TypeImageIndex(const QString& extension) const {
    return extensionIndex_.value(FoldedAscii(extension), kGenericTypeImage);
}

TXImageCollection* TXQVViewGear::GetSkinImages() const {
    return Skin ? Skin->GetImages() : nullptr;
}

void TXQVViewGear::Assemble(IXNotification*) {
    // Without a TXQVEngine or its worker gear nothing is subscribed, and no notifications are
    // relayed.
    auto* engine = dynamic_cast<TXQVEngine*>(Engine());
    TXGear* worker = engine ? engine->WorkerGear() : nullptr;
    if (!worker)
        return;
    for (const host::MetaClass* aspect : relayedAspects)
        worker->AddObserver(*aspect, TXNotifyEvent(this, &TXQVViewGear::passOn));
}

void TXQVViewGear::passOn(IXNotification* n) {
    NotifyObservers(Ref<IXNotification>(n));
}

} // namespace XQV
