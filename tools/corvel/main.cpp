// corvel: the recovery wizard. Finds deleted or lost photos, videos and sound files on a disk,
// a memory card or a disk image and restores the ones the user picks into a folder.
#include "core/files/kw_system.h"
#include "wizard/program/program_startup.h"

#include <QApplication>
#include <memory>

QByteArray BuiltInLanguage();

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    XQV::TUniQ::TXSetup setup;
    setup.Language = std::make_shared<const QByteArray>(BuiltInLanguage());
    setup.OpenDocument = [](const QString& address) {
        XCore::TXKWSystem* system = XCore::KWSystem();
        return system && system->OpenDocument(address);
    };
    return XQV::RunProgram(std::move(setup));
}
