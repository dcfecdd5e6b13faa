// Language containers: a project round-trips whole and header-only, containers of another
// application are refused, the built-in English container holds its header, texts and the
// three documents, lgtool shows them, and every text id the code asks for has English text.
#include "appframe/language/language_filer.h"
#include "core/errors/thread_errors.h"
#include "core/filers/data_index.h"
#include "host/owned.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace XLoom;

namespace {

class LanguageContainer : public ::testing::Test {
protected:
    void SetUp() override {
        XCore::StartupErrorRegistry();
        XCore::RegisterFilerClasses();
        StartupLanguageFiler();
    }
};

host::Owned<TXLgProject> newProject(quint32 appID, quint32 appVer) {
    host::Owned<TXLgProject> p(host::Construct<TXLgProject>());
    p->AppID = appID;
    p->AppVer = appVer;
    return p;
}

QByteArray makeLanguage(quint32 lgID, const QString& name, quint32 appID = 7000) {
    host::Owned<TXLgProject> p = newProject(appID, 500);
    p->LgID = lgID;
    p->SetName(name);
    p->Author = QStringLiteral("Corvello");
    const QByteArray words = "1=" + EncodeWordText(QString::number(lgID)) +
                             "\r\n81000001=" + EncodeWordText(name + QStringLiteral(" OK")) +
                             "\r\n";
    p->Words()->WriteBuffer(words.constData(), words.size());
    host::MemoryStream help("{\\rtf1 help of " + name.toUtf8() + "}");
    host::MemoryStream licence(QByteArray(5000, 'L'));
    p->Binaries()->AddFromStream(QStringLiteral(".rtf"), &help, QStringLiteral("kvthelp"));
    p->Binaries()->AddFromStream(QStringLiteral(".rtf"), &licence, QStringLiteral("kvtlicense"));
    QByteArray container;
    EXPECT_TRUE(WriteLanguage(p.get(), container)) << XCore::GetThreadErrorCode();
    return container;
}

// A container with the language's file header but no language in it.
QByteArray emptyContainer() {
    host::Owned<TXLgHeader> header(host::Construct<TXLgHeader>());
    header->AppID = 7000;
    header->AppVer = 500;
    host::Owned<TXLgFiler> filer(host::Construct<TXLgFiler>());
    filer->Bind(header.get(), lbmProject, {});
    host::MemoryStream stream;
    EXPECT_TRUE(filer->WriteStream(&stream, nullptr));
    return stream.Data();
}

QByteArray readFile(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(LanguageContainer, ProjectRoundTripsWholeAndHeaderOnly) {
    const QByteArray container = makeLanguage(7, QStringLiteral("Deutsch"));

    host::Owned<TXLgProject> whole = newProject(7000, 500);
    ASSERT_TRUE(ReadLanguage(container, whole.get(), lbmProject)) << XCore::GetThreadErrorCode();
    EXPECT_EQ(whole->Name(), QStringLiteral("Deutsch"));
    EXPECT_EQ(whole->LgID, 7u);
    EXPECT_EQ(whole->Author, QStringLiteral("Corvello"));
    TXW words;
    words.LoadFromBytes(whole->Words()->Data());
    EXPECT_EQ(words.GetText(0x81000001), QStringLiteral("Deutsch OK"));
    ASSERT_EQ(whole->Binaries()->Count(), 2);
    EXPECT_EQ(whole->Binaries()->Items(0)->GetDisplayName(), QStringLiteral("kvthelp"));
    EXPECT_EQ(whole->Binaries()->Items(1)->Data()->DataStream()->Data(), QByteArray(5000, 'L'));

    host::Owned<TXLgProject> headerOnly = newProject(7000, 500);
    ASSERT_TRUE(ReadLanguage(container, headerOnly.get(), lbmHeaderOnly));
    EXPECT_EQ(headerOnly->LgID, 7u);
    EXPECT_EQ(headerOnly->Name(), QStringLiteral("Deutsch"));
    EXPECT_EQ(headerOnly->Words()->Size(), 0);
    EXPECT_EQ(headerOnly->Binaries()->Count(), 0);
}

TEST_F(LanguageContainer, OnlyContainersOfTheApplicationAreRead) {
    struct Case {
        const char* name;
        QByteArray container;
        quint32 appID, appVer;
    };
    const QByteArray good = makeLanguage(9, QStringLiteral("English"));
    QByteArray damaged = good;
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x55);
    for (const Case& c :
         {Case{"another_application", good, 7001, 500}, Case{"another_version", good, 7000, 501},
          Case{"foreign_container", makeLanguage(9, "English", 6000), 7000, 500},
          Case{"empty", QByteArray(), 7000, 500},
          Case{"no_language_group", emptyContainer(), 7000, 500},
          Case{"not_a_container", QByteArray(300, 'x'), 7000, 500},
          Case{"damaged", damaged, 7000, 500}}) {
        SCOPED_TRACE(c.name);
        host::Owned<TXLgProject> p = newProject(c.appID, c.appVer);
        EXPECT_FALSE(ReadLanguage(c.container, p.get(), lbmProject));
        // Damage past the header shows only when the words and items are read.
        if (std::string_view(c.name) != "damaged") {
            EXPECT_FALSE(ReadLanguage(c.container, p.get(), lbmHeaderOnly));
        }
    }
}

#ifdef ENGLISH_LANGUAGE_PATH
TEST_F(LanguageContainer, EnglishIsBuiltWithItsTextsAndDocuments) {
    const QByteArray container = readFile(QStringLiteral(ENGLISH_LANGUAGE_PATH));
    ASSERT_FALSE(container.isEmpty());
    host::Owned<TXLgProject> p = newProject(7000, 500);
    ASSERT_TRUE(ReadLanguage(container, p.get(), lbmProject)) << XCore::GetThreadErrorCode();
    EXPECT_EQ(p->Name(), QStringLiteral("English"));
    EXPECT_EQ(p->LgID, DefaultLgID);
    host::Owned<TXLg> lg(host::Construct<TXLg>());
    lg->LoadWords(p->Words(), true);
    EXPECT_EQ(lg->GetLgID(), DefaultLgID);
    EXPECT_EQ(lg->Text(0x81004792), QStringLiteral("OK"));
    for (int i = 0; i < p->Binaries()->Count(); ++i) {
        TXBI* item = p->Binaries()->Items(i);
        lg->AddBinary(item->Data()->DataClass(), item->Data()->DataStream(),
                      item->GetDisplayName());
    }
    for (const char* doc : {"kvthelp", "kvtlicense", "kvtcardhelp"}) {
        SCOPED_TRACE(doc);
        const QByteArray rtf = lg->GetBinary(QLatin1String(doc));
        EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
        EXPECT_EQ(rtf, readFile(QStringLiteral(CORVELLO_SOURCE_DIR "/resources/lang/en/") +
                                QLatin1String(doc) + QStringLiteral(".rtf")));
    }
    // The finish page's picture, drawn by the build.
    const QImage finish = QImage::fromData(lg->GetBinary(QStringLiteral("Finish")), "PNG");
    EXPECT_EQ(finish.size(), QSize(624, 257));
}

TEST_F(LanguageContainer, LgtoolDumpShowsHeaderTextsAndDocuments) {
    QProcess tool;
    tool.start(QStringLiteral(LGTOOL_PATH),
               {QStringLiteral("dump"), QStringLiteral(ENGLISH_LANGUAGE_PATH),
                QStringLiteral("--app"), QStringLiteral("7000"), QStringLiteral("--ver"),
                QStringLiteral("500")});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().constData();
    const QString dump = QString::fromUtf8(tool.readAllStandardOutput());
    EXPECT_TRUE(dump.startsWith(
        QStringLiteral("language \"English\", id 9, app id 7000, app version 500\n")));
    EXPECT_TRUE(dump.contains(QStringLiteral("\n00000001=9\n")));
    EXPECT_TRUE(dump.contains(QStringLiteral("\n81004792=OK\n")));
    EXPECT_TRUE(dump.contains(QStringLiteral("binaries: 4\n")));
    EXPECT_TRUE(dump.contains(QStringLiteral("\"kvtcardhelp\" .rtf ")));
    EXPECT_TRUE(dump.contains(QStringLiteral("\"Finish\" .png ")));

    // Another application's id is refused with a message.
    tool.start(QStringLiteral(LGTOOL_PATH),
               {QStringLiteral("dump"), QStringLiteral(ENGLISH_LANGUAGE_PATH),
                QStringLiteral("--app"), QStringLiteral("7001"), QStringLiteral("--ver"),
                QStringLiteral("500")});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 1);
}
#endif

// Text ids are declared in enumerations in files named *_texts.h; each must have English text.
TEST(LanguageSource, EnglishCoversEveryTextIdTheCodeUses) {
    const QByteArray source =
        readFile(QStringLiteral(CORVELLO_SOURCE_DIR "/resources/lang/en/texts.txt"));
    ASSERT_FALSE(source.isEmpty());
    QSet<quint32> english;
    for (const TXWordPair& p : ParseWordLines(source)) {
        EXPECT_FALSE(english.contains(p.Id)) << "repeated id " << std::hex << p.Id;
        english.insert(p.Id);
    }
    const QRegularExpression idLiteral(QStringLiteral("0x([0-9A-Fa-f]{8})"));
    int files = 0, ids = 0;
    for (const char* folder : {"core", "host", "appframe", "recovery", "tools"}) {
        QDirIterator it(QStringLiteral(CORVELLO_SOURCE_DIR "/") + QLatin1String(folder),
                        {QStringLiteral("*_texts.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            ++files;
            auto matches = idLiteral.globalMatch(QString::fromUtf8(readFile(file)));
            while (matches.hasNext()) {
                const quint32 id = matches.next().captured(1).toUInt(nullptr, 16);
                ++ids;
                EXPECT_TRUE(english.contains(id))
                    << file.toStdString() << ": no English text for " << std::hex << id;
            }
        }
    }
    EXPECT_GT(files, 0);
    EXPECT_GT(ids, 0);
}
