#pragma once
// The container file format: the record tags "XXFQ" (file header), "XXNQ" (link), "XXGQ"
// (group), "XXHQ" (header) and "XXEQ" (end), scanning, writing groups and headers with
// their items, reading items, and packing.
#include "core/container/r_stream.h"

#include <functional>

namespace XCore {

class TXQStream : public TXRStream {
    X_OBJECT(TXQStream, TXRStream)
public:
    void SetTagBase(uint16_t base) override;
    bool Scan(IXWorker* worker) override;
    bool WriteGroup(int32_t groupID, const QByteArray& name, host::Stream* source,
                    IXWorker* worker) override;
    bool BeginHeader(int32_t groupID, int32_t param, uint16_t count, IXWorker* worker) override;
    bool AddItem(int32_t id, const void* buffer, int32_t size, IXWorker* worker) override;
    bool AddStreamItem(int32_t id, host::Stream* source, int64_t start, int64_t count,
                       IXWorker* worker) override;
    bool EndHeader() override;
    bool ReadItem(TXRHeaderObject* header, int index, QByteArray& data, IXWorker* worker) override;
    bool ReadStreamItem(TXRHeaderObject* header, int index, host::Stream* dest,
                        IXWorker* worker) override;
    bool Pack(host::Stream* dest, IXWorker* worker, bool raise) override;

protected:
    TXQStream() = default;
    bool WriteFileHeader() override;
    bool ReadFileHeader() override;
    int32_t HighestChainGroupID() override;

private:
    enum class ChainEnd { EndRecord, StreamEnd, BadRecord };
    // Follows the links from the first one, calling Visit with the position of the record
    // after each link and the link's NextPos. Links must move forward, so a chain that
    // loops back ends as a bad record. Position receives where the walk stopped.
    ChainEnd WalkChain(const std::function<void(int64_t record, int64_t next)>& visit,
                       int64_t& position);
    void ReadGroupRecord(int64_t pos, IXWorker* worker);
    void ReadHeaderRecord(int64_t pos);
    void WriteEndRecord(int64_t pos);
    void WriteLink(int64_t pos, int64_t next);
    bool AddSection(int32_t id, const std::function<bool(uint8_t level, TXRResRec&)>& write);
    TXRGroupObject* GroupForHeader(int32_t groupID);
    void CopyRecord(host::Stream* dest, int64_t pos, int64_t size);
};

} // namespace XCore
