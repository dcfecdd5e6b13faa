/*
 * Holds the named styles and switches the running application between them. The first call of
 * StyleRegistry builds the list: the application's current style and palette are captured as the
 * system style, then the project's styles are added, so that call must come before the look is
 * changed elsewhere. TrySetStyle finds a name, hands the application a new style and then the
 * palette, and remembers the choice; a miss goes to the replaceable reporter.
 */
#include "appframe/styles/style_registry.h"

#include "appframe/styles/project_style.h"

#include <QApplication>
#include <QMessageBox>
#include <QStyle>
#include <QStyleFactory>

namespace XLoom {

namespace {

TXStyleErrorReporter& Reporter() {
    static TXStyleErrorReporter reporter = [](const QString& message) {
        QMessageBox::warning(nullptr, QApplication::applicationDisplayName(), message);
    };
    return reporter;
}

TXStyleRegistry* g_registry = nullptr;

void FreeRegistry() {
    delete g_registry;
    g_registry = nullptr;
}

// The platform's style and palette as the application started with them.
std::unique_ptr<TXStyleServices> MakeSystemServices() {
    const QString key = QApplication::style() ? QApplication::style()->name() : QString();
    const QPalette palette = QApplication::palette();
    TXFrameLook look;
    look.CaptionActive = palette.color(QPalette::Active, QPalette::Highlight);
    look.CaptionInactive = palette.color(QPalette::Inactive, QPalette::Mid);
    look.CaptionTextActive = palette.color(QPalette::Active, QPalette::HighlightedText);
    look.CaptionTextInactive = palette.color(QPalette::Inactive, QPalette::WindowText);
    look.BorderActive = palette.color(QPalette::Active, QPalette::Shadow);
    look.BorderInactive = palette.color(QPalette::Inactive, QPalette::Mid);
    look.ButtonHot = look.CaptionActive.lighter(120);
    look.ButtonPressed = look.CaptionActive.darker(120);
    look.CloseHot = QColor(0xC4, 0x2B, 0x1C);
    look.ClosePressed = QColor(0x9E, 0x22, 0x16);
    return std::make_unique<TXStyleServices>(
        SystemStyleName(), true,
        [key]() -> QStyle* {
            // An empty key, or one the factory cannot make, falls back to Fusion, which Qt has
            // built in.
            QStyle* style = key.isEmpty() ? nullptr : QStyleFactory::create(key);
            return style ? style : QStyleFactory::create(QStringLiteral("Fusion"));
        },
        palette, look);
}

} // namespace

QString SystemStyleName() {
    return QStringLiteral("Windows");
}

TXStyleErrorReporter SetStyleErrorReporter(TXStyleErrorReporter reporter) {
    return std::exchange(Reporter(), std::move(reporter));
}

TXStyleRegistry::TXStyleRegistry() {
    Register(MakeSystemServices());
    system_ = active_ = Find(SystemStyleName());
    for (auto& services : MakeProjectStyles())
        Register(std::move(services));
}

TXStyleRegistry::~TXStyleRegistry() {
    qDeleteAll(styles_);
}

void TXStyleRegistry::Register(std::unique_ptr<TXStyleServices> services) {
    for (qsizetype i = 0; i < styles_.size(); ++i)
        if (styles_[i]->Name() == services->Name()) {
            // Widgets may still point at the old style; it stays until the registry goes.
            styles_.append(services.release());
            // Find returns the first match, so the new style takes the old one's slot: [A, B] with
            // a new A becomes [new A, B, old A].
            std::swap(styles_[i], styles_.last());
            return;
        }
    styles_.append(services.release());
}

TXStyleServices* TXStyleRegistry::Find(const QString& name) const {
    for (TXStyleServices* s : styles_)
        if (s->Name() == name)
            return s;
    return nullptr;
}

bool TXStyleRegistry::TrySetStyle(const QString& name, bool showErrorDialog) {
    TXStyleServices* services = Find(name);
    if (!services) {
        if (showErrorDialog && Reporter())
            Reporter()(QStringLiteral("The style \"%1\" is not known.").arg(name));
        return false;
    }
    // Pointers are compared, not names: a style registered anew under the active name is still
    // applied.
    if (services != active_) {
        // The application owns and deletes the style it is given, so it gets a new instance rather
        // than the shared one of Style().
        QApplication::setStyle(services->NewStyle());
        QApplication::setPalette(services->Palette());
        active_ = services;
    }
    return true;
}

TXStyleRegistry& StyleRegistry() {
    if (!g_registry) {
        g_registry = new TXStyleRegistry;
        // Runs as the application object is destroyed; the cleared pointer lets a later call build
        // a new registry.
        qAddPostRoutine(&FreeRegistry);
    }
    return *g_registry;
}

} // namespace XLoom
