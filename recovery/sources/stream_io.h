#pragma once
// A source the recovery engine reads: a component that opens by name and gives a
// buffered stream. Open, Reopen, Close and the saves never raise: a failure is False with
// the reason in the calling thread's error record.
#include "core/base/component.h"

namespace host {
class Stream;
}
namespace XCore {
class TXCustomBufStream;
}

namespace XQV {

class IXStreamIO {
public:
    virtual host::Stream* GetStream() = 0;
    virtual bool Open(const QString& name, uint8_t flags) = 0;
    virtual bool Reopen() = 0;
    virtual void Close() = 0;
    virtual bool SaveTo(host::Stream* destination) = 0;
    virtual bool SaveToFile(const QString& fileName) = 0;

protected:
    virtual ~IXStreamIO() = default;
};

class TXStreamIO : public XCore::TXComponent, public virtual IXStreamIO {
    X_OBJECT(TXStreamIO, XCore::TXComponent)
public:
    enum : uint8_t { FlagRead = 4, FlagWrite = 8 };

    ~TXStreamIO() override;

    const QString& Name() const { return name_; }
    uint8_t Flags() const { return flags_; }
    XCore::TXCustomBufStream* Stream() const { return stream_; }

    host::Stream* GetStream() override;
    bool Open(const QString& name, uint8_t flags) override;
    bool Reopen() override;
    void Close() override;
    // Copies the whole stream from its start into Destination.
    bool SaveTo(host::Stream* destination) override;
    // Creates FileName (never an existing file) and saves into it.
    bool SaveToFile(const QString& fileName) override;

protected:
    explicit TXStreamIO(host::Component* owner = nullptr) : XCore::TXComponent(owner) {}
    virtual void DoOpen() {}
    virtual bool DoReopen() { return true; }
    // Frees the stream.
    virtual void DoClose();
    void SetStream(XCore::TXCustomBufStream* stream) { stream_ = stream; }

private:
    QString name_;
    uint8_t flags_ = 0;
    XCore::TXCustomBufStream* stream_ = nullptr;
};

} // namespace XQV
