/*
 * Builds test data: a filled install script and repeatable pseudo-random bytes. Values are written
 * through each class's own property table, so a new published property of a handled kind is filled
 * without a change here. The script, its design and one application are filled first, then one
 * item per entry of ScriptItemClasses is added, and Prepare runs last, once the item list is
 * complete.
 */
#include "tests/setup/sample_script.h"

#include "setup/script/file_items.h"
#include "setup/script/script_filers.h"

#include "host/property_info.h"

namespace XInstallTests {

using namespace XInstall;

void FillProperties(host::Object* object, int seed) {
    for (const host::PropertyInfo& p : object->ClassType().Properties()) {
        if (!p.set)
            continue;
        QVariant value;
        switch (p.kind) {
        case host::PropertyKind::String:
            value = QStringLiteral("%1 %2 'quoted' \u00e9t\u00e9\r\nsecond line %3")
                        .arg(p.name)
                        .arg(seed)
                        .arg(QString(40, QLatin1Char('x')));
            break;
        case host::PropertyKind::Integer:
            // The remainder keeps the value between 1 and 200, so it is not zero and fits one
            // byte: seed 3 with a 4-letter name gives 1 + 25 = 26.
            value = qint64(1 + (seed * 7 + p.name.size()) % 200);
            break;
        case host::PropertyKind::Cardinal:
            // Above the largest signed 32-bit number, so reading it back as signed would show.
            value = qint64(0x80000000u + uint32_t(seed));
            break;
        case host::PropertyKind::Int64:
            value = qint64(1) << 40;
            break;
        case host::PropertyKind::Boolean:
            // Inverts the current value, so a second call on the same object would put it back.
            value = !p.get(*object).toBool();
            break;
        case host::PropertyKind::Enumeration:
            value = qint64(p.names.size() - 1);
            break;
        case host::PropertyKind::Set:
            value = quint64(0b10010); // two members, neither the first
            break;
        case host::PropertyKind::Float:
        case host::PropertyKind::DateTime:
            value = 1.25 + seed;
            break;
        default:
            continue;
        }
        p.set(*object, value);
    }
}

void MakeSampleScript(TXInstall* script, const QString& fileName, const QString& bannerName) {
    script->Clear();
    FillProperties(script, 1);
    script->LgIDs()->Lines = {QStringLiteral("9"), QStringLiteral("1031")};
    script->LgIDs()->SetDefaultLgID(1031);
    FillProperties(script->Design(), 2);
    script->Design()->TopImage()->SetFileName(bannerName);

    auto* app = static_cast<TXUIAppItem*>(script->AppItems()->Add());
    FillProperties(app, 3);
    app->CleanFolders()->Lines = {QStringLiteral("<install>cache/"), QStringLiteral("<ui>")};
    app->UIInfo()->AddNamed(QStringLiteral("Publisher"), QStringLiteral("Velmora"));
    app->TitleExtension()->SetText(1031, QStringLiteral("(Deutsch)"));

    int seed = 10;
    for (const host::MetaClass* cls : ScriptItemClasses()) {
        auto* item = dynamic_cast<TXUICustomItem*>(host::CompleteConstruction(cls->NewInstance()));
        FillProperties(item, seed++);
        if (auto* file = dynamic_cast<TXUIFileItem*>(item))
            file->Data()->SetFileName(fileName);
        script->Items().Add(item);
    }
    script->Prepare();
}

QByteArray NoiseBytes(int size, uint32_t seed) {
    QByteArray bytes(size, '\0');
    // Xorshift started at zero stays at zero; the low bit prevents that. It also makes seeds 34
    // and 35 give the same bytes.
    uint32_t x = seed | 1;
    for (int i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes[i] = char(x & 0xFF);
    }
    return bytes;
}

} // namespace XInstallTests
