#pragma once
// The container filer: stores its target and the target's collections in a container
// file, one container group per filer group (container_filer_group.h lays out the
// headers). Objects are written as XML object text (or component text where a group asks
// for it) and read in either form.
//
// A filer group that fails to read or write records its code and makes the result False;
// the other groups are still read or written. The container's own codes (41, 42, 46, 47)
// are recorded first and kept; other read failures record 44, write failures 45. A
// missing end record (47) is accepted unless EndRecordRequired is set, and stays recorded.
#include "core/container/container_records.h"
#include "core/container/sections.h"
#include "core/filers/filer.h"

namespace XCore {

class TXRStream;
class TXRStreamFilerGroup;

class TXRStreamFiler : public TXFiler {
    X_OBJECT(TXRStreamFiler, TXFiler)
public:
    // The container class (a TXRStream descendant); nullptr means TXQStream.
    const host::MetaClass* ContainerClass = nullptr;
    // Header fields a container must carry to be read, and that new containers get. An
    // empty template accepts any container.
    TXRFileHeader Template;
    // Where the container starts inside the stream or file.
    int64_t Base = 0;
    bool EndRecordRequired = false;
    // Most plain bytes one item may decompress to (data read from outside can lower it).
    int64_t InflateLimit = kDefaultInflateLimit;

    // Opens the container at Base for reading (refused by CheckHeader: 41), then reads the
    // groups (80 % of the progress). The second read form has no meaning here and fails.
    bool ReadStream(host::Stream* stream, TXProgress* progress) override;
    bool ReadStream2(host::Stream* stream, TXProgress* progress) override;
    // A new container at Base with the template's header fields, then the groups.
    bool WriteStream(host::Stream* stream, TXProgress* progress) override;
    // SaveToFile writes a new container file, which replaces an existing file only once it
    // is complete, so saving twice and loading gives the second version. With a Base above
    // 0 the new file starts with the first Base bytes of the old one (zeros where it is
    // missing or shorter) and the container follows at Base.
    // Appends the groups to the existing container at Base (checked against the template),
    // or writes a new container there when the file ends at Base or is missing.
    bool AppendToFile(const QString& fileName, TXProgress* progress = nullptr,
                      uint8_t raise = 0) override;

    // Accepts the container's header: any header for an empty template; with a name in the
    // template every field must match, else the five integers.
    virtual bool CheckHeader(TXRStream* container);
    // Gives a non-empty template to a container before it writes its file header.
    virtual void InitHeader(TXRStream* container);
    // Every container filer group in list order (one progress step each).
    virtual bool ReadGroups(TXRStream& container, TXProgress* progress);
    virtual bool WriteGroups(TXRStream& container, TXProgress* progress);

protected:
    TXRStreamFiler() = default;
    void StartReplacement(host::Stream* replacement, const QString& fileName) override;
    // A new container of ContainerClass, its header check bound to CheckHeader.
    TXRStream* NewContainer();

private:
    using GroupStep = bool (TXRStreamFilerGroup::*)(TXRStream&, TXProgress*);
    bool eachGroup(TXRStream& container, TXProgress* progress, GroupStep step);
    void checkHeaderEvent(TXRStream* sender, bool& accept);
};

} // namespace XCore
