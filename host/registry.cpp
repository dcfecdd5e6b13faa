#include "host/registry.h"

#include "host/registry_folder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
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

// One change of a session not saved yet: made again on the file as it is when saving. A change
// with a condition is judged again there, on the file read with the store locked; Held tells
// the session whether it held that last time.
struct RegistryChange {
    enum Kind {
        MakeKey,
        DeleteKey,
        DeleteEmptyKey,       // only when it holds no key and no value
        DeleteEmptyKeysAbove, // the keys above Path, from the innermost, up to one that holds any
        SetValue,
        SetValueWhereNone, // only when the key has no value of that name
        DeleteValue,
        DeleteValueIfSame, // only when the value is still Value (else it is someone else's now)
    } kind;
    QStringList path;
    RegistryValue value; // SetValue*: the value; DeleteValue: its name; DeleteValueIfSame: it
    std::shared_ptr<bool> held;
};

struct HiveState {
    std::mutex mutex;
    QString folderOverride;
    bool loaded = false;
    // The changes not saved yet, in their order.
    std::vector<RegistryChange> pending;
    // Why the file as last read is not believed whole; None when it is.
    RegistryProblem readProblem;
    // Why the last save failed; None when it was written, or nothing was saved.
    RegistryProblem saveProblem;
    FileStamp stamp;
    // The file as last read, with the pending changes made on it.
    RegistryKeyNode root;
    std::optional<RegistrySave> lastSave;
};

// Numbers the saves of every hive.
std::atomic<quint64> saveCount{0};

// How long a save waits for another process's save to end.
constexpr std::chrono::milliseconds kLockWait{10000};
std::atomic<std::chrono::milliseconds::rep> lockWait{kLockWait.count()};

std::chrono::milliseconds LockWait() {
    return std::chrono::milliseconds(lockWait.load());
}

HiveState& StateOf(RegistryHive hive) {
    // Never destroyed: sessions may close during the program's last teardown.
    static HiveState* states = new HiveState[2];
    return states[hive == RegistryHive::CurrentUser ? 0 : 1];
}

std::mutex hookMutex;
Registry::SaveHook saveHook;

QString ConfigHome() {
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : config;
}

RegistryLayout LayoutOf(RegistryHive hive, const HiveState& state) {
    RegistryLayout layout;
    if (hive == RegistryHive::LocalMachine) {
        // The machine's hive is root's, readable by all.
        layout.top = QStringLiteral("/var/lib/corvello");
        layout.folder = layout.top + QStringLiteral("/registry");
        layout.fileName = QStringLiteral("local_machine.reg");
        layout.owner = 0;
        layout.folderMode = 0755;
        layout.fileMode = 0644;
    } else {
        layout.top = ConfigHome();
        layout.folder = layout.top + QStringLiteral("/corvello/registry");
        layout.fileName = QStringLiteral("current_user.reg");
        layout.owner = ::geteuid();
    }
    if (!state.folderOverride.isEmpty())
        layout.top = layout.folder = state.folderOverride;
    return layout;
}

RegistryKeyNode* Walk(RegistryKeyNode* node, const QStringList& names, bool create);

bool HoldsAny(const RegistryKeyNode& node) {
    return !node.values.isEmpty() || !node.subkeys.isEmpty();
}

bool SameValue(const RegistryValue& a, const RegistryValue& b) {
    return a.type == b.type && a.text == b.text && a.integer == b.integer && a.number == b.number &&
           a.bytes == b.bytes;
}

// Deletes the key at Path; True when it was there.
bool RemoveKey(RegistryKeyNode& root, const QStringList& path) {
    RegistryKeyNode* parent = Walk(&root, path.mid(0, path.size() - 1), false);
    return parent && parent->subkeys.remove(RegistryNameKey(path.last())) > 0;
}

// Makes Change on Root; False when its condition did not hold there (nothing is changed then).
// Modified is set when the tree changed.
bool Apply(const RegistryChange& change, RegistryKeyNode& root, bool& modified) {
    switch (change.kind) {
    case RegistryChange::MakeKey: {
        const qint64 before = root.KeyCount();
        Walk(&root, change.path, true);
        modified = modified || root.KeyCount() != before;
        return true;
    }
    case RegistryChange::DeleteKey:
        modified = RemoveKey(root, change.path) || modified;
        return true;
    case RegistryChange::DeleteEmptyKey: {
        const RegistryKeyNode* node = Walk(&root, change.path, false);
        if (node && HoldsAny(*node))
            return false;
        modified = (node && RemoveKey(root, change.path)) || modified;
        return true;
    }
    case RegistryChange::DeleteEmptyKeysAbove:
        // Never the root; a key on the way that is not there is passed over.
        for (qsizetype size = change.path.size() - 1; size > 0; --size) {
            const QStringList above = change.path.mid(0, size);
            const RegistryKeyNode* node = Walk(&root, above, false);
            if (!node)
                continue;
            if (HoldsAny(*node))
                break;
            modified = RemoveKey(root, above) || modified;
        }
        return true;
    case RegistryChange::SetValue:
    case RegistryChange::SetValueWhereNone: {
        const RegistryKeyNode* there = Walk(&root, change.path, false);
        if (change.kind == RegistryChange::SetValueWhereNone && there &&
            there->values.contains(RegistryNameKey(change.value.name)))
            return false;
        RegistryKeyNode* node = Walk(&root, change.path, true);
        RegistryValue& slot = node->values[RegistryNameKey(change.value.name)];
        RegistryValue value = change.value;
        // A value keeps the case of the name it was first written with.
        if (!slot.name.isEmpty())
            value.name = slot.name;
        slot = std::move(value);
        modified = true;
        return true;
    }
    case RegistryChange::DeleteValue:
    case RegistryChange::DeleteValueIfSame: {
        RegistryKeyNode* node = Walk(&root, change.path, false);
        const QString name = RegistryNameKey(change.value.name);
        if (!node || !node->values.contains(name))
            return true;
        if (change.kind == RegistryChange::DeleteValueIfSame &&
            !SameValue(node->values.value(name), change.value))
            return false;
        node->values.remove(name);
        modified = true;
        return true;
    }
    }
    return true;
}

// Makes each of Pending on Root, telling each conditional change whether it held; Modified is
// set when the tree changed.
void ApplyAll(const std::vector<RegistryChange>& pending, RegistryKeyNode& root, bool& modified) {
    for (const RegistryChange& change : pending) {
        const bool held = Apply(change, root, modified);
        if (change.held)
            *change.held = held;
    }
}

// Whether Pending only takes away: saving it never needs the store's folders made.
bool OnlyDeletes(const std::vector<RegistryChange>& pending) {
    return std::all_of(pending.begin(), pending.end(), [](const RegistryChange& change) {
        return change.kind != RegistryChange::MakeKey && change.kind != RegistryChange::SetValue &&
               change.kind != RegistryChange::SetValueWhereNone;
    });
}

// The tree of Read's text with Pending made on it; Problem gets Damaged when the text holds
// lines that cannot be read.
// Modified is set when the changes changed the tree read.
RegistryKeyNode TreeOf(const RegistryFileRead& read, const std::vector<RegistryChange>& pending,
                       const QString& file, RegistryProblem& problem, bool& modified) {
    RegistryKeyNode root;
    problem = read.problem;
    if (read.exists && !problem) {
        const RegistryParseResult parsed = ParseRegistryFile(read.text, root);
        if (!parsed.headerOk || parsed.badLines > 0)
            problem = RegistryProblem{RegistryProblem::Damaged, file, 0};
    }
    ApplyAll(pending, root, modified);
    return root;
}

// Reads the hive's file into the state's tree (with the pending changes made on it) when it
// has not been read, or has changed since; called with the state's mutex held.
void Refresh(RegistryHive hive, HiveState& state) {
    const RegistryLayout layout = LayoutOf(hive, state);
    struct stat st {};
    FileStamp now;
    if (::lstat(QFile::encodeName(layout.FilePath()).constData(), &st) == 0)
        now = StampOf(st);
    if (state.loaded && now == state.stamp)
        return;
    const RegistryFolder folder(layout, false);
    RegistryFileRead read = folder.Read();
    if (folder.Problem())
        read.problem = folder.Problem();
    bool modified = false;
    state.root = TreeOf(read, state.pending, layout.FilePath(), state.readProblem, modified);
    state.stamp = now;
    state.loaded = true;
}

// The pending changes are saved: the state takes the tree saved, read from a file of Stamp.
void Saved(HiveState& state, RegistryKeyNode root, const FileStamp& stamp) {
    state.root = std::move(root);
    state.pending.clear();
    state.stamp = stamp;
    state.readProblem = {};
}

// Saves the pending changes: with the store locked, the file as it is now is read, the
// changes are made on it (their conditions judged on it) and the result is renamed over it.
// Changes that only take away never make the store's folders: where there is no store, or
// they change nothing, nothing is written.
RegistryProblem WriteState(RegistryHive hive, HiveState& state, RegistrySaveMode mode) {
    const RegistryLayout layout = LayoutOf(hive, state);
    const bool onlyDeletes = OnlyDeletes(state.pending);
    RegistryFolder folder(layout, !onlyDeletes);
    if (folder.Problem())
        return folder.Problem();
    RegistryProblem problem;
    bool modified = false;
    // Changes that only take away, where there is no file: nothing to take away.
    const auto nothingThere = [&] {
        Saved(state, TreeOf({}, state.pending, layout.FilePath(), problem, modified), {});
        return RegistryProblem{};
    };
    if (folder.IsOpen()) {
        // A file that cannot be used is refused before anything is made beside it; one that is
        // not there is neither locked nor made for changes that only take away.
        const RegistryFileRead before = folder.Read();
        if (before.problem)
            return before.problem;
        if (onlyDeletes && !before.exists)
            return nothingThere();
    }
    if (!folder.Lock(LockWait())) {
        // Without a problem, the store went while this waited.
        if (folder.Problem() || !onlyDeletes)
            return folder.Problem();
        return nothingThere();
    }
    folder.RemoveLeftTemporaries();
    const RegistryFileRead read = folder.Read();
    RegistryKeyNode root = TreeOf(read, state.pending, layout.FilePath(), problem, modified);
    if (!modified && !problem) {
        Saved(state, std::move(root), read.exists ? StampOf(read.status) : FileStamp{});
        return {};
    }
    // What cannot be read is never replaced unseen: a file with lines the store cannot read
    // is kept aside first (or, when asked, not replaced at all); anything else that cannot be
    // read stays, and nothing is saved.
    if (problem.kind == RegistryProblem::Damaged && mode == RegistrySaveMode::KeepDamagedAside) {
        if (!folder.KeepDamaged())
            return RegistryProblem{RegistryProblem::NotWritten, layout.FilePath(), errno};
    } else if (problem) {
        return problem;
    }
    const QByteArray text = FormatRegistryFile(root);
    Registry::SaveHook hook;
    {
        std::lock_guard guard(hookMutex);
        hook = saveHook;
    }
    struct stat written {};
    problem = folder.Replace(text, hook, written);
    if (problem)
        return problem;
    Saved(state, std::move(root), StampOf(written));
    state.lastSave =
        RegistrySave{++saveCount, quint64(written.st_dev), quint64(written.st_ino), text};
    return {};
}

bool SaveState(RegistryHive hive, HiveState& state, RegistrySaveMode mode) {
    if (state.pending.empty())
        return true;
    state.saveProblem = WriteState(hive, state, mode);
    return !state.saveProblem;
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

// Makes Change on the state's tree and keeps it for the next save; False when its condition
// does not hold on the tree now.
bool Change(HiveState& state, RegistryChange change) {
    bool modified = false;
    const bool held = Apply(change, state.root, modified);
    if (change.held)
        *change.held = held;
    state.pending.push_back(std::move(change));
    return held;
}

// Change with a condition, whose outcome Conditions keeps for the session.
bool Conditional(HiveState& state, RegistryChange change,
                 std::vector<std::shared_ptr<bool>>& conditions) {
    change.held = std::make_shared<bool>(true);
    conditions.push_back(change.held);
    return Change(state, std::move(change));
}

// The state of Hive with its file read again when it changed; ReadWhole tells whether that
// file was read whole and believed. Called with the state's mutex held.
HiveState& Refreshed(RegistryHive hive, bool& readWhole) {
    HiveState& state = StateOf(hive);
    Refresh(hive, state);
    readWhole = !state.readProblem;
    return state;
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
    std::lock_guard guard(StateOf(hive_).mutex);
    HiveState& state = Refreshed(hive_, readWhole_);
    RegistryKeyNode* node = Walk(&state.root, names, false);
    if (!node && canCreate) {
        Change(state, RegistryChange{RegistryChange::MakeKey, names, {}, {}});
        changed_ = true;
        node = Walk(&state.root, names, false);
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

bool Registry::Flush(RegistrySaveMode mode) {
    if (!changed_)
        return true;
    HiveState& state = StateOf(hive_);
    std::lock_guard guard(state.mutex);
    changed_ = false;
    return SaveState(hive_, state, mode);
}

QString Registry::CurrentPath() const {
    return path_.join(u'\\');
}

bool Registry::KeyExists(const QString& key) {
    std::lock_guard guard(StateOf(hive_).mutex);
    HiveState& state = Refreshed(hive_, readWhole_);
    return Walk(&state.root, SplitRegistryPath(key), false) != nullptr;
}

bool Registry::DeleteKey(const QString& key) {
    const QStringList names = SplitRegistryPath(key);
    if (names.isEmpty())
        return false;
    std::lock_guard guard(StateOf(hive_).mutex);
    HiveState& state = Refreshed(hive_, readWhole_);
    if (!Walk(&state.root, names, false))
        return false;
    Change(state, RegistryChange{RegistryChange::DeleteKey, names, {}, {}});
    changed_ = true;
    return true;
}

#define WITH_OPEN_KEY(node)                                                                        \
    std::lock_guard guard(StateOf(hive_).mutex);                                                   \
    HiveState& state = Refreshed(hive_, readWhole_);                                               \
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
    if (!node || readOnly_ || !node->values.contains(RegistryNameKey(name)))
        return false;
    RegistryValue named;
    named.name = name;
    Change(state, RegistryChange{RegistryChange::DeleteValue, path_, named, {}});
    changed_ = true;
    return true;
}

bool Registry::write(const QString& name, RegistryValue value) {
    return WriteValue(name, std::move(value), false);
}

bool Registry::WriteValue(const QString& name, RegistryValue value, bool onlyWhereNone) {
    WITH_OPEN_KEY(node);
    if (!node || readOnly_)
        return false;
    value.name = name;
    changed_ = true;
    if (!onlyWhereNone)
        return Change(state, RegistryChange{RegistryChange::SetValue, path_, std::move(value), {}});
    return Conditional(
        state, RegistryChange{RegistryChange::SetValueWhereNone, path_, std::move(value), {}},
        conditions_);
}

bool Registry::DeleteValueIfSame(const RegistryValue& value) {
    WITH_OPEN_KEY(node);
    if (!node || readOnly_)
        return false;
    changed_ = true;
    return Conditional(state, RegistryChange{RegistryChange::DeleteValueIfSame, path_, value, {}},
                       conditions_);
}

bool Registry::DeleteKeyIfEmpty(const QString& key) {
    const QStringList names = SplitRegistryPath(key);
    if (names.isEmpty())
        return false;
    std::lock_guard guard(StateOf(hive_).mutex);
    HiveState& state = Refreshed(hive_, readWhole_);
    changed_ = true;
    return Conditional(state, RegistryChange{RegistryChange::DeleteEmptyKey, names, {}, {}},
                       conditions_);
}

void Registry::DeleteEmptyKeysAbove(const QString& key) {
    const QStringList names = SplitRegistryPath(key);
    std::lock_guard guard(StateOf(hive_).mutex);
    HiveState& state = Refreshed(hive_, readWhole_);
    Change(state, RegistryChange{RegistryChange::DeleteEmptyKeysAbove, names, {}, {}});
    changed_ = true;
}

bool Registry::ConditionsHeld() const {
    return std::all_of(conditions_.begin(), conditions_.end(),
                       [](const std::shared_ptr<bool>& held) { return *held; });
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
    return LayoutOf(hive, state).folder;
}

QString Registry::HiveFileName(RegistryHive hive) {
    HiveState& state = StateOf(hive);
    std::lock_guard guard(state.mutex);
    return LayoutOf(hive, state).FilePath();
}

RegistryProblem Registry::ReadProblem(RegistryHive hive) {
    HiveState& state = StateOf(hive);
    std::lock_guard guard(state.mutex);
    Refresh(hive, state);
    return state.readProblem;
}

bool Registry::HiveReadable(RegistryHive hive) {
    const RegistryProblem problem = ReadProblem(hive);
    return !problem || problem.kind == RegistryProblem::Damaged;
}

RegistryProblem Registry::SaveProblem(RegistryHive hive) {
    HiveState& state = StateOf(hive);
    std::lock_guard guard(state.mutex);
    return state.saveProblem;
}

namespace {
void Forget(HiveState& state) {
    state.loaded = false;
    state.pending.clear();
    state.readProblem = {};
    state.root = RegistryKeyNode();
}
} // namespace

void Registry::SetHiveFolder(RegistryHive hive, const QString& folder) {
    HiveState& state = StateOf(hive);
    std::lock_guard guard(state.mutex);
    state.folderOverride = folder;
    state.saveProblem = {};
    Forget(state);
}

std::optional<RegistrySave> Registry::LastSave(RegistryHive hive) {
    HiveState& state = StateOf(hive);
    std::lock_guard guard(state.mutex);
    return state.lastSave;
}

bool Registry::RemoveHiveFileIf(RegistryHive hive,
                                const std::function<bool(const RegistryFileRead&)>& removable) {
    HiveState& state = StateOf(hive);
    std::lock_guard guard(state.mutex);
    // Changes of this process that wait to be saved are not the file's to lose.
    if (!state.pending.empty())
        return false;
    RegistryFolder folder(LayoutOf(hive, state), false);
    if (folder.Problem())
        return false;
    // Without the store's folder, or once it went while this waited, there is no file.
    if (!folder.IsOpen() || !folder.Lock(LockWait())) {
        if (folder.IsOpen() || folder.Problem())
            return false;
        Forget(state);
        return true;
    }
    const RegistryFileRead read = folder.Read();
    if (read.problem || (read.exists && !removable(read)) || !folder.RemoveFile())
        return false;
    Forget(state);
    return true;
}

QString Registry::LockFileName(RegistryHive hive) {
    HiveState& state = StateOf(hive);
    std::lock_guard guard(state.mutex);
    const RegistryLayout layout = LayoutOf(hive, state);
    return layout.folder + u'/' + RegistryFolder::LockFileName(layout);
}

void Registry::RemoveLockFile(RegistryHive hive) {
    HiveState& state = StateOf(hive);
    std::lock_guard guard(state.mutex);
    RegistryFolder folder(LayoutOf(hive, state), false);
    if (folder.IsOpen() && folder.Lock(LockWait()))
        folder.RemoveLockFile();
}

void Registry::RemoveEmptyHiveFolders(RegistryHive hive) {
    HiveState& state = StateOf(hive);
    std::lock_guard guard(state.mutex);
    RemoveEmptyStoreFolders(LayoutOf(hive, state));
}

void Registry::ResetHives() {
    for (RegistryHive hive : {RegistryHive::CurrentUser, RegistryHive::LocalMachine}) {
        HiveState& state = StateOf(hive);
        std::lock_guard guard(state.mutex);
        Forget(state);
    }
}

void Registry::SetLockWait(std::chrono::milliseconds wait) {
    lockWait = (wait.count() > 0 ? wait : kLockWait).count();
}

void Registry::SetSaveHook(SaveHook hook) {
    std::lock_guard guard(hookMutex);
    saveHook = std::move(hook);
}

} // namespace host
