#pragma once
// The description of a language (display name, language id, the application its container
// belongs to), the full content read from a language container, and lists of headers in
// their display order: the default language first, then the others by name.
#include "appframe/language/language.h"
#include "core/base/object_list.h"

namespace XLoom {

class TXLgHeader : public XCore::TXNamedPersistent {
    X_OBJECT(TXLgHeader, XCore::TXNamedPersistent)
public:
    static void DescribeProperties(host::PropertyList& list);

    quint32 LgID = 0;
    quint32 AppID = 0;
    quint32 AppVer = 0;
    QString Revision;
    QString Author;
    QString Contact;
    QString Comments;
    QString Data;
    // The container file of a language not held in memory.
    QString FileName;
    // The whole language container when it is held in memory (shared with whoever added
    // it, so it lives as long as any header names it).
    std::shared_ptr<const QByteArray> Stream;

    void Clear() override;

protected:
    TXLgHeader() = default;
    bool AssignFrom(host::Persistent* source) override;

private:
    quint32 getLgID() const { return LgID; }
    void setLgID(quint32 v) { LgID = v; }
    quint32 getAppID() const { return AppID; }
    void setAppID(quint32 v) { AppID = v; }
    quint32 getAppVer() const { return AppVer; }
    void setAppVer(quint32 v) { AppVer = v; }
    QString getRevision() const { return Revision; }
    void setRevision(const QString& v) { Revision = v; }
    QString getAuthor() const { return Author; }
    void setAuthor(const QString& v) { Author = v; }
    QString getContact() const { return Contact; }
    void setContact(const QString& v) { Contact = v; }
    QString getComments() const { return Comments; }
    void setComments(const QString& v) { Comments = v; }
    QString getData() const { return Data; }
    void setData(const QString& v) { Data = v; }
};

// Everything a language container holds: the header, the word lines and the binary items.
class TXLgProject : public TXLgHeader {
    X_OBJECT(TXLgProject, TXLgHeader)
public:
    ~TXLgProject() override;
    host::MemoryStream* Words() const { return words_; }
    TXBCollection* Binaries() const { return binaries_; }

protected:
    TXLgProject() = default;
    void Initialize() override;
    bool AssignFrom(host::Persistent* source) override;

private:
    host::MemoryStream* words_ = nullptr;
    TXBCollection* binaries_ = nullptr;
};

// The display order: DefaultLgID first, then by name with A-Z folded. A strict weak order,
// so sorting is well defined whatever the headers hold.
bool LgHeaderLess(const TXLgHeader* a, const TXLgHeader* b);

class TXLgHeaderList : public XCore::TXObjectList<TXLgHeader> {
public:
    explicit TXLgHeaderList(bool ownsObjects = true)
        : XCore::TXObjectList<TXLgHeader>(ownsObjects) {}
    TXLgHeader* Header(int index) const { return static_cast<TXLgHeader*>(Items(index)); }
    int IndexOfLgID(quint32 id) const;
    // The first header whose language is held in memory.
    int IndexOfLoaded() const;
    // Stable: headers that compare equal keep their order.
    void Sort();
};

} // namespace XLoom
