/*
 * Finds and messages other programs' utility windows, checks instance locks, starts programs, and
 * measures or describes widgets and fonts. The three delivery calls differ in their time-out and
 * in whether they wait for an answer; all go through Deliver, which gets its targets from
 * FindWindowsByClassAndTitle and hands them to the channel. RequestAppTerminate builds on the
 * timed send. Sending to a found window and waiting for a started program both run a nested event
 * loop, so timers and user input can re-enter the caller before the call returns.
 */
#include "setup/base/xwin_utils.h"

#include "setup/base/xparameters.h"

#include "appframe/window/form_lookup.h"
#include "core/windows/window_routines.h"
#include "host/channel.h"
#include "host/instance_lock.h"
#include "host/object.h"
#include "host/registered_messages.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>
#include <QProcess>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <array>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace XInstall {

namespace {

QStringList NonEmptyLines(const QString& text) {
    QStringList lines;
    for (QString line : text.split(u'\n')) {
        // Splitting "A\r\nB" at LF leaves "A\r", so the CR is cut here; a line holding nothing but
        // CR becomes empty and is dropped.
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

// Runs the event loop for Ms milliseconds.
void PauseWithEvents(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// True means that the channel took the message, not that the program agreed: the reply is read but
// not passed on.
bool Deliver(const QString& className, const QString& title, uint32_t msg, uint64_t wParam,
             int64_t lParam, int timeoutMs, bool send) {
    bool got = false;
    try {
        const host::ChannelMessage message{msg, wParam, lParam, QString()};
        for (const QString& window : FindWindowsByClassAndTitle(className, title)) {
            int32_t reply = 0;
            const bool ok = send ? host::ChannelSend(window, message, reply, timeoutMs)
                                 : host::ChannelPost(window, message, timeoutMs);
            // The delivery has already run when this is evaluated, so an earlier success never
            // keeps a later window from getting the message.
            got = got || ok;
            if (send)
                PauseWithEvents(100);
        }
    } catch (...) {
        // An exception counts as not delivered, so callers need no handler of their own.
        return false;
    }
    return got;
}

// The longest class name or caption a window reports.
constexpr int kWindowTextLimit = 255;

} // namespace

// The caption itself serves as the window's handle, so the list holds at most one entry. The class
// name must match exactly, case included, or be empty.
QStringList FindWindowsByClassAndTitle(const QString& className, const QString& title) {
    if (title.isEmpty() || (!className.isEmpty() && className != QLatin1String(kUtilWindowClass)))
        return {};
    const QString path = host::ChannelSocketPath(title);
    struct stat st {};
    // lstat does not follow links, so a symbolic link at the path is no match. A socket file shows
    // that a window was published, not that its program still answers; the delivery finds that
    // out.
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0 ||
        !S_ISSOCK(st.st_mode))
        return {};
    return {title};
}

bool SendToWindows(const QString& className, const QString& title, uint32_t msg, uint64_t wParam,
                   int64_t lParam) {
    // A send without a time-out would wait for a hung program for ever; a minute is plenty.
    return Deliver(className, title, msg, wParam, lParam, 60000, true);
}

bool SendToWindowsTimeout(const QString& className, const QString& title, uint32_t msg,
                          uint64_t wParam, int64_t lParam, int timeoutMs) {
    return Deliver(className, title, msg, wParam, lParam, timeoutMs, true);
}

bool PostToWindows(const QString& className, const QString& title, uint32_t msg, uint64_t wParam,
                   int64_t lParam) {
    return Deliver(className, title, msg, wParam, lParam, 5000, false);
}

bool RequestAppTerminate(const QString& titles) {
    const uint32_t msg = host::RegisterWindowMessage(QStringLiteral("KWMActivateApplication"));
    bool got = false;
    // The send stands before "|| got" so that each title is messaged even after one has succeeded;
    // the other order would stop at the first success.
    for (const QString& title : NonEmptyLines(titles))
        got = SendToWindowsTimeout(QLatin1String(kUtilWindowClass), title, msg, 2, 0, 5000) || got;
    return got;
}

bool MutexExists(const QString& names) {
    for (const QString& name : NonEmptyLines(names))
        if (host::InstanceLock::IsHeld(name))
            return true;
    return false;
}

// True means that the program was started, and with Wait that it has also ended. Its exit code is
// not reported, and a crash after the start still gives True.
bool RunProgram(const QString& file, const QString& params, const QString& folder, bool wait,
                bool /*waitIdle*/, bool /*minimized*/, int& errorCode) {
    errorCode = 0;
    const QFileInfo info(file);
    QString workFolder = folder;
    // A bare name such as "tool" has no folder to derive, so an empty Folder stays empty and the
    // program inherits the current one.
    if (workFolder.isEmpty() && file.contains(u'/'))
        workFolder = info.absolutePath();
    const QStringList arguments = SplitParameters(params);
    // A path is tested first because access gives the exact error number, such as EACCES or
    // ENOENT. A bare name is left to the search that QProcess makes in PATH.
    if (file.contains(u'/')) {
        const QByteArray name = QFile::encodeName(file);
        if (::access(name.constData(), X_OK) != 0) {
            errorCode = errno;
            return false;
        }
    }
    if (!wait) {
        if (QProcess::startDetached(file, arguments, workFolder))
            return true;
        // QProcess gives no system error number here, so a failed start is reported as ENOENT.
        errorCode = ENOENT;
        return false;
    }
    QProcess process;
    process.setProgram(file);
    process.setArguments(arguments);
    process.setWorkingDirectory(workFolder);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    QEventLoop loop;
    // Both connections are made before start so that no signal is missed. A program that fails to
    // start never emits finished, hence the second handler; after a crash finished still comes, so
    // other errors are ignored there.
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            loop.quit();
    });
    process.start();
    if (process.state() == QProcess::NotRunning && process.error() == QProcess::FailedToStart) {
        errorCode = ENOENT;
        return false;
    }
    // The loop is entered only while the program is starting or running. Once it has ended, no
    // further signal would come to quit the loop.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    // A start can also fail while the loop runs, so the error is checked again here.
    if (process.error() == QProcess::FailedToStart) {
        errorCode = ENOENT;
        return false;
    }
    return true;
}

void StartTimerCall(int intervalMs, std::function<void()> handler) {
    // The application object is the context: the handler runs on its thread, and is dropped if the
    // application is destroyed first.
    QTimer::singleShot(intervalMs, QCoreApplication::instance(), [handler = std::move(handler)] {
        try {
            handler();
        } catch (...) {
            // Nothing may leave the event loop.
        }
    });
}

QWidget* ParentFormOf(QWidget* control) {
    return XLoom::FindParentForm(control);
}

QPoint ControlPositionInParent(const QWidget* control) {
    return XCore::ControlOriginInParent(control);
}

QString WindowClassName(const QWidget* window) {
    if (!window)
        return {};
    const auto* object = dynamic_cast<const host::Object*>(window);
    const QString name = object ? object->ClassType().ClassName()
                                : QString::fromLatin1(window->metaObject()->className());
    return name.left(kWindowTextLimit);
}

QString WindowCaption(const QWidget* window) {
    if (!window)
        return {};
    const QVariant text = window->property("text");
    // The "text" property is used for child controls alone; a top-level window, or a child without
    // that property, gives its window title.
    const QString caption =
        !window->isWindow() && text.canConvert<QString>() ? text.toString() : window->windowTitle();
    return caption.left(kWindowTextLimit);
}

int MonitorIndexOf(const QWidget* window) {
    return XCore::MonitorIndexOfWindow(window, XCore::mdNull);
}

int TextWidthInFont(const QString& text, const QFont& font) {
    return QFontMetrics(font).horizontalAdvance(text);
}

int TextHeightInFont(const QString& text, const QFont& font) {
    // Empty text has an empty bounding rectangle, so "W" stands in to give a usable line height.
    return QFontMetrics(font).boundingRect(text.isEmpty() ? QStringLiteral("W") : text).height();
}

namespace {

// Slots count from 0 and the public indexes from 1, so fonts[2] is interface font 3.
std::array<TXInterfaceFont, 10> MakeInterfaceFonts() {
    const QFont message = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const QFont caption = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    const QPalette palette = QGuiApplication::palette();
    const QColor text = palette.color(QPalette::WindowText);
    // Takes the font by value, leaving the shared one unchanged. A font sized in pixels reports -1
    // points; such a size is not set, and the font keeps its own.
    const auto sized = [](QFont f, qreal points) {
        if (points > 0)
            f.setPointSizeF(points);
        return f;
    };
    const qreal size = message.pointSizeF();
    std::array<TXInterfaceFont, 10> fonts;
    fonts[0] = {message, text};
    fonts[1] = {sized(message, 10), text};
    // A message font of 10 points gives 9 here; at 1 point or less the size is not reduced.
    fonts[2] = {sized(message, size > 1 ? size - 1 : size), text};
    QFont bold = message;
    bold.setBold(true);
    fonts[3] = {bold, text};
    fonts[4] = {sized(bold, 10), text};
    fonts[5] = {sized(message, size > 0 ? size + 3 : size), palette.color(QPalette::Link)};
    fonts[6] = {message, QColor(0x00, 0x66, 0xCC)};
    QFont underlined = message;
    underlined.setUnderline(true);
    fonts[7] = {underlined, QColor(0x33, 0x99, 0xFF)};
    fonts[8] = {caption, text};
    fonts[9] = {caption, text};
    return fonts;
}

} // namespace

const TXInterfaceFont& InterfaceFont(int index) {
    // Built on the first call, so the application object must exist by then; later changes of the
    // system's fonts or palette are not picked up.
    static const std::array<TXInterfaceFont, 10> fonts = MakeInterfaceFonts();
    // Index 3 gives slot 2, while 0 and 11 both fall back to slot 0.
    return fonts[size_t(index >= 1 && index <= 10 ? index - 1 : 0)];
}

} // namespace XInstall
