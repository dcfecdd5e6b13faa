#pragma once
// The language container both programs read and write: a container file (FileType 100, the
// AppID and AppVer of the language's header, Name "Language") with one group "Language".
// The group's object is the language header; its data index names the entry "Words" (the
// word lines); its items are the language's binary items. Bind mode 1 reads a header alone,
// mode 0 a whole project. Each program binds its own header and project classes.
#include "core/filers/container_filer.h"
#include "core/filers/container_filer_group.h"
#include "core/filers/data_index.h"

namespace XCore {

constexpr int32_t kLanguageFileType = 100;
enum TXLgBindMode : int32_t { lbmProject = 0, lbmHeaderOnly = 1 };

// The group's and the entry's names in a language container.
QString LanguageGroupName();
QString LanguageWordsEntry();

class TXLanguageFiler : public TXRStreamFiler {
    X_OBJECT(TXLanguageFiler, TXRStreamFiler)
public:
    bool BeforeLoad() override;
    // A container without a language header holds no language: the load fails.
    bool AfterLoad() override { return headerRead_; }
    void HeaderRead() { headerRead_ = true; }

protected:
    TXLanguageFiler();
    // Binds the header Obj (of the language AppID/AppVer) through a group of GroupClass: with
    // its binary items Binaries for a project (mode 0), or alone (mode 1).
    void BindLanguage(host::Object* obj, int32_t bindMode, quint32 appID, quint32 appVer,
                      host::Object* binaries, const host::MetaClass& groupClass);

private:
    bool headerRead_ = false;
};

// The language group over a program's project class (a header with Words() and Binaries()).
template <class Project> class TXLanguageFilerGroup : public TXRStreamItemsFilerGroup {
public:
    // A project's word stream is emptied and refilled from the entry "Words".
    bool ReadObjectData(TXDataIndex* index) override {
        if (auto* project = dynamic_cast<Project*>(Obj)) {
            project->Words()->Clear();
            index->DataIndex()->MarkEntry(LanguageWordsEntry(), project->Words());
        }
        return true;
    }
    // The entry "Words" with a project's word stream.
    bool WriteObjectData(TXDataIndex* index) override {
        if (auto* project = dynamic_cast<Project*>(Obj))
            index->DataIndex()->AddEntry(LanguageWordsEntry(), QString(), 0)->Target =
                project->Words();
        return true;
    }
    // Tells the filer that the language header was there.
    bool AfterReadObject() override {
        if (auto* filer = dynamic_cast<TXLanguageFiler*>(Filer))
            filer->HeaderRead();
        return true;
    }

protected:
    TXLanguageFilerGroup() { TagName = LanguageGroupName(); }
};

} // namespace XCore
