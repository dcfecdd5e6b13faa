/*
 * Describes a language by its header fields, extends that to a project with words and binary
 * items, and orders and searches lists of headers. A project builds on the header's methods: its
 * assignment copies its own parts first and leaves the fields to the header. The list's Sort
 * relies on LgHeaderLess, while its searches go from the front and return the first match or -1,
 * so sorting can change which header they find.
 */
#include "appframe/language/language_header.h"

#include "core/base/text_compare.h"
#include "host/property_info.h"

#include <algorithm>

namespace XLoom {

X_DEFINE_CLASS_PROPS(TXLgHeader)
X_DEFINE_CLASS(TXLgProject)

void TXLgHeader::DescribeProperties(host::PropertyList& list) {
    // FileName and Stream are not in this list, though Clear and AssignFrom handle them; a new
    // field has to be added in each place where it should take part.
    list.Add("Name", &TXLgHeader::GetName, &TXLgHeader::SetName);
    list.Add("LgID", &TXLgHeader::getLgID, &TXLgHeader::setLgID);
    list.Add("AppID", &TXLgHeader::getAppID, &TXLgHeader::setAppID);
    list.Add("AppVer", &TXLgHeader::getAppVer, &TXLgHeader::setAppVer);
    list.Add("Revision", &TXLgHeader::getRevision, &TXLgHeader::setRevision);
    list.Add("Author", &TXLgHeader::getAuthor, &TXLgHeader::setAuthor);
    list.Add("Contact", &TXLgHeader::getContact, &TXLgHeader::setContact);
    list.Add("Comments", &TXLgHeader::getComments, &TXLgHeader::setComments);
    list.Add("Data", &TXLgHeader::getData, &TXLgHeader::setData);
}

void TXLgHeader::Clear() {
    TXNamedPersistent::Clear();
    LgID = AppID = AppVer = 0;
    Revision.clear();
    Author.clear();
    Contact.clear();
    Comments.clear();
    Data.clear();
    FileName.clear();
    Stream.reset();
}

bool TXLgHeader::AssignFrom(host::Persistent* source) {
    if (auto* h = dynamic_cast<TXLgHeader*>(source)) {
        LgID = h->LgID;
        AppID = h->AppID;
        AppVer = h->AppVer;
        Revision = h->Revision;
        Author = h->Author;
        Contact = h->Contact;
        Comments = h->Comments;
        Data = h->Data;
        FileName = h->FileName;
        Stream = h->Stream;
    }
    return TXNamedPersistent::AssignFrom(source);
}

TXLgProject::~TXLgProject() {
    if (binaries_)
        binaries_->Free();
    if (words_)
        words_->Free();
}

void TXLgProject::Initialize() {
    TXLgHeader::Initialize();
    words_ = host::Construct<host::MemoryStream>();
    binaries_ = host::Construct<TXBCollection>(this);
}

bool TXLgProject::AssignFrom(host::Persistent* source) {
    // From a plain header only the header fields are taken, and the words and binary items here
    // stay as they were.
    if (auto* p = dynamic_cast<TXLgProject*>(source)) {
        binaries_->Assign(p->binaries_);
        words_->Clear();
        words_->WriteBuffer(p->words_->Data().constData(), p->words_->Size());
        // Writing leaves the position at the end; the next reader must start at the first byte.
        words_->SetPosition(0);
    }
    return TXLgHeader::AssignFrom(source);
}

// The default language comes before all others, and names decide the rest: "English" with id 9
// precedes "Deutsch" with id 7. Two headers that both have the default id are compared by name as
// well.
bool LgHeaderLess(const TXLgHeader* a, const TXLgHeader* b) {
    const bool aDefault = a->LgID == DefaultLgID, bDefault = b->LgID == DefaultLgID;
    if (aDefault != bDefault)
        return aDefault;
    return XCore::CompareTextAscii(a->Name(), b->Name()) < 0;
}

int TXLgHeaderList::IndexOfLgID(quint32 id) const {
    for (int i = 0; i < Count(); ++i)
        if (Header(i)->LgID == id)
            return i;
    return -1;
}

int TXLgHeaderList::IndexOfLoaded() const {
    for (int i = 0; i < Count(); ++i)
        if (Header(i)->Stream)
            return i;
    return -1;
}

void TXLgHeaderList::Sort() {
    if (Count() < 2)
        return;
    QList<TXLgHeader*> headers;
    for (int i = 0; i < Count(); ++i)
        headers.append(Header(i));
    // A stable sort keeps headers with equal names in the order they were added.
    std::stable_sort(headers.begin(), headers.end(), LgHeaderLess);
    const bool owns = OwnsObjects();
    // An owning list would free its headers in Clear, leaving the pointers in the copy dangling.
    // Ownership is therefore off while the list is emptied and restored before the same headers
    // are added again.
    SetOwnsObjects(false);
    Clear();
    SetOwnsObjects(owns);
    for (TXLgHeader* h : headers)
        Add(h);
}

} // namespace XLoom
