#pragma once
// The wanted file types: three group switches and one switch per known extension, kept as
// published Boolean properties so that the settings store them by name ("Images", "_jpg").
#include "core/base/persistent.h"

#include <QStringList>
#include <array>

namespace XQV {

// The known extensions, with the dot, in table order.
extern const std::array<const char*, 46> PictureExtensions;
extern const std::array<const char*, 17> VideoExtensions;
extern const std::array<const char*, 10> AudioExtensions;

// 1 picture, 2 video, 3 audio, 0 unknown; the extension is compared with A-Z folded.
int ClassifyFileExtension(const QString& extension);

class TXQVFileTypes : public XCore::TXPersistent {
    X_OBJECT(TXQVFileTypes, XCore::TXPersistent)
public:
    static constexpr int GroupCount = 3;
    static constexpr int ExtensionCount = 46 + 17 + 10;
    static constexpr int Count = GroupCount + ExtensionCount;

    bool Images() const { return values_[0]; }
    bool Video() const { return values_[1]; }
    bool Audio() const { return values_[2]; }
    void SetImages(bool value) { values_[0] = value; }
    void SetVideo(bool value) { values_[1] = value; }
    void SetAudio(bool value) { values_[2] = value; }
    // The switch of one extension (".jpg"); False for an unknown one.
    bool Wanted(const QString& extension) const;
    void SetWanted(const QString& extension, bool value);

    void SelectAll();
    void SelectDefaults();
    void Clear() override { SelectAll(); }
    // The chosen extensions of the switched-on groups, sorted, each once.
    void ListChosen(QStringList& list) const;
    // All known extensions, sorted, each once.
    static void ListAll(QStringList& list);

    static void DescribeProperties(host::PropertyList& p);

protected:
    TXQVFileTypes() = default;
    bool AssignFrom(host::Persistent* source) override;

private:
    template <int I> bool value() const { return values_[I]; }
    template <int I> void setValue(bool v) { values_[I] = v; }
    template <int... I>
    static void describe(host::PropertyList& p, std::integer_sequence<int, I...>);
    std::array<bool, Count> values_{};
};

} // namespace XQV
