/*
 * Keeps the switches of the file types in one flat array and maps extensions to it. Indexes 0-2
 * are the group switches, followed by the pictures (3-48), the videos (49-65) and the audio types
 * (66-75). Lookup, default selection, listing and property registration walk the three tables in
 * this same order, so a position in the tables and an index in values_ must stay in step. A new
 * extension therefore changes the array size, its row in kGroups, ExtensionCount and, for pictures
 * or videos, the bounds in ClassifyFileExtension.
 */
#include "recovery/files/file_types.h"

#include "core/base/text_compare.h"
#include "host/property_info.h"

#include <algorithm>

namespace XQV {

X_DEFINE_CLASS_PROPS(TXQVFileTypes)

const std::array<const char*, 46> PictureExtensions = {
    ".jpg", ".arw", ".cr2", ".dng", ".nef", ".orf", ".pef", ".raf", ".raw", ".tif", ".3fr", ".ari",
    ".bay", ".bmp", ".cap", ".crw", ".dcr", ".dcs", ".drf", ".eip", ".erf", ".fff", ".gif", ".iiq",
    ".jp2", ".jps", ".k25", ".kdc", ".mef", ".mos", ".mpo", ".mrw", ".nrw", ".pcd", ".png", ".pns",
    ".psd", ".ptx", ".pxn", ".r3d", ".rw1", ".rw2", ".rwz", ".srf", ".sr2", ".x3f"};
// Order matters here: the first four entries are the ones selected by default, so a new extension
// that should start switched off belongs after them.
const std::array<const char*, 17> VideoExtensions = {".avi", ".mov", ".mp4", ".mpg", ".3g2", ".3gp",
                                                     ".cam", ".flv", ".m1v", ".m2t", ".m2v", ".m4v",
                                                     ".mpe", ".mts", ".rm",  ".qt",  ".wmv"};
const std::array<const char*, 10> AudioExtensions = {".mp3", ".wma", ".aif", ".amr", ".m4a",
                                                     ".m4b", ".mid", ".mp2", ".ra",  ".wav"};

namespace {

struct Group {
    const char* const* first;
    int count;
    int defaults; // the first Defaults extensions are wanted by default
};
// The rows stand in the order of the group switches, because a row's position is also the index of
// its switch in values_.
const Group kGroups[3] = {{PictureExtensions.data(), 46, 10},
                          {VideoExtensions.data(), 17, 4},
                          {AudioExtensions.data(), 10, 2}};

// The property index of an extension, -1 when it is not known.
int indexOfExtension(const QString& extension) {
    // Counting starts behind the group switches: ".jpg" gives 3, and ".avi" gives 3 + 46 = 49.
    int index = TXQVFileTypes::GroupCount;
    for (const Group& g : kGroups)
        for (int i = 0; i < g.count; ++i, ++index)
            if (XCore::SameTextAscii(extension, QLatin1String(g.first[i])))
                return index;
    return -1;
}

void sortUnique(QStringList& list) {
    std::sort(list.begin(), list.end(),
              [](const QString& a, const QString& b) { return XCore::CompareTextAscii(a, b) < 0; });
    // std::unique drops equal neighbours only, so it relies on the sort above having brought them
    // together.
    list.erase(
        std::unique(list.begin(), list.end(),
                    [](const QString& a, const QString& b) { return XCore::SameTextAscii(a, b); }),
        list.end());
}

} // namespace

int ClassifyFileExtension(const QString& extension) {
    const int index = indexOfExtension(extension);
    if (index < 0)
        return 0;
    // The bounds are 49 and 66: ".mov" at 50 is a video, ".mp3" at 66 is audio.
    return index < TXQVFileTypes::GroupCount + 46        ? 1
           : index < TXQVFileTypes::GroupCount + 46 + 17 ? 2
                                                         : 3;
}

// Looks at the extension's own switch and not at its group's: ".jpg" can be wanted here while
// Images is off. ListChosen requires both.
bool TXQVFileTypes::Wanted(const QString& extension) const {
    const int index = indexOfExtension(extension);
    return index >= 0 && values_[size_t(index)];
}

// An unknown extension is ignored, and the group switch is left as it was.
void TXQVFileTypes::SetWanted(const QString& extension, bool value) {
    const int index = indexOfExtension(extension);
    if (index >= 0)
        values_[size_t(index)] = value;
}

void TXQVFileTypes::SelectAll() {
    values_.fill(true);
}

// The group switches all go on, and within a group the leading entries decide: for video, indexes
// 49-52 (".avi" to ".mpg") become true and 53-65 false.
void TXQVFileTypes::SelectDefaults() {
    int index = GroupCount;
    for (int g = 0; g < 3; ++g) {
        values_[size_t(g)] = true;
        for (int i = 0; i < kGroups[g].count; ++i, ++index)
            values_[size_t(index)] = i < kGroups[g].defaults;
    }
}

void TXQVFileTypes::ListChosen(QStringList& list) const {
    list.clear();
    int index = GroupCount;
    // The index advances through a switched-off group too. Skipping such a group whole would leave
    // it at 3 when the videos begin, and ".avi" would read the switch of ".jpg".
    for (int g = 0; g < 3; ++g)
        for (int i = 0; i < kGroups[g].count; ++i, ++index)
            if (values_[size_t(g)] && values_[size_t(index)])
                list << QLatin1String(kGroups[g].first[i]);
    sortUnique(list);
}

void TXQVFileTypes::ListAll(QStringList& list) {
    list.clear();
    for (const Group& g : kGroups)
        for (int i = 0; i < g.count; ++i)
            list << QLatin1String(g.first[i]);
    sortUnique(list);
}

bool TXQVFileTypes::AssignFrom(host::Persistent* source) {
    auto* other = dynamic_cast<TXQVFileTypes*>(source);
    // A source of another class leaves the switches untouched and reports failure.
    if (!other)
        return false;
    values_ = other->values_;
    return true;
}

template <int... I>
void TXQVFileTypes::describe(host::PropertyList& p, std::integer_sequence<int, I...>) {
    static const char* const groups[GroupCount] = {"Images", "Video", "Audio"};
    // Turns an index into a property name: 3 becomes "_jpg"; 49 leaves a rest of 46, which passes
    // the pictures, becomes 0 and gives "_avi". Settings are stored under these names, so
    // reordering a table keeps them readable, while renaming an entry loses its stored value.
    auto name = [](int index) {
        if (index < GroupCount)
            return QByteArray(groups[index]);
        int rest = index - GroupCount;
        for (const Group& g : kGroups) {
            if (rest < g.count)
                return QByteArray(g.first[rest]).replace('.', '_');
            rest -= g.count;
        }
        return QByteArray();
    };
    (p.Add(name(I).constData(), &TXQVFileTypes::value<I>, &TXQVFileTypes::setValue<I>), ...);
}

void TXQVFileTypes::DescribeProperties(host::PropertyList& p) {
    // Expands to the indexes 0 to 75, so every switch gets its own getter and setter instance.
    describe(p, std::make_integer_sequence<int, Count>());
}

} // namespace XQV
