#pragma once
// The in-memory forms of a container's group and header records, and the list of the
// groups of an open container.
#include "core/base/object.h"
#include "core/base/object_list.h"
#include "core/container/container_records.h"
#include "host/stream.h"

#include <vector>

namespace XCore {

class IXWorker;
class TXRStream;

class TXRHeaderObject : public TXObject {
    X_OBJECT(TXRHeaderObject, TXObject)
public:
    int64_t Pos = 0; // relative position of the record
    bool Valid = false;
    TXRHeaderBody Body;
    std::vector<TXRResRec> Entries;

    // Relative position of the first payload.
    int64_t PayloadStart() const { return Pos + kHeaderRecordSize + kEntrySize * Body.Count; }
    // Relative position of entry Index's payload; -1 when a stored size before it is
    // negative or the sum overflows.
    int64_t PayloadPos(int index) const;
    // The record, table and payloads; -1 when a stored size is negative or the sum overflows.
    int64_t TotalSize() const;

    // Reads the table after the record and checks it against the body's table CRC.
    virtual bool ReadEntries(TXRStream& container) = 0;
    // Writes the record and the table at Pos.
    virtual bool WriteEntries(TXRStream& container) = 0;

protected:
    TXRHeaderObject() = default;
};

class TXRGroupObject : public TXObject {
    X_OBJECT(TXRGroupObject, TXObject)
public:
    int64_t Pos = 0; // 0: known only from its headers
    bool Valid = false;
    TXRGroupBody Body;
    host::MemoryStream Data; // plain
    TXObjectList<TXRHeaderObject> Headers;

    // Reads the stored data after the record, decompresses it and checks its CRC.
    virtual bool ReadData(TXRStream& container, IXWorker* worker) = 0;
    // Compresses Data, then writes the record and the compressed bytes at Pos.
    virtual bool WriteData(TXRStream& container, IXWorker* worker) = 0;
    virtual int64_t RecordSize() const = 0;

protected:
    TXRGroupObject() = default;
};

class TXQHeaderObject : public TXRHeaderObject {
    X_OBJECT(TXQHeaderObject, TXRHeaderObject)
public:
    bool ReadEntries(TXRStream& container) override;
    bool WriteEntries(TXRStream& container) override;

protected:
    TXQHeaderObject() = default;
};

class TXQGroupObject : public TXRGroupObject {
    X_OBJECT(TXQGroupObject, TXRGroupObject)
public:
    bool ReadData(TXRStream& container, IXWorker* worker) override;
    bool WriteData(TXRStream& container, IXWorker* worker) override;
    int64_t RecordSize() const override { return kGroupRecordSize; }

protected:
    TXQGroupObject() = default;
};

class TXRGroupList : public TXObjectList<TXRGroupObject> {
public:
    TXRGroupList() : TXObjectList<TXRGroupObject>(true) {}

    TXRGroupObject* FindByID(int32_t groupID) const;
    // ANSI, case-sensitive. The group found last is tried first; the one found becomes
    // the current group.
    TXRGroupObject* FindByName(const QByteArray& name);
    // 1 + the highest GroupID, and never below Floor (1 for an empty list).
    int32_t NextGroupID(int32_t floor = 1) const;
    TXRGroupObject* Current() const { return current_; }
    void SetCurrent(TXRGroupObject* group) { current_ = group; }
    void Clear() {
        current_ = nullptr;
        TXObjectList<TXRGroupObject>::Clear();
    }

private:
    TXRGroupObject* current_ = nullptr;
};

} // namespace XCore
