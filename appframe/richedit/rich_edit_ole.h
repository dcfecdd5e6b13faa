#pragma once
// The rich edit's embedded-object interfaces. There is no object linking and embedding on
// this system, and a document's objects are never instantiated: they stay inert placeholders.
// The callback answers as a container that takes no objects (nothing can be inserted, no
// storage is made, no in-place activation), the object operations find no object, and the
// host names are kept for the day an object could use them.
#include <QString>
#include <cstdint>

class QMenu;

namespace XLoom {

class TXCustomRichEdit;

using TXHResult = int32_t;
constexpr TXHResult kResultOk = 0;
constexpr TXHResult kResultFalse = 1;
constexpr TXHResult kResultNotImplemented = TXHResult(0x80004001);

class TXRichEditOleCallback {
public:
    explicit TXRichEditOleCallback(TXCustomRichEdit* richEdit) : richEdit_(richEdit) {}

    // No storage for an object: nothing can be embedded.
    TXHResult GetNewStorage() const { return kResultNotImplemented; }
    TXHResult GetInPlaceContext() const { return kResultNotImplemented; }
    TXHResult ShowContainerUI(bool /*show*/) const { return kResultNotImplemented; }
    // Refused: an object would have to be instantiated to be inserted.
    TXHResult QueryInsertObject() const { return kResultFalse; }
    TXHResult DeleteObject() const { return kResultOk; }
    // Data is accepted as text and rich text only (the control's paste reads no objects).
    TXHResult QueryAcceptData() const { return kResultOk; }
    TXHResult ContextSensitiveHelp() const { return kResultOk; }
    TXHResult GetClipboardData() const { return kResultNotImplemented; }
    TXHResult GetDragDropEffect() const { return kResultNotImplemented; }
    TXHResult GetContextMenu() const { return kResultNotImplemented; }

    // Closes the embedded objects: there are none that run.
    void CloseObjects() {}
    // The container names an object would be given: the application title (the program's
    // file name when the title is blank) and the control's Title (else the application
    // title).
    void SetHostNames();
    const QString& ContainerAppName() const { return appName_; }
    const QString& ContainerObjectName() const { return objectName_; }
    // The control's own menu: no object is ever selected, so there are no verbs.
    QMenu* GetPopupMenu() const;
    // No object to show properties of.
    bool ObjectPropertiesDialog() const { return false; }

private:
    TXCustomRichEdit* richEdit_;
    QString appName_;
    QString objectName_;
};

// Where an object's properties say it lives: "Title - Application" when Title is not blank,
// else the application title.
QString ObjectLocation(const QString& title, const QString& appTitle);
// The application title, or the program's file name when the title is blank.
QString ApplicationTitle();

} // namespace XLoom
