#pragma once
// The program's language container, laid out as core/filers/language_filer.h says, over the
// program's language header and project.
#include "appframe/language/language_header.h"
#include "core/filers/language_filer.h"

namespace XLoom {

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

// Registers the classes a language container names, for creation by name.
void StartupLanguageFiler();

// Reads a language container: the header alone (mode 1) or everything (mode 0, into a
// project). The header's AppID and AppVer must match the container's.
bool ReadLanguage(const QByteArray& container, TXLgHeader* header, TXLgBindMode mode);
bool ReadLanguageFile(const QString& fileName, TXLgHeader* header, TXLgBindMode mode);
// Writes a project as a language container.
bool WriteLanguage(TXLgProject* project, QByteArray& container);

} // namespace XLoom
