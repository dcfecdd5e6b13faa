#pragma once
// The installer's language headers and projects, and its reader and writer of language
// containers: a container file (FileType 100, the AppID and AppVer of the header, Name
// "Language") with one group "Language" whose object is the header, whose data index names
// the entry "Words" (the text lines) and whose items are the binary items.
#include "setup/classes/x_classes.h"

#include "core/filers/language_filer.h"
#include "host/stream.h"

#include <QByteArray>

namespace XInstall {

class TXLg;

class TXLgHeader : public TXObject {
    X_OBJECT(TXLgHeader, TXObject)
public:
    static void DescribeProperties(host::PropertyList& list);

    quint32 AppID = 0;
    quint32 AppVer = 0;
    QString Revision, Author, Contact, Comments, Data;
    // The container the header was read from, when it is held in memory.
    QByteArray Stream;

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

protected:
    TXLgHeader() = default;
    bool AssignFrom(host::Persistent* source) override;
};

// A header with the language's text lines and binary items.
class TXLgProject : public TXLgHeader {
    X_OBJECT(TXLgProject, TXLgHeader)
public:
    ~TXLgProject() override;
    host::MemoryStream* Words() const { return words_; }
    XCore::TXCollection<XCore::TXStreamItem>* Binaries() const { return binaries_; }

protected:
    TXLgProject() = default;
    void Initialize() override;

private:
    host::MemoryStream* words_ = nullptr;
    XCore::TXCollection<XCore::TXStreamItem>* binaries_ = nullptr;
};

// Headers: by language id, the first held in memory, and sorted with the default language
// first, then by name ignoring case.
class TXLgHeaderList : public XCore::TXObjectList<TXLgHeader> {
public:
    using XCore::TXObjectList<TXLgHeader>::TXObjectList;
    int IndexOfLgID(int32_t id) const;
    int IndexOfLoaded() const;
    void Sort(int32_t defaultLgID = XCore::kDefaultLgID);
};

using XCore::kLanguageFileType;
using XCore::TXLgBindMode;
using enum XCore::TXLgBindMode;

class TXLgFilerGroup : public XCore::TXLanguageFilerGroup<TXLgProject> {
    X_OBJECT(TXLgFilerGroup, XCore::TXRStreamItemsFilerGroup)
protected:
    TXLgFilerGroup() = default;
};

class TXLgFiler : public XCore::TXLanguageFiler {
    X_OBJECT(TXLgFiler, XCore::TXLanguageFiler)
public:
    void Bind(host::Object* obj, int32_t bindMode, const XCore::TXBindParams& params) override;

protected:
    TXLgFiler() = default;
};

// Registers the classes a language container names, the data index among them (the
// readers below do it themselves).
void RegisterLanguageClasses();

// Reads the project (its AppID and AppVer set by the caller) from a container in memory or
// in a file at Offset; the installer's error record tells why when it fails.
bool ReadLgProject(const QByteArray& container, TXLgProject* project);
bool ReadLgProjectFile(const QString& path, TXLgProject* project, int64_t offset = 0);
bool WriteLgProject(TXLgProject* project, QByteArray& container);
// The project's texts and binary items into Lg (which is cleared first).
void ApplyLgProject(TXLgProject* project, TXLg& lg);

} // namespace XInstall
