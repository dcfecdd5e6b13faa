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
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace XLoom;

namespace {

class LanguageContainer : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so these startup calls are repeated within one process
    // and have to bear that.
    void SetUp() override {
        XCore::StartupErrorRegistry();
        XCore::RegisterFilerClasses();
        StartupLanguageFiler();
    }
};

// The two ids are filled in before reading because ReadLanguage checks the container against them;
// a project asking for 7001 or version 501 is refused a container of 7000 and 500.
host::Owned<TXLgProject> newProject(quint32 appID, quint32 appVer) {
    host::Owned<TXLgProject> p(host::Construct<TXLgProject>());
    p->AppID = appID;
    p->AppVer = appVer;
    return p;
}

// Builds a complete container in memory: two texts and two binaries under application version 500.
// Text 1 carries the language id in decimal, so id 7 and the name "Deutsch" give the texts "7" and
// "Deutsch OK".
QByteArray makeLanguage(quint32 lgID, const QString& name, quint32 appID = 7000) {
    host::Owned<TXLgProject> p = newProject(appID, 500);
    p->LgID = lgID;
    p->SetName(name);
    p->Author = QStringLiteral("Corvello");
    // The ids left of the equals sign are plain hexadecimal, while the values must be encoded,
    // because the reader decodes them.
    const QByteArray words = "1=" + EncodeWordText(QString::number(lgID)) +
                             "\r\n81000001=" + EncodeWordText(name + QStringLiteral(" OK")) +
                             "\r\n";
    p->Words()->WriteBuffer(words.constData(), words.size());
    host::MemoryStream help("{\\rtf1 help of " + name.toUtf8() + "}");
    host::MemoryStream licence(QByteArray(5000, 'L'));
    p->Binaries()->AddFromStream(QStringLiteral(".rtf"), &help, QStringLiteral("kvthelp"));
    p->Binaries()->AddFromStream(QStringLiteral(".rtf"), &licence, QStringLiteral("kvtlicense"));
    QByteArray container;
    // An EXPECT and not an ASSERT, since a fatal assertion cannot stand in a function that returns
    // a value. After a failure the caller gets whatever was written.
    EXPECT_TRUE(WriteLanguage(p.get(), container)) << XCore::GetThreadErrorCode();
    return container;
}

// A container with the language's file header but no language in it.
QByteArray emptyContainer() {
    host::Owned<TXLgHeader> header(host::Construct<TXLgHeader>());
    header->AppID = 7000;
    header->AppVer = 500;
    // Declared after the header it is bound to, so it is freed first.
    host::Owned<TXLgFiler> filer(host::Construct<TXLgFiler>());
    // Binding a bare header instead of a project gives a well-formed container whose ids match but
    // which has no language to read.
    filer->Bind(header.get(), lbmProject, {});
    host::MemoryStream stream;
    EXPECT_TRUE(filer->WriteStream(&stream, nullptr));
    return stream.Data();
}

// A file that cannot be opened reads as empty, just like an empty one. Callers have to check the
// content before they compare, or two missing files would pass as equal.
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
    // The project keeps its words as undecoded lines; a word table is needed to look a text up.
    words.LoadFromBytes(whole->Words()->Data());
    EXPECT_EQ(words.GetText(0x81000001), QStringLiteral("Deutsch OK"));
    // Fatal, because the next two lines index both items.
    ASSERT_EQ(whole->Binaries()->Count(), 2);
    EXPECT_EQ(whole->Binaries()->Items(0)->GetDisplayName(), QStringLiteral("kvthelp"));
    EXPECT_EQ(whole->Binaries()->Items(1)->Data()->DataStream()->Data(), QByteArray(5000, 'L'));

    host::Owned<TXLgProject> headerOnly = newProject(7000, 500);
    // Header-only reading fills the id and name from the same container but leaves words and
    // binaries empty, as the checks below require.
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
    // Shares its bytes with good until the write below, which detaches it, so the other cases
    // still use the undamaged container.
    QByteArray damaged = good;
    // XOR with a nonzero value is certain to change the byte, whatever it was.
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x55);
    // The ids are tried from both sides: a container of 7000 read as 7001, and a container of 6000
    // read as 7000. The last four cases ask for the matching ids, so there the content alone has
    // to cause the refusal.
    for (const Case& c :
         {Case{"another_application", good, 7001, 500}, Case{"another_version", good, 7000, 501},
          Case{"foreign_container", makeLanguage(9, "English", 6000), 7000, 500},
          Case{"empty", QByteArray(), 7000, 500},
          Case{"no_language_group", emptyContainer(), 7000, 500},
          Case{"not_a_container", QByteArray(300, 'x'), 7000, 500},
          Case{"damaged", damaged, 7000, 500}}) {
        SCOPED_TRACE(c.name);
        // A fresh project for each case, so nothing a refused read may have left behind reaches
        // the next one.
        host::Owned<TXLgProject> p = newProject(c.appID, c.appVer);
        EXPECT_FALSE(ReadLanguage(c.container, p.get(), lbmProject));
        // Damage past the header shows only when the words and items are read.
        if (std::string_view(c.name) != "damaged") {
            // The remaining cases must already fail on the header. For the damaged container
            // neither outcome of a header-only read is asserted.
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
    // This id comes from text 1 of the words, the one checked above from the header; the build has
    // to keep the two in step.
    EXPECT_EQ(lg->GetLgID(), DefaultLgID);
    EXPECT_EQ(lg->Text(0x81004792), QStringLiteral("OK"));
    // Moves the documents from the project into a language, where they can be looked up by display
    // name as the program does it.
    for (int i = 0; i < p->Binaries()->Count(); ++i) {
        TXBI* item = p->Binaries()->Items(i);
        lg->AddBinary(item->Data()->DataClass(), item->Data()->DataStream(),
                      item->GetDisplayName());
    }
    for (const char* doc : {"kvthelp", "kvtlicense", "kvtcardhelp"}) {
        SCOPED_TRACE(doc);
        const QByteArray rtf = lg->GetBinary(QLatin1String(doc));
        EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
        // Byte for byte the source document. The check on its start above also rules out that both
        // sides are empty because nothing was found.
        EXPECT_EQ(rtf, readFile(QStringLiteral(CORVELLO_SOURCE_DIR "/resources/lang/en/") +
                                QLatin1String(doc) + QStringLiteral(".rtf")));
    }
    // The finish page's picture, drawn by the build.
    const QImage finish = QImage::fromData(lg->GetBinary(QStringLiteral("Finish")), "PNG");
    // A picture that fails to decode is a null image of size 0 x 0, so this line catches that too.
    EXPECT_EQ(finish.size(), QSize(624, 257));
}

TEST_F(LanguageContainer, LgtoolDumpShowsHeaderTextsAndDocuments) {
    QProcess tool;
    tool.start(QStringLiteral(LGTOOL_PATH),
               {QStringLiteral("dump"), QStringLiteral(ENGLISH_LANGUAGE_PATH),
                QStringLiteral("--app"), QStringLiteral("7000"), QStringLiteral("--ver"),
                QStringLiteral("500")});
    // Also false when the tool could not be started at all, so the exit code below belongs to a
    // real run.
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().constData();
    const QString dump = QString::fromUtf8(tool.readAllStandardOutput());
    // The closing line break is part of the expected start, which pins the whole first line and
    // not just its beginning.
    EXPECT_TRUE(dump.startsWith(
        QStringLiteral("language \"English\", id 9, app id 7000, app version 500\n")));
    // Ids are shown with eight hexadecimal digits, so text 1 appears as 00000001. The line breaks
    // on both sides make sure a complete line is matched.
    EXPECT_TRUE(dump.contains(QStringLiteral("\n00000001=9\n")));
    EXPECT_TRUE(dump.contains(QStringLiteral("\n81004792=OK\n")));
    // The three documents and the Finish picture.
    EXPECT_TRUE(dump.contains(QStringLiteral("binaries: 4\n")));
    EXPECT_TRUE(dump.contains(QStringLiteral("\"kvtcardhelp\" .rtf ")));
    EXPECT_TRUE(dump.contains(QStringLiteral("\"Finish\" .png ")));

    // Another application's id is refused with a message.
    tool.start(QStringLiteral(LGTOOL_PATH),
               {QStringLiteral("dump"), QStringLiteral(ENGLISH_LANGUAGE_PATH),
                QStringLiteral("--app"), QStringLiteral("7001"), QStringLiteral("--ver"),
                QStringLiteral("500")});
    // The same process object can be started again because its first run has finished.
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 1);
}

struct SourceCase {
    const char* name;
    QByteArray source;
    // Passes --keys to the tool, which then takes names such as Title on the left side instead of
    // hexadecimal ids.
    bool keyed;
    // Otherwise the text that must follow the source path in the error output, beginning with the
    // line number, as in ":3: not a text line".
    const char* message; // empty: the source builds
};

// GoogleTest picks this up to print the parameter; without it a failure would show the raw bytes
// of the struct.
void PrintTo(const SourceCase& c, std::ostream* os) {
    *os << c.name;
}

class LgtoolSource : public ::testing::TestWithParam<SourceCase> {};

// A source line that is not a text, or a text whose id or key came before, stops the build
// with the line's number instead of being dropped or kept silently.
TEST_P(LgtoolSource, IsBuiltOnlyWhenEveryLineIsATextOfItsOwn) {
    // Each case gets a new, empty folder, so an output file found later can only come from this
    // run of the tool.
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("texts.txt"));
    const QString output = dir.filePath(QStringLiteral("out.lng"));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().source);
    // Writes are buffered; closing puts them on disk before the tool opens the file.
    file.close();
    QStringList args = {QStringLiteral("build"),  source,
                        QStringLiteral("--name"), QStringLiteral("T"),
                        QStringLiteral("--lgid"), QStringLiteral("9"),
                        QStringLiteral("--app"),  QStringLiteral("7000"),
                        QStringLiteral("--ver"),  QStringLiteral("500"),
                        QStringLiteral("-o"),     output};
    if (GetParam().keyed)
        args << QStringLiteral("--keys");
    QProcess tool;
    tool.start(QStringLiteral(LGTOOL_PATH), args);
    ASSERT_TRUE(tool.waitForFinished(60000));
    const QString errors = QString::fromUtf8(tool.readAllStandardError());
    // An empty message marks a source that must build.
    if (*GetParam().message == 0) {
        EXPECT_EQ(tool.exitCode(), 0) << errors.toStdString();
        EXPECT_TRUE(QFile::exists(output));
    } else {
        EXPECT_EQ(tool.exitCode(), 1);
        EXPECT_TRUE(errors.contains(source + QLatin1String(GetParam().message)))
            << errors.toStdString();
        // A refused source must not leave an output file behind, not even a partial one.
        EXPECT_FALSE(QFile::exists(output));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LgtoolSource,
    ::testing::Values(
        SourceCase{"CommentsAndBlanks", "# texts\n\n   \n1=9\n81000001=Hello\n", false, ""},
        SourceCase{"NoEquals", "1=9\n# ok\n81000001 Hello\n", false, ":3: not a text line"},
        SourceCase{"NotAnId", "1=9\nHELLO=Hello\n", false, ":2: not a text line"},
        SourceCase{"ZeroId", "0=nothing\n", false, ":1: not a text line"},
        SourceCase{"RepeatedId", "81000001=Hello\n\n81000001=Hi\n", false,
                   ":3: 81000001 repeats the text of line 1"},
        SourceCase{"RepeatedIdOtherSpelling", "1=9\n00000001=9\n", false,
                   ":2: 00000001 repeats the text of line 1"},
        SourceCase{"Keys", "# setup\nTitle=Setup\nNext=Next\n", true, ""},
        SourceCase{"NotAKey", "Title=Setup\n1x=y\n", true, ":2: not a text line"},
        SourceCase{"RepeatedKey", "Title=Setup\nTitle=Again\n", true,
                   ":2: Title repeats the text of line 1"}),
    [](const auto& info) { return info.param.name; });
#endif

// Text ids are written as hexadecimal literals whose top byte is 0x81-0x89 or 0xC1, wherever
// they stand in the program's code (enumerations, constants, arguments); each must have English
// text.
TEST(LanguageSource, EnglishCoversEveryTextIdTheCodeUses) {
    const QByteArray source =
        readFile(QStringLiteral(CORVELLO_SOURCE_DIR "/resources/lang/en/texts.txt"));
    ASSERT_FALSE(source.isEmpty());
    QSet<quint32> english;
    // Parsing keeps repeated ids as separate pairs, which is what lets the check below notice
    // them.
    for (const TXWordPair& p : ParseWordLines(source)) {
        EXPECT_FALSE(english.contains(p.Id)) << "repeated id " << std::hex << p.Id;
        english.insert(p.Id);
    }
    // Exactly eight digits after the 0x: two for the top byte and six more. The capture leaves the
    // prefix out, so 0x81004792 yields "81004792". The word boundaries keep a part of a longer
    // number from matching.
    const QRegularExpression idLiteral(
        QStringLiteral("\\b0[xX]((?:8[1-9]|[Cc]1)[0-9A-Fa-f]{6})\\b"));
    int files = 0;
    QSet<quint32> found;
    // The tests folder is not searched, so ids made up for tests need no English text.
    for (const char* folder :
         {"core", "host", "appframe", "recovery", "online", "wizard", "tools"}) {
        QDirIterator it(QStringLiteral(CORVELLO_SOURCE_DIR "/") + QLatin1String(folder),
                        {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            ++files;
            auto matches = idLiteral.globalMatch(QString::fromUtf8(readFile(file)));
            while (matches.hasNext()) {
                const quint32 id = matches.next().captured(1).toUInt(nullptr, 16);
                found.insert(id);
                // Not fatal, so one run lists each missing id together with the file that uses it.
                EXPECT_TRUE(english.contains(id))
                    << file.toStdString() << ": no English text for " << std::hex << id;
            }
        }
    }
    // With a wrong source folder the loops would find nothing and the test would pass without
    // checking a single id.
    EXPECT_GT(files, 0);
    // Ids written as plain constants and arguments are found too, not only enumerations.
    EXPECT_TRUE(found.contains(0x8600E993u)); // the dialog-failed text beside the win dialog
    EXPECT_TRUE(found.contains(0x8200B1F5u)); // the message box's "don't show again"
}
