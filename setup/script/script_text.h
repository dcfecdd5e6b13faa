#pragma once
// A script or uninstall log as plain text, the form the payload builder reads and its dump
// writes: the TXCustomUI's own object in the component text form ("object TXInstall" ...
// "end" at the start of a line), then one such object per item, in list order. Blank lines
// may separate the objects.
#include "setup/script/script.h"

#include <QByteArray>
#include <QString>

namespace XInstall {

// The text of UI and its items. File bodies and the banner picture stay out of it unless
// WithBodies is set (the names of their files stay in).
QByteArray WriteScriptText(TXCustomUI* ui, bool withBodies = false);
// Reads Text into UI, which is cleared first. False, with the reason in Error, when the text
// does not follow the form, its first object is not of UI's class, or an object names no
// registered item class; UI is then left empty.
bool ReadScriptText(const QByteArray& text, TXCustomUI* ui, QString* error = nullptr);

} // namespace XInstall
