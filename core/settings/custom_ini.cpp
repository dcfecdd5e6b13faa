/*
 * Moves a settings component's published properties to and from streams, files and the registry,
 * and tells observers of changes. The file methods open a file and hand it to the stream methods,
 * while the registry methods pass the component to the property routines. Saves call BeforeSave
 * first, and loads end with AfterLoad. Exceptions in these load and save methods become a False
 * answer, so callers need only test the result.
 */
#include "core/settings/custom_ini.h"

#include "core/files/file_routines.h"
#include "core/files/file_writing.h"
#include "core/messaging/aspects.h"
#include "core/settings/registry_properties.h"
#include "core/streaming/object_component.h"
#include "core/xml/object_filers.h"
#include "core/xml/text_maybe_compressed.h"
#include "host/owned.h"
#include "host/property_info.h"

#include <QFileInfo>

namespace XCore {

X_DEFINE_CLASS(TXCustomIni)
X_DEFINE_CLASS_PROPS(TXIni)

namespace {

// "object Name: Class" (or "object Class") in place of the text's first line when that
// begins with "object".
QByteArray Renamed(QByteArray text, const host::Component& component) {
    if (!text.startsWith("object"))
        return text;
    // The line break is kept: in "object A: TOld" followed by CR LF, the LF is at 15 and the CR at
    // 14, so characters 0 to 13 are replaced.
    qsizetype end = text.indexOf('\n');
    if (end < 0)
        end = text.size();
    else if (end > 0 && text[end - 1] == '\r')
        --end;
    // An unnamed component gets the form without a colon, as no name can stand before it.
    const QString head =
        component.Name().isEmpty()
            ? QStringLiteral("object ") + component.ClassName()
            : QStringLiteral("object %1: %2").arg(component.Name(), component.ClassName());
    return text.replace(0, end, head.toUtf8());
}

} // namespace

// Reset is virtual, so it runs here and not in the constructor, where a descendant's override
// would not be reached yet.
void TXCustomIni::AfterConstruction() {
    TXObservableComponent::AfterConstruction();
    Reset();
}

void TXCustomIni::EndUpdate() {
    if (updates_.IsIdle())
        return;
    updates_.EndUpdate();
    if (updates_.IsIdle())
        Changed();
}

// A direct call notifies even during an update, since the counter is consulted in EndUpdate alone.
void TXCustomIni::Changed() {
    if (TXContainedObservable* observable = Observable())
        observable->NotifyObservers(CreateNotification(Construct<TXChangedAspect>(), this));
}

void TXCustomIni::afterLoadGuarded() {
    try {
        AfterLoad();
    } catch (...) {
        // the load's own answer stands
    }
}

bool TXCustomIni::LoadFromStream(host::Stream* stream) {
    bool ok = false;
    try {
        QByteArray text;
        if (ReadTextMaybeCompressed(stream, text)) {
            ComponentFromText(Renamed(std::move(text), *this), this);
            ok = true;
        }
    } catch (...) {
        ok = false;
    }
    // Runs after a failed read too, and outside the try block, so an exception from AfterLoad
    // cannot turn a good load into False.
    afterLoadGuarded();
    return ok;
}

bool TXCustomIni::SaveToStream(host::Stream* stream, bool compress) {
    try {
        BeforeSave();
        // The XML is built in memory first, so a failure while saving the object leaves the target
        // stream unwritten.
        host::Owned<host::MemoryStream> xml(Construct<host::MemoryStream>());
        if (!xXMLObjectFiler().SaveObject(this, xml.get()))
            return false;
        // Writing left the position at the end; without this step the copy would start there and
        // find nothing.
        xml->SetPosition(0);
        return WriteTextMaybeCompressed(xml.get(), stream, compress);
    } catch (...) {
        return false;
    }
}

bool TXCustomIni::LoadFromRegistry(const QString& key) {
    const bool ok = LoadPropertiesFromRegistry(this, key);
    afterLoadGuarded();
    return ok;
}

bool TXCustomIni::SaveToRegistry(const QString& key) {
    try {
        BeforeSave();
        return SavePropertiesToRegistry(this, key);
    } catch (...) {
        return false;
    }
}

bool TXCustomIni::LoadFromFile(const QString& fileName) {
    try {
        if (!IsExistingFile(fileName)) {
            // LoadFromStream is not reached on this path, so AfterLoad has to be run here.
            afterLoadGuarded();
            return false;
        }
        host::Owned<host::FileStream> file(Construct<host::FileStream>(
            fileName, host::FileMode::OpenRead, host::ShareMode::DenyWrite));
        return LoadFromStream(file.get());
    } catch (...) {
        return false;
    }
}

bool TXCustomIni::SaveToFile(const QString& fileName, bool compress) {
    try {
        if (!SafeForceDirectories(QFileInfo(fileName).absolutePath()))
            return false;
        host::Owned<host::FileStream> file(CreateReplacementFile(fileName));
        const bool written = SaveToStream(file.get(), compress);
        // Called after a failed save as well, with the outcome in written, so that an incomplete
        // file does not replace the old one.
        return FinishReplacementFile(file.get(), fileName, written);
    } catch (...) {
        return false;
    }
}

bool TXCustomIni::ResetAndLoadFromRegistry(const QString& key) {
    try {
        Reset();
        return LoadFromRegistry(key);
    } catch (...) {
        return false;
    }
}

// The registry routines use these names as value names, so a setting saved under an old name is
// not found after a rename.
void TXIni::DescribeProperties(host::PropertyList& list) {
    list.Add("DocType", &TXIni::DocType, &TXIni::SetDocType);
    list.Add("DocVer", &TXIni::DocVer, &TXIni::SetDocVer);
    list.Add("lgID", &TXIni::lgID, &TXIni::SetlgID);
}

void TXIni::Reset() {
    TXCustomIni::Reset();
    lgID_ = 9;
}

} // namespace XCore
