/*
 * Creates the two sources and the FAT view, frees them at the end, and keeps the wanted extensions
 * in one normal form. The current source is only borrowed: it is never freed here.
 */
#include "recovery/work/qv_data.h"

#include "core/base/text_compare.h"
#include "core/text/text_fill.h"
#include "recovery/fat/fat_disk.h"
#include "recovery/sources/disk_io.h"

#include <algorithm>

namespace XQV {

X_DEFINE_CLASS(TXQVData)

void TXQVData::Initialize() {
    imageIO_ = host::Construct<TXFileDiskIO>();
    diskIO_ = host::Construct<TXDiskIO>();
    fatDisk_ = host::Construct<TXQVFATDisk>();
}

TXQVData::~TXQVData() {
    for (host::Object* o : std::initializer_list<host::Object*>{fatDisk_, imageIO_, diskIO_})
        if (o)
            o->Free();
}

void TXQVData::SetWantedTypes(const QStringList& types) {
    QStringList sorted;
    for (const QString& t : types) {
        // Lower-casing before the duplicate test makes .JPG and .jpg one entry.
        const QString lower = XCore::LowerCaseAscii(t);
        if (!sorted.contains(lower))
            sorted << lower;
    }
    std::sort(sorted.begin(), sorted.end());
    wantedTypes_ = sorted;
}

// With no wanted types set, no extension is wanted.
bool TXQVData::IsWanted(const QString& extension) const {
    return std::any_of(wantedTypes_.begin(), wantedTypes_.end(),
                       [&](const QString& t) { return XCore::SameTextAscii(t, extension); });
}

// The current source is dropped before the sources close. The wanted types, Claimed and FoundFiles
// are not touched here.
void TXQVData::Clear() {
    currentIO_ = nullptr;
    if (imageIO_)
        imageIO_->Close();
    if (diskIO_)
        diskIO_->Close();
    if (fatDisk_)
        fatDisk_->Clear();
}

} // namespace XQV
