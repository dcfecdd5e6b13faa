/*
 * Reads and writes language containers, keeps lists of their headers, and puts a read project into
 * the installer's live texts. A project is a header that also owns a word stream and binary items.
 * TXLgFiler binds it to the container format, using the AppID and AppVer the header holds at that
 * moment, so these must be set before reading or writing. The usual path is ReadLgProject or
 * ReadLgProjectFile, then ApplyLgProject, which replaces the texts and tells the listeners.
 */
#include "setup/classes/language_headers.h"

#include "setup/base/xerrors.h"
#include "setup/base/xfiler.h"
#include "setup/classes/language_texts.h"

#include "core/filers/data_index.h"
#include "host/ascii_case.h"
#include "host/owned.h"
#include "host/property_info.h"

#include <algorithm>

namespace XInstall {

X_DEFINE_CLASS_PROPS(TXLgHeader)
X_DEFINE_CLASS(TXLgProject)
X_DEFINE_CLASS(TXLgFilerGroup)
X_DEFINE_CLASS(TXLgFiler)

void TXLgHeader::DescribeProperties(host::PropertyList& list) {
    list.Add("Name", &TXLgHeader::GetName, &TXLgHeader::SetName);
    list.Add("AppID", &TXLgHeader::getAppID, &TXLgHeader::setAppID);
    list.Add("AppVer", &TXLgHeader::getAppVer, &TXLgHeader::setAppVer);
    list.Add("Revision", &TXLgHeader::getRevision, &TXLgHeader::setRevision);
    list.Add("Author", &TXLgHeader::getAuthor, &TXLgHeader::setAuthor);
    list.Add("Contact", &TXLgHeader::getContact, &TXLgHeader::setContact);
    list.Add("Comments", &TXLgHeader::getComments, &TXLgHeader::setComments);
    list.Add("Data", &TXLgHeader::getData, &TXLgHeader::setData);
}

bool TXLgHeader::AssignFrom(host::Persistent* source) {
    // A source of another class skips the field copies, and the base class alone decides the
    // result.
    if (auto* other = dynamic_cast<TXLgHeader*>(source)) {
        AppID = other->AppID;
        AppVer = other->AppVer;
        Revision = other->Revision;
        Author = other->Author;
        Contact = other->Contact;
        Comments = other->Comments;
        Data = other->Data;
        Stream = other->Stream;
    }
    return TXObject::AssignFrom(source);
}

TXLgProject::~TXLgProject() {
    // Both pointers are still null if Initialize has not run.
    if (binaries_)
        binaries_->Free();
    if (words_)
        words_->Free();
}

// Creates the two objects that the project owns and its destructor frees; until then Words and
// Binaries return nullptr.
void TXLgProject::Initialize() {
    TXLgHeader::Initialize();
    words_ = host::Construct<host::MemoryStream>();
    binaries_ = host::Construct<XCore::TXCollection<XCore::TXStreamItem>>();
}

// Searches from the front, so of several headers with one id the first is found.
int TXLgHeaderList::IndexOfLgID(int32_t id) const {
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->GetLgID() == id)
            return i;
    return -1;
}

int TXLgHeaderList::IndexOfLoaded() const {
    for (int i = 0; i < Count(); ++i)
        if (!Items(i)->Stream.isEmpty())
            return i;
    return -1;
}

// With default 5, the headers 7 "beta", 5 "Zeta" and 9 "Alpha" end as 5, 9, 7. Equal names keep
// their former order because the sort is stable.
void TXLgHeaderList::Sort(int32_t defaultLgID) {
    std::vector<TXLgHeader*> headers;
    for (int i = 0; i < Count(); ++i)
        headers.push_back(Items(i));
    std::stable_sort(headers.begin(), headers.end(), [defaultLgID](TXLgHeader* a, TXLgHeader* b) {
        const bool da = a->GetLgID() == defaultLgID, db = b->GetLgID() == defaultLgID;
        // Decides only when exactly one of the two has the default id; otherwise the names are
        // compared.
        if (da != db)
            return da;
        const QString x = a->GetName(), y = b->GetName();
        const qsizetype n = std::min(x.size(), y.size());
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t p = host::UpperAscii(x[i].unicode()),
                           q = host::UpperAscii(y[i].unicode());
            if (p != q)
                return p < q;
        }
        return x.size() < y.size();
    });
    const bool owns = OwnsObjects();
    // Ownership is switched off while the list is emptied and refilled; an owning list would free
    // the headers that the vector still points to. The former setting is restored at the end.
    SetOwnsObjects(false);
    Clear();
    for (TXLgHeader* h : headers)
        Add(h);
    SetOwnsObjects(owns);
}

void TXLgFiler::Bind(host::Object* obj, int32_t bindMode, const XCore::TXBindParams& params) {
    XCore::TXRStreamFiler::Bind(obj, bindMode, params);
    if (auto* header = dynamic_cast<TXLgHeader*>(obj)) {
        // A plain header has no binary items, so it is bound with a null collection.
        auto* project = dynamic_cast<TXLgProject*>(obj);
        BindLanguage(obj, bindMode, header->AppID, header->AppVer,
                     project ? project->Binaries() : nullptr, TXLgFilerGroup::StaticClass());
    }
}

void RegisterLanguageClasses() {
    // The static initializer makes the registration run once, however often the readers call this.
    static const bool registered = [] {
        // The data index the container's groups name; the installer runs none of the
        // program's start-up steps.
        XCore::RegisterFilerClasses();
        for (const host::MetaClass* cls : {&TXLgHeader::StaticClass(), &TXLgProject::StaticClass()})
            host::RegisterClass(*cls);
        return true;
    }();
    (void)registered;
}

bool ReadLgProject(const QByteArray& container, TXLgProject* project) {
    // Registration comes first because the reader must find the classes that the container names.
    RegisterLanguageClasses();
    host::MemoryStream stream(container);
    return LoadFilerFromStream(&stream, TXLgFiler::StaticClass(), project);
}

bool ReadLgProjectFile(const QString& path, TXLgProject* project, int64_t offset) {
    RegisterLanguageClasses();
    return LoadFilerFromFileAt(path, TXLgFiler::StaticClass(), project, offset);
}

bool WriteLgProject(TXLgProject* project, QByteArray& container) {
    host::Owned<TXLgFiler> filer(host::Construct<TXLgFiler>());
    filer->Bind(project, lbmProject, {});
    host::MemoryStream stream;
    // On failure the caller's container is left as it was.
    if (!filer->WriteStream(&stream, nullptr))
        return false;
    container = stream.Data();
    return true;
}

void ApplyLgProject(TXLgProject* project, TXLg& lg) {
    // Without the pause, Clear would notify the listeners while the table is empty. AddText does
    // not notify, so ResumeNotify tells them once, after the items are in place, unless an outer
    // pause is still open.
    lg.PauseNotify();
    lg.Clear();
    lg.Words().AddText(project->Words()->Data());
    lg.Binaries()->Assign(project->Binaries());
    lg.ResumeNotify();
}

} // namespace XInstall
