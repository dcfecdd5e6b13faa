// Draws the pictures of the wizard: its skin's three image boxes, the share buttons, and the
// "Finish" picture of the language files; writes the first two as a C++ source of byte
// arrays that the build compiles into the wizard, and the last as a PNG file:
//   draw_wizard_pictures <output.cpp> <Finish.png> [<folder for every picture>]
#include "appframe/images/icon_writer.h"
#include "recovery/files/file_types.h"
#include "resources/skin/art_kit.h"
#include "resources/skin/page_art.h"
#include "resources/skin/type_art.h"

#include <QDir>
#include <cstdio>

namespace {

using art::TypeGroup;

struct Picture {
    QString Box, Name, DataClass;
    QByteArray Data;
};

const QString kPng = QStringLiteral("TPngImage");

QList<Picture> DrawAll() {
    QList<Picture> all;
    const auto add = [&all](const char* box, const QString& name, const QString& dataClass,
                            const QByteArray& data) {
        all.append({QLatin1String(box), name, dataClass, data});
    };
    const auto png = [&add](const char* box, const char* name, const QImage& picture) {
        add(box, QLatin1String(name), kPng, art::Png(picture));
    };
    png("ImagesBox", "start", art::StartPicture());
    add("ImagesBox", QStringLiteral("tile"), QStringLiteral("TBitmap"),
        art::Bmp(art::HeaderTile()));
    add("ImagesBox", QStringLiteral("top"), QStringLiteral("TBitmap"), art::Bmp(art::HeaderTop()));
    png("ImagesBox", "smiley", art::SmileyPicture());
    png("ImagesBox", "arrow", art::ArrowPicture());
    png("ImagesBox", "image", art::LargeGenericPicture(TypeGroup::Picture));
    png("ImagesBox", "video", art::LargeGenericPicture(TypeGroup::Video));
    png("ImagesBox", "audio", art::LargeGenericPicture(TypeGroup::Audio));
    png("ImagesBox", "simage", art::SmallGenericPicture(TypeGroup::Picture));
    png("ImagesBox", "svideo", art::SmallGenericPicture(TypeGroup::Video));
    png("ImagesBox", "saudio", art::SmallGenericPicture(TypeGroup::Audio));
    png("ImagesBox", "simage@2x", art::SmallGenericPicture2x(TypeGroup::Picture));
    png("ImagesBox", "svideo@2x", art::SmallGenericPicture2x(TypeGroup::Video));
    png("ImagesBox", "saudio@2x", art::SmallGenericPicture2x(TypeGroup::Audio));

    QList<std::pair<QString, TypeGroup>> extensions;
    for (const char* ext : XQV::PictureExtensions)
        extensions.append({QLatin1String(ext), TypeGroup::Picture});
    for (const char* ext : XQV::VideoExtensions)
        extensions.append({QLatin1String(ext), TypeGroup::Video});
    for (const char* ext : XQV::AudioExtensions)
        extensions.append({QLatin1String(ext), TypeGroup::Audio});
    for (const char* box : {"LargeExtImagesBox", "SmallExtImagesBox"}) {
        const bool large = box[0] == 'L';
        for (bool ascending : {true, false})
            add(box, QLatin1String(ascending ? "ascend" : "descend"), QStringLiteral("TIcon"),
                XMedia::WriteIconFile({art::SortArrow(ascending)}));
        for (const auto& [ext, group] : extensions)
            add(box, ext, kPng,
                art::Png(large ? art::LargeExtensionLabel(group, ext)
                               : art::SmallExtensionLabel(group, ext)));
    }
    // After the labels, so that each box keeps its order.
    for (const auto& [ext, group] : extensions)
        add("SmallExtImagesBox", ext + QStringLiteral("@2x"), kPng,
            art::Png(art::SmallExtensionLabel2x(group, ext)));

    for (const char* name : {"facebook", "googleplus", "twitter", "pinterest"}) {
        png("ShareImages", name, art::ShareButton(QLatin1String(name), false));
        png("ShareHotImages", name, art::ShareButton(QLatin1String(name), true));
    }
    return all;
}

QString SourceOf(const QList<Picture>& pictures) {
    QString source = QStringLiteral(
        "// Written by draw_wizard_pictures (resources/skin) at build time; do not edit.\n"
        "#include \"wizard/skin/wizard_pictures.h\"\n\n"
        "namespace XQV {\n\nnamespace {\n\n");
    for (int i = 0; i < pictures.size(); ++i)
        source += QStringLiteral("const unsigned char k%1[] = {\n    %2};\n\n")
                      .arg(i)
                      .arg(art::ArrayOf(pictures[i].Data));
    source += QStringLiteral("struct Stored {\n    const char* Box;\n    const char* Name;\n"
                             "    const char* DataClass;\n    const unsigned char* Data;\n"
                             "    int Size;\n};\n\nconst Stored kPictures[] = {\n");
    for (int i = 0; i < pictures.size(); ++i)
        source += QStringLiteral("    {\"%1\", \"%2\", \"%3\", k%4, int(sizeof k%4)},\n")
                      .arg(pictures[i].Box, pictures[i].Name, pictures[i].DataClass)
                      .arg(i);
    source += QStringLiteral(
        "};\n\n} // namespace\n\n"
        "QList<TXWizardPicture> WizardPictures(const QString& box) {\n"
        "    QList<TXWizardPicture> pictures;\n"
        "    for (const Stored& s : kPictures)\n"
        "        if (box == QLatin1String(s.Box))\n"
        "            pictures.append({QLatin1String(s.Name), QLatin1String(s.DataClass),\n"
        "                             QByteArray::fromRawData(\n"
        "                                 reinterpret_cast<const char*>(s.Data), s.Size)});\n"
        "    return pictures;\n}\n\n} // namespace XQV\n");
    return source;
}

QString FileNameOf(const Picture& picture) {
    const QString extension = picture.DataClass == QLatin1String("TIcon")     ? ".ico"
                              : picture.DataClass == QLatin1String("TBitmap") ? ".bmp"
                                                                              : ".png";
    QString name = picture.Name;
    if (name.startsWith(u'.'))
        name = QStringLiteral("ext") + name.replace(u'.', u'_');
    return picture.Box + QLatin1Char('_') + name + extension;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: draw_wizard_pictures <output.cpp> <Finish.png> [<picture folder>]\n");
        return 2;
    }
    const QList<Picture> pictures = DrawAll();
    for (const Picture& picture : pictures)
        if (picture.Data.isEmpty()) {
            std::fprintf(stderr, "draw_wizard_pictures: %s of %s could not be drawn\n",
                         qPrintable(picture.Name), qPrintable(picture.Box));
            return 1;
        }
    const QByteArray finish = art::Png(art::FinishPicture());
    if (finish.isEmpty() || !art::WriteFile(QString::fromLocal8Bit(argv[2]), finish)) {
        std::fprintf(stderr, "draw_wizard_pictures: cannot write %s\n", argv[2]);
        return 1;
    }
    if (!art::WriteFile(QString::fromLocal8Bit(argv[1]), SourceOf(pictures).toUtf8())) {
        std::fprintf(stderr, "draw_wizard_pictures: cannot write %s\n", argv[1]);
        return 1;
    }
    if (argc > 3) {
        const QDir folder(QString::fromLocal8Bit(argv[3]));
        for (const Picture& picture : pictures)
            art::WriteFile(folder.filePath(FileNameOf(picture)), picture.Data);
    }
    return 0;
}
