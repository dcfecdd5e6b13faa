#include "host/registry.h"

#include "host/exceptions.h"
#include "host/file_replacement.h"
#include "host/owned.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

// What identifies one version of a hive file: a save renames a new inode over it.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    bool operator==(const FileStamp& o) const {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
};

FileStamp StampOf(const struct stat& st) {
    return FileStamp{true, st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

struct HiveState {
    std::mutex mutex;
    QString folderOverride;
    bool loaded = false;
    bool dirty = false;      // changes not saved yet
    bool damaged = false;    // the file holds what the store could not read
    bool unreadable = false; // the file is there but could not be read whole
    int saveError = 0;       // errno of the last save when it failed
    FileStamp stamp;
    RegistryKeyNode root;
    std::optional<RegistrySave> lastSave;
};

// Numbers the saves of every hive.
std::atomic<quint64> saveCount{0};

HiveState& StateOf(RegistryHive hive) {
    // Never destroyed: sessions may close during the program's last teardown.
    static HiveState* states = new HiveState[2];
    return states[hive == RegistryHive::CurrentUser ? 0 : 1];
}

std::mutex hookMutex;
Registry::SaveHook saveHook;

QString DefaultFolder(RegistryHive hive) {
    if (hive == RegistryHive::LocalMachine)
        return QStringLiteral("/var/lib/corvello/registry");
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/corvello/registry");
}

QString FileNameIn(const QString& folder, RegistryHive hive) {
    return folder + (hive == RegistryHive::CurrentUser ? QStringLiteral("/current_user.reg")
                                                       : QStringLiteral("/local_machine.reg"));
}

QString FileNameOf(RegistryHive hive, const HiveState& state) {
    return FileNameIn(state.folderOverride.isEmpty() ? DefaultFolder(hive) : state.folderOverride,
                      hive);
}

// Reads the hive's file into the state's tree; called with the state's mutex held.
void LoadInto(HiveState& state, const QString& fileName) {
    state.root = RegistryKeyNode();
    state.damaged = state.unreadable = false;
    state.stamp = FileStamp();
    state.loaded = true;
    const QByteArray path = QFile::encodeName(fileName);
    // O_NONBLOCK: a FIFO put in the file's place must not keep the program waiting for a
    // writer; it is refused on the descriptor below.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        // A file that exists but cannot be read is never replaced unseen.
        state.damaged = state.unreadable = errno != ENOENT;
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kRegistryFileLimit) {
        state.damaged = state.unreadable = true;
        ::close(fd);
        return;
    }
    QByteArray text;
    text.resize(qsizetype(st.st_size));
    qsizetype done = 0;
    while (done < text.size()) {
        const ssize_t n = ::read(fd, text.data() + done, size_t(text.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    ::close(fd);
    text.truncate(done);
    const RegistryParseResult parsed = ParseRegistryFile(text, state.root);
    state.unreadable = done != qsizetype(st.st_size);
    state.damaged = !parsed.headerOk || parsed.badLines > 0 || state.unreadable;
    state.stamp = StampOf(st);
}

// Reads the file when it has not been read or changed since, unless changes wait to be saved.
void Refresh(RegistryHive hive, HiveState& state) {
    if (state.loaded && state.dirty)
        return;
    const QString fileName = FileNameOf(hive, state);
    struct stat st {};
    FileStamp now;
    if (::lstat(QFile::encodeName(fileName).constData(), &st) == 0)
        now = StampOf(st);
    if (!state.loaded || !(now == state.stamp))
        LoadInto(state, fileName);
}

// Keeps the current file under a new ".damaged" name (a second link to it, so the rename
// that follows leaves it there).
bool KeepDamagedFile(const QString& fileName) {
    const QByteArray from = QFile::encodeName(fileName);
    for (int n = 0; n < 100; ++n) {
        const QString name =
            fileName + QStringLiteral(".damaged") + (n ? QString::number(n) : QString());
        if (::link(from.constData(), QFile::encodeName(name).constData()) == 0)
            return true;
        if (errno == ENOENT)
            return true; // nothing to keep
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// Writes the tree over the hive's file; on failure the file stays as it was.
bool WriteState(RegistryHive hive, HiveState& state) {
    const QString fileName = FileNameOf(hive, state);
    const QString folder = QFileInfo(fileName).absolutePath();
    // A folder the store makes is the user's alone; one that is there keeps the rights it has.
    const bool made = !QFileInfo::exists(folder);
    if (!QDir().mkpath(folder))
        return false;
    if (made && hive == RegistryHive::CurrentUser)
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    if (state.damaged && !KeepDamagedFile(fileName))
        return false;
    const QByteArray text = FormatRegistryFile(state.root);
    Registry::SaveHook hook;
    {
        std::lock_guard guard(hookMutex);
        hook = saveHook;
    }
    errno = 0;
    try {
        Owned<FileStream> file(CreateReplacementFile(fileName));
        ::fchmod(file->Handle(), hive == RegistryHive::CurrentUser ? 0600 : 0644);
        const qint64 half = text.size() / 2;
        bool ok = file->Write(text.constData(), half) == half;
        ok = ok && (!hook || hook(file->FileName()));
        ok = ok && file->Write(text.constData() + half, text.size() - half) == text.size() - half;
        struct stat written {};
        ok = ok && ::fstat(file->Handle(), &written) == 0;
        if (!FinishReplacementFile(file.get(), fileName, ok))
            return false;
        state.lastSave =
            RegistrySave{++saveCount, quint64(written.st_dev), quint64(written.st_ino), text};
        return true;
    } catch (const Exception& e) {
        errno = e.SystemCode();
        return false;
    } catch (const std::exception&) {
        errno = 0;
        return false;
    }
}

bool SaveState(RegistryHive hive, HiveState& state) {
    if (!state.dirty)
        return true;
    if (!WriteState(hive, state)) {
        state.saveError = errno != 0 ? errno : EIO;
        return false;
    }
    state.saveError = 0;
    struct stat st {};
    if (::lstat(QFile::encodeName(FileNameOf(hive, state)).constData(), &st) == 0)
        state.stamp = StampOf(st);
    state.dirty = false;
    state.damaged = state.unreadable = false;
    return true;
}

RegistryKeyNode* Walk(RegistryKeyNode* node, const QStringList& names, bool create) {
    for (const QString& name : names) {
        RegistryKeyNode* next = create ? node->FindOrAdd(name) : node->Find(name);
        if (!next)
            return nullptr;
        node = next;
    }
    return node;
}

QStringList NamesOf(const QMap<QString, RegistryValue>& values) {
    QStringList names;
    for (const RegistryValue& v : values)
        names << v.name;
    return names;
}

bool IsNumber(RegistryValueType t) {
    return t == RegistryValueType::Float || t == RegistryValueType::Date ||
           t == RegistryValueType::Time || t == RegistryValueType::DateTime;
}

bool IsOrdinal(RegistryValueType t) {
    return t == RegistryValueType::Integer || t == RegistryValueType::Boolean;
}

} // namespace

Registry::Registry(RegistryHive hive) : hive_(hive) {}

Registry::~Registry() {
    Flush();
}

bool Registry::open(const QString& key, bool canCreate, bool readOnly) {
    CloseKey();
    const QStringList names = SplitRegistryPath(key);
    if (names.size() > kRegistryDepthLimit)
        return false;
    HiveState& state = StateOf(hive_);
    std::lock_guard guard(state.mutex);
    Refresh(hive_, state);
    RegistryKeyNode* node = Walk(&state.root, names, false);
    if (!node && canCreate) {
        node = Walk(&state.root, names, true);
        state.dirty = changed_ = true;
    }
    if (!node)
        return false;
    // Keep the names as the tree has them.
    path_.clear();
    RegistryKeyNode* step = &state.root;
    for (const QString& name : names) {
        step = step->Find(name);
        path_ << step->name;
    }
    open_ = true;
    readOnly_ = readOnly;
    return true;
}

bool Registry::OpenKey(const QString& key, bool canCreate) {
    return open(key, canCreate, false);
}

bool Registry::OpenKeyReadOnly(const QString& key) {
    return open(key, false, true);
}

void Registry::CloseKey() {
    open_ = false;
    path_.clear();
}

bool Registry::Flush() {
    if (!changed_)
        return true;
    HiveState& state = StateOf(hive_);
    std::lock_guard guard(state.mutex);
    changed_ = false;
    return SaveState(hive_, state);
}

QString Registry::CurrentPath() const {
    return path_.join(u'\\');
}

bool Registry::KeyExists(const QString& key) {
    HiveState& state = StateOf(hive_);
    std::lock_guard guard(state.mutex);
    Refresh(hive_, state);
    return Walk(&state.root, SplitRegistryPath(key), false) != nullptr;
}

bool Registry::DeleteKey(const QString& key) {
    const QStringList names = SplitRegistryPath(key);
    if (names.isEmpty())
        return false;
    HiveState& state = StateOf(hive_);
    std::lock_guard guard(state.mutex);
    Refresh(hive_, state);
    RegistryKeyNode* parent = Walk(&state.root, names.mid(0, names.size() - 1), false);
    if (!parent || !parent->subkeys.remove(RegistryNameKey(names.last())))
        return false;
    state.dirty = changed_ = true;
    return true;
}

#define WITH_OPEN_KEY(node)                                                                        \
    HiveState& state = StateOf(hive_);                                                             \
    std::lock_guard guard(state.mutex);                                                            \
    Refresh(hive_, state);                                                                         \
    RegistryKeyNode* node = open_ ? Walk(&state.root, path_, false) : nullptr

QStringList Registry::GetValueNames() {
    WITH_OPEN_KEY(node);
    return node ? NamesOf(node->values) : QStringList();
}

QStringList Registry::GetKeyNames() {
    WITH_OPEN_KEY(node);
    QStringList names;
    if (node)
        for (const auto& child : node->subkeys)
            names << child->name;
    return names;
}

bool Registry::HasSubKeys() {
    WITH_OPEN_KEY(node);
    return node && !node->subkeys.isEmpty();
}

bool Registry::ValueExists(const QString& name) {
    return read(name).has_value();
}

std::optional<RegistryValueType> Registry::GetDataType(const QString& name) {
    const std::optional<RegistryValue> v = read(name);
    return v ? std::optional(v->type) : std::nullopt;
}

bool Registry::DeleteValue(const QString& name) {
    WITH_OPEN_KEY(node);
    if (!node || readOnly_ || !node->values.remove(RegistryNameKey(name)))
        return false;
    state.dirty = changed_ = true;
    return true;
}

bool Registry::write(const QString& name, RegistryValue value) {
    WITH_OPEN_KEY(node);
    if (!node || readOnly_)
        return false;
    RegistryValue& slot = node->values[RegistryNameKey(name)];
    value.name = slot.name.isEmpty() ? name : slot.name;
    slot = std::move(value);
    state.dirty = changed_ = true;
    return true;
}

std::optional<RegistryValue> Registry::read(const QString& name) {
    WITH_OPEN_KEY(node);
    if (!node)
        return std::nullopt;
    auto it = node->values.constFind(RegistryNameKey(name));
    return it == node->values.constEnd() ? std::nullopt : std::optional(*it);
}

#undef WITH_OPEN_KEY

bool Registry::WriteString(const QString& name, const QString& value) {
    RegistryValue v;
    v.type = RegistryValueType::String;
    v.text = value;
    return write(name, std::move(v));
}

bool Registry::WriteInteger(const QString& name, qint32 value) {
    RegistryValue v;
    v.type = RegistryValueType::Integer;
    v.integer = value;
    return write(name, std::move(v));
}

bool Registry::WriteBool(const QString& name, bool value) {
    RegistryValue v;
    v.type = RegistryValueType::Boolean;
    v.integer = value ? 1 : 0;
    return write(name, std::move(v));
}

namespace {
RegistryValue NumberValue(RegistryValueType type, double value) {
    RegistryValue v;
    v.type = type;
    v.number = value;
    return v;
}
} // namespace

bool Registry::WriteFloat(const QString& name, double value) {
    return write(name, NumberValue(RegistryValueType::Float, value));
}

bool Registry::WriteDate(const QString& name, double value) {
    return write(name, NumberValue(RegistryValueType::Date, value));
}

bool Registry::WriteTime(const QString& name, double value) {
    return write(name, NumberValue(RegistryValueType::Time, value));
}

bool Registry::WriteDateTime(const QString& name, double value) {
    return write(name, NumberValue(RegistryValueType::DateTime, value));
}

bool Registry::WriteBinaryData(const QString& name, const QByteArray& value) {
    RegistryValue v;
    v.type = RegistryValueType::Binary;
    v.bytes = value;
    return write(name, std::move(v));
}

bool Registry::ReadString(const QString& name, QString& value) {
    const std::optional<RegistryValue> v = read(name);
    if (!v || v->type != RegistryValueType::String)
        return false;
    value = v->text;
    return true;
}

bool Registry::ReadInteger(const QString& name, qint32& value) {
    const std::optional<RegistryValue> v = read(name);
    if (!v || !IsOrdinal(v->type))
        return false;
    value = v->integer;
    return true;
}

bool Registry::ReadBool(const QString& name, bool& value) {
    qint32 n = 0;
    if (!ReadInteger(name, n))
        return false;
    value = n != 0;
    return true;
}

bool Registry::ReadFloat(const QString& name, double& value) {
    const std::optional<RegistryValue> v = read(name);
    if (!v || !IsNumber(v->type))
        return false;
    value = v->number;
    return true;
}

bool Registry::ReadBinaryData(const QString& name, QByteArray& value) {
    const std::optional<RegistryValue> v = read(name);
    if (!v || v->type != RegistryValueType::Binary)
        return false;
    value = v->bytes;
    return true;
}

std::optional<RegistryValue> Registry::ReadValue(const QString& name) {
    return read(name);
}

QString Registry::HiveFolder(RegistryHive hive) {
    HiveState& state = StateOf(hive);
    std::lock_guard guard(state.mutex);
    return state.folderOverride.isEmpty() ? DefaultFolder(hive) : state.folderOverride;
}

bool Registry::HiveReadable(RegistryHive hive) {
    HiveState& state = StateOf(hive);
    std::lock_guard guard(state.mutex);
    Refresh(hive, state);
    return !state.unreadable;
}

int Registry::SaveError(RegistryHive hive) {
    HiveState& state = StateOf(hive);
    std::lock_guard guard(state.mutex);
    return state.saveError;
}

QString Registry::HiveFileName(RegistryHive hive) {
    return FileNameIn(HiveFolder(hive), hive);
}

void Registry::SetHiveFolder(RegistryHive hive, const QString& folder) {
    HiveState& state = StateOf(hive);
    std::lock_guard guard(state.mutex);
    state.folderOverride = folder;
    state.loaded = state.dirty = state.damaged = state.unreadable = false;
    state.saveError = 0;
    state.root = RegistryKeyNode();
}

std::optional<RegistrySave> Registry::LastSave(RegistryHive hive) {
    HiveState& state = StateOf(hive);
    std::lock_guard guard(state.mutex);
    return state.lastSave;
}

void Registry::ResetHives() {
    for (RegistryHive hive : {RegistryHive::CurrentUser, RegistryHive::LocalMachine}) {
        HiveState& state = StateOf(hive);
        std::lock_guard guard(state.mutex);
        state.loaded = state.dirty = state.damaged = state.unreadable = false;
        state.root = RegistryKeyNode();
    }
}

void Registry::SetSaveHook(SaveHook hook) {
    std::lock_guard guard(hookMutex);
    saveHook = std::move(hook);
}

} // namespace host
