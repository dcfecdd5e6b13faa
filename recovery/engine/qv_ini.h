#pragma once
// The recovery settings: the options of the found-files view and the chosen file types,
// kept in the current user's registry store under KVTIniKey.
#include "core/settings/custom_ini.h"

namespace XQV {

class TXQVFileTypes;

// The settings as the engine and the wizard's pages see them.
class IXQVIni {
public:
    virtual bool GetShowThumbnails() const = 0;
    virtual void SetShowThumbnails(bool value) = 0;
    virtual int32_t GetSort() const = 0;
    virtual void SetSort(int32_t value) = 0;
    virtual int32_t GetSortColumn() const = 0;
    virtual void SetSortColumn(int32_t value) = 0;
    virtual TXQVFileTypes* GetFileTypes() const = 0;

protected:
    ~IXQVIni() = default;
};

// The registry key of the product's settings (current user).
extern const char* const KVTIniKey;

class TXCustomQVIni : public XCore::TXIni, public IXQVIni {
    X_OBJECT(TXCustomQVIni, XCore::TXIni)
public:
    explicit TXCustomQVIni(host::Component* owner = nullptr) : XCore::TXIni(owner) {}
    ~TXCustomQVIni() override;
    static void DescribeProperties(host::PropertyList& list);

    bool GetShowThumbnails() const override { return showThumbnails_; }
    void SetShowThumbnails(bool value) override { showThumbnails_ = value; }
    int32_t GetSort() const override { return sort_; }
    void SetSort(int32_t value) override { sort_ = value; }
    int32_t GetSortColumn() const override { return sortColumn_; }
    void SetSortColumn(int32_t value) override { sortColumn_ = value; }
    TXQVFileTypes* GetFileTypes() const override { return fileTypes_; }

    // Thumbnails shown, no ordering, every file type chosen.
    void Reset() override;

protected:
    // Makes the file types before the defaults are taken.
    void AfterConstruction() override;

private:
    bool showThumbnails_ = true;
    int32_t sort_ = 0;
    int32_t sortColumn_ = 0;
    TXQVFileTypes* fileTypes_ = nullptr;
};

// The product's settings: the common file types chosen out of the box.
class TXKVTIni : public TXCustomQVIni {
    X_OBJECT(TXKVTIni, TXCustomQVIni)
public:
    explicit TXKVTIni(host::Component* owner = nullptr) : TXCustomQVIni(owner) {}
    void Reset() override;
};

} // namespace XQV
