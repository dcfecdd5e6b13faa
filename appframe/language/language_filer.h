#pragma once
// The language container: a container file (FileType 100, the AppID and AppVer of the
// language's header, Name "Language") with one group "Language". The group's object is the
// language header; its data index names the entry "Words" (the word lines); its items are
// the language's binary items. Bind mode 1 reads a header alone, mode 0 a whole project.
#include "appframe/language/language_header.h"
#include "core/filers/container_filer.h"
#include "core/filers/container_filer_group.h"

namespace XLoom {

constexpr int32_t kLanguageFileType = 100;
enum TXLgBindMode : int32_t { lbmProject = 0, lbmHeaderOnly = 1 };

class TXLgFilerGroup : public XCore::TXRStreamItemsFilerGroup {
    X_OBJECT(TXLgFilerGroup, XCore::TXRStreamItemsFilerGroup)
public:
    // A project's word stream is emptied and refilled from the entry "Words".
    bool ReadObjectData(XCore::TXDataIndex* index) override;
    // The entry "Words" with a project's word stream.
    bool WriteObjectData(XCore::TXDataIndex* index) override;
    // Tells the filer that the language header was there.
    bool AfterReadObject() override;

protected:
    TXLgFilerGroup();
};

class TXLgFiler : public XCore::TXRStreamFiler {
    X_OBJECT(TXLgFiler, XCore::TXRStreamFiler)
public:
    void Bind(host::Object* obj, int32_t bindMode, const XCore::TXBindParams& params) override;
    bool BeforeLoad() override;
    // A container without a language header holds no language: the load fails.
    bool AfterLoad() override { return headerRead_; }
    void HeaderRead() { headerRead_ = true; }

protected:
    TXLgFiler();

private:
    bool headerRead_ = false;
};

// Registers the classes a language container names, for creation by name.
void StartupLanguageFiler();

// Reads a language container: the header alone (mode 1) or everything (mode 0, into a
// project). The header's AppID and AppVer must match the container's.
bool ReadLanguage(const QByteArray& container, TXLgHeader* header, TXLgBindMode mode);
bool ReadLanguageFile(const QString& fileName, TXLgHeader* header, TXLgBindMode mode);
// Writes a project as a language container.
bool WriteLanguage(TXLgProject* project, QByteArray& container);

} // namespace XLoom
