/*
 * Keeps the recovery options and the chosen file types as described properties, with defaults set
 * by Reset.
 */
#include "recovery/engine/qv_ini.h"

#include "host/property_info.h"
#include "recovery/files/file_types.h"

namespace XQV {

const char* const KVTIniKey = "Software\\Velmora\\KVT7\\";

X_DEFINE_CLASS_PROPS(TXCustomQVIni)
X_DEFINE_CLASS(TXKVTIni)

void TXCustomQVIni::DescribeProperties(host::PropertyList& list) {
    list.Add("ShowThumbnails", &TXCustomQVIni::GetShowThumbnails, &TXCustomQVIni::SetShowThumbnails)
        .defaultValue = true;
    list.Add("Sort", &TXCustomQVIni::GetSort, &TXCustomQVIni::SetSort).defaultValue = 0;
    list.Add("SortColumn", &TXCustomQVIni::GetSortColumn, &TXCustomQVIni::SetSortColumn)
        .defaultValue = 0;
    // No setter is given: the object stays the same and its content is changed in place.
    list.Add("FileTypes", &TXCustomQVIni::GetFileTypes);
}

void TXCustomQVIni::AfterConstruction() {
    // Reset uses fileTypes_ without a null check, so the object must exist before the base class
    // can call it.
    fileTypes_ = host::Construct<TXQVFileTypes>();
    TXIni::AfterConstruction();
}

TXCustomQVIni::~TXCustomQVIni() {
    if (fileTypes_)
        fileTypes_->Free();
}

void TXCustomQVIni::Reset() {
    TXIni::Reset();
    showThumbnails_ = true;
    sort_ = 0;
    sortColumn_ = 0;
    fileTypes_->SelectAll();
}

void TXKVTIni::Reset() {
    TXCustomQVIni::Reset();
    // Runs after the inherited Reset, replacing its choice of every type.
    GetFileTypes()->SelectDefaults();
}

} // namespace XQV
