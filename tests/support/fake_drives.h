#pragma once
// A block-device tree as the kernel lays it out, in a temporary folder: devices with their
// partitions, linked from the class folder; device nodes (plain files, so that they open)
// and label links. The drive list reads it through Source().
#include "host/drive_list.h"

#include <QTemporaryDir>

namespace testing_support {

class FakeDrives {
public:
    // sda (fixed) with sda1 (cannot be opened) and sda2 (holds "/"), sdb (a card reader
    // without a card), sdc with sdc1 labelled "CARD", sr0 (an empty CD drive) and loop0 (an
    // unused loop device, which is no drive).
    FakeDrives();

    host::DriveListSource Source() const;
    // The node of a device, such as Dev("sdc1").
    QString Dev(const QString& name) const;

    void Disk(const QString& name, bool removable, qint64 sectors, int major, int minor);
    // Node: whether the partition has a device node that opens.
    void Partition(const QString& disk, const QString& name, qint64 sectors, int major, int minor,
                   bool node);
    void Label(const QString& label, const QString& name);

private:
    void node(const QString& name);
    QTemporaryDir dir_;
};

} // namespace testing_support
