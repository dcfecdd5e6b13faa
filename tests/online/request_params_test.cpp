// The request vocabulary: screen and locale fields, the exact order of the three request
// bodies, the form encoding that keeps every value inside its field, the proxy settings
// and their stored text, and the servers with their addresses.
#include "appframe/app/kw_app.h"
#include "appframe/language/language.h"
#include "appframe/language/language_words.h"
#include "core/base/object.h"
#include "core/text/radix_codec.h"
#include "host/http_proxy.h"
#include "host/owned.h"
#include "online/client_service.h"
#include "online/proxy_settings.h"
#include "online/request_bodies.h"
#include "online/servers.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

using namespace XLoom;
using host::Owned;

namespace {

// Fixed facts in place of the machine's own locale, screen and version, so the expected request
// bodies can be written out literally.
TXRequestFacts SampleFacts() {
    TXRequestFacts facts;
    facts.LgHex = "0009";
    facts.LgIso = "en";
    facts.LocHex = "0409";
    facts.LocpHex = "0009";
    facts.LocIso = "en-US";
    facts.ScreenWidth = 1920;
    facts.ScreenHeight = 1080;
    facts.Version = "5.0.0.0";
    return facts;
}

// One screen size with the expected texts of the scr and scrr fields.
struct ScreenCase {
    const char* name;
    qint64 width, height;
    const char* scr;
    const char* scrr;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

class ScreenFields : public ::testing::TestWithParam<ScreenCase> {};

// The digit is the first decimal of width divided by height: 1920 / 1080 = 1.77 gives 7, and 1280
// / 1024 = 1.25 gives 2.
TEST_P(ScreenFields, SizeAndFirstDigitOfTheRatio) {
    const ScreenCase& c = GetParam();
    EXPECT_EQ(ScreenFieldText(c.width, c.height), c.scr);
    EXPECT_EQ(ScreenRatioDigit(c.width, c.height), c.scrr);
}

// A height of zero must give the digit 0 instead of a division by zero, which also covers a
// machine without a screen.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenFields,
                         ::testing::Values(ScreenCase{"xga", 1024, 768, "1024x768", "3"},
                                           ScreenCase{"fullHd", 1920, 1080, "1920x1080", "7"},
                                           ScreenCase{"sxga", 1280, 1024, "1280x1024", "2"},
                                           ScreenCase{"square", 800, 800, "800x800", "0"},
                                           ScreenCase{"heightZero", 1024, 0, "1024x0", "0"},
                                           ScreenCase{"headless", 0, 0, "0x0", "0"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sets LANG for one test, with the variables that come before it unset.
class EnvironmentLocale : public ::testing::Test {
protected:
    void SetUp() override {
        // LC_ALL and LC_MESSAGES take precedence over LANG, so a value left in either would decide
        // the locale instead of the one set below.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            // An unset variable and an empty one both read as an empty array, so the flag is kept
            // to restore the difference.
            saved_.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            qunsetenv(name);
        }
        qputenv("LANG", "en_US.UTF-8");
        // The program's language: English, id 9, ISO code "en".
        host::MemoryStream words("1=" + EncodeWordText("9") + "\r\n2=" + EncodeWordText("en") +
                                 "\r\n");
        // The language object is global; TearDown clears it so that these words don't reach other
        // tests.
        GlobalLg()->LoadWords(&words, true);
    }
    void TearDown() override {
        GlobalLg()->Clear();
        for (const Saved& s : saved_) {
            if (s.set)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }

private:
    // The name points at a string literal from SetUp, which outlives the fixture.
    struct Saved {
        const char* name;
        QByteArray value;
        bool set;
    };
    QList<Saved> saved_;
};

// The two lg fields come from the loaded words, where id 9 becomes the four hex digits 0009. The
// loc fields come from LANG: en_US.UTF-8 loses its encoding suffix and is written as en-US.
TEST_F(EnvironmentLocale, LocaleFieldsUnderUsEnglish) {
    const TXRequestFacts facts = CurrentRequestFacts();
    QStringList lines;
    // The write calls return the writer, so the order of the chain is the order of the lines.
    TXPostParamsStringsWriter(lines, facts).WriteLocale().WriteVersion();
    EXPECT_EQ(lines, QStringList({"lg=0009", "lgiso=en", "loc=0409", "locp=0009", "lociso=en-US",
                                  "version=" + GetAppVersionText()}));
}

TEST(RequestBodies, NewsListFieldsInTheirOrder) {
    Owned<TXAppClientService> client(host::Construct<TXAppClientService>());
    client->AppKey = "kvt";
    client->ReleaseKey = "r5";
    // The names of the clients are joined with a semicolon into the single ids field.
    client->Clients()->Add()->SetName("a");
    client->Clients()->Add()->SetName("b");
    const QStringList expected = {"app=kvt",   "release=r5",   "ids=a;b",        "scr=1920x1080",
                                  "scrr=7",    "lg=0009",      "lgiso=en",       "loc=0409",
                                  "locp=0009", "lociso=en-US", "version=5.0.0.0"};
    QStringList lines;
    // The writer keeps working on this very list, so clearing the list below is enough to reuse
    // the writer for a second request.
    TXPostParamsStringsWriter writer(lines, SampleFacts());
    WriteNewsListRequest(writer, client.get());
    EXPECT_EQ(lines, expected);

    lines.clear();
    // The optional last argument adds one idw line at the end and leaves the order of the others
    // untouched.
    WriteNewsListRequest(writer, client.get(), "w7");
    EXPECT_EQ(lines, expected + QStringList({"idw=w7"}));
}

// The server list request carries neither ids, screen nor version fields. Without a release key it
// sends release=xx.
TEST(RequestBodies, ServerListAndDownloadFieldsInTheirOrder) {
    Owned<TXAppClientService> client(host::Construct<TXAppClientService>());
    client->AppKey = "kvt";
    // Filled before the writer is made and cleared after, which shows that the writer holds no
    // copy of the earlier content.
    QStringList lines = {"left over"};
    TXPostParamsStringsWriter writer(lines, SampleFacts());
    lines.clear();
    WriteServerListRequest(writer, client.get());
    EXPECT_EQ(lines, QStringList({"app=kvt", "release=xx", "cgi=toc", "lg=0009", "lgiso=en",
                                  "loc=0409", "locp=0009", "lociso=en-US"}));
    // The text form puts a line break between fields but none after the last.
    EXPECT_EQ(writer.GetText(), lines.join("\r\n"));

    // The caller's own lines come first and the standard fields follow. Both kinds of line break
    // are accepted, and the one at the end adds no empty field. Unlike in the news list, the
    // screen fields come after the locale here.
    EXPECT_EQ(DownloadRequestFields("file=a.zip\r\nkind=2\n", SampleFacts()),
              QStringList({"file=a.zip", "kind=2", "lg=0009", "lgiso=en", "loc=0409", "locp=0009",
                           "lociso=en-US", "scr=1920x1080", "scrr=7"}));
}

// Lines of the form name=value and the single request body they are joined into.
struct FormCase {
    const char* name;
    QStringList lines;
    QByteArray body;
};

void PrintTo(const FormCase& c, std::ostream* os) {
    *os << c.name;
}

class FormEncoding : public ::testing::TestWithParam<FormCase> {};

// Only the first equals sign of a line separates name from value. Later ones are escaped, so v=1=2
// becomes v=1%3D2, and an ampersand in a value becomes %26 and can't start another field.
TEST_P(FormEncoding, EveryValueStaysInsideItsField) {
    EXPECT_EQ(EncodeFormFields(GetParam().lines), GetParam().body);
}

// A blank turns into %20, not a plus sign. Other characters are escaped byte by byte in UTF-8, so
// one umlaut gives two escapes. A line without an equals sign becomes a field with an empty value.
INSTANTIATE_TEST_SUITE_P(
    Fields, FormEncoding,
    ::testing::Values(
        FormCase{"plain", {"app=kvt", "lg=0009"}, "app=kvt&lg=0009"},
        FormCase{"ampersandAndEquals", {"idw=a&ids=x", "v=1=2"}, "idw=a%26ids%3Dx&v=1%3D2"},
        FormCase{"lineBreakAndBlank", {"t=a b\r\nc"}, "t=a%20b%0D%0Ac"},
        FormCase{"utf8", {QString::fromUtf8("n=\xc3\xa4")}, "n=%C3%A4"},
        FormCase{"noEquals", {"flag"}, "flag="}, FormCase{"empty", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// An enabled proxy with a fixed server and port, so that tests vary only the user and password.
// The caller owns the result.
Owned<TXProxySettings> Proxy(const QString& user, const QString& password) {
    Owned<TXProxySettings> proxy(host::Construct<TXProxySettings>());
    proxy->SetProxyEnabled(true);
    proxy->SetProxyServer("proxy.example");
    proxy->SetProxyPort(3128);
    proxy->SetUserName(user);
    proxy->SetPassword(password);
    return proxy;
}

// User and password travel together as one coded text, and setting that text on another object
// must bring both back.
TEST(ProxySettings, ProxyDataComesBackAndIsNeverStored) {
    auto proxy = Proxy(QString::fromUtf8("j\xc3\xb6rg"), "pa|ss word");
    const QString data = proxy->ProxyData();
    // The start of the password must not be readable in the coded text.
    EXPECT_FALSE(data.contains("pa")) << data.toStdString();

    auto copy = Proxy("", "");
    copy->SetProxyData(data);
    EXPECT_EQ(copy->UserName(), QString::fromUtf8("j\xc3\xb6rg"));
    EXPECT_EQ(copy->Password(), "pa|ss word"); // split at the first "|" only

    // A text without "|" is all password.
    auto bare = Proxy("old", "old");
    // Builds the coded text by hand in the same two steps, radix 36 and then interleaving, because
    // the setters offer no way to leave out the separator.
    bare->SetProxyData(
        QString::fromLatin1(XCore::InterleaveEndsA(XCore::EncodeRadixA("secret", 36))));
    // The old user name is cleared, not kept, when the text brings none.
    EXPECT_EQ(bare->UserName(), "");
    EXPECT_EQ(bare->Password(), "secret");

    const host::PropertyInfo* info = TXProxySettings::StaticClass().FindProperty("ProxyData");
    ASSERT_NE(info, nullptr);
    // Not stored means that streaming the object leaves the user and password out.
    EXPECT_FALSE(info->IsStored(*proxy));
}

TEST(ProxySettings, AssignCopiesAllFiveAndResetClears) {
    auto proxy = Proxy("ann", "pw");
    auto copy = Proxy("", "");
    // The helper enables every proxy, so this is switched off first to show that Assign brings the
    // enabled state over.
    copy->SetProxyEnabled(false);
    copy->Assign(proxy.get());
    EXPECT_TRUE(copy->ProxyEnabled());
    EXPECT_EQ(copy->ProxyServer(), "proxy.example");
    EXPECT_EQ(copy->ProxyPort(), 3128);
    // Comparing the coded text covers user name and password in one check.
    EXPECT_EQ(copy->ProxyData(), proxy->ProxyData());
    copy->Reset();
    EXPECT_FALSE(copy->ProxyEnabled());
    EXPECT_EQ(copy->ProxyPort(), 0);
    EXPECT_EQ(copy->ProxyServer(), "");
    EXPECT_EQ(copy->UserName(), "");
    EXPECT_EQ(copy->Password(), "");
}

TEST(ProxySettings, ApplyToSetsOrClearsTheClientsFourFields) {
    auto proxy = Proxy("ann", "pw");
    host::HttpProxy client;
    proxy->ApplyTo(client);
    EXPECT_EQ(client.Server, "proxy.example");
    EXPECT_EQ(client.Port, 3128);
    EXPECT_EQ(client.Username, "ann");
    EXPECT_EQ(client.Password, "pw");

    // Applying a disabled proxy has to empty a client that was filled before, or it would go on
    // using the old proxy.
    proxy->SetProxyEnabled(false);
    proxy->ApplyTo(client);
    EXPECT_EQ(client.Server, "");
    EXPECT_EQ(client.Port, 0);
    EXPECT_EQ(client.Username, "");
    EXPECT_EQ(client.Password, "");

    // libcurl takes both forms (nothing is sent).
    CURL* handle = curl_easy_init();
    ASSERT_NE(handle, nullptr);
    // The disabled form is applied to the handle first and the enabled one after it; both must be
    // accepted.
    EXPECT_TRUE(proxy->ApplyTo(handle));
    proxy->SetProxyEnabled(true);
    EXPECT_TRUE(proxy->ApplyTo(handle));
    // A null handle is reported as false and not passed on to libcurl.
    EXPECT_FALSE(host::ApplyProxyToCurl(nullptr, client));
    curl_easy_cleanup(handle);
}

struct DomainCase {
    const char* name;
    const char* domain;
    bool valid;
};

void PrintTo(const DomainCase& c, std::ostream* os) {
    *os << c.name;
}

class ServerDomains : public ::testing::TestWithParam<DomainCase> {};

TEST_P(ServerDomains, OnlyHostCharactersAndAPortBuildAnAddress) {
    const DomainCase& c = GetParam();
    EXPECT_EQ(IsValidServerDomain(c.domain), c.valid);
    Owned<TXServerCollection> servers(host::Construct<TXServerCollection>());
    TXServerItem* item = servers->AddServer(c.domain);
    EXPECT_EQ(item->Address(), c.valid ? "https://www." + QString(c.domain) : QString());
    EXPECT_EQ(item->ScriptAddress("/news.cgi"),
              c.valid ? "https://www." + QString(c.domain) + "/news.cgi" : QString());
}

// A port must lie between 1 and 65535, so 0, 65536 and a colon with nothing behind it all fail.
// Paths, user parts and queries fail because their separators are not host characters.
INSTANTIATE_TEST_SUITE_P(Domains, ServerDomains,
                         ::testing::Values(DomainCase{"plain", "example.com", true},
                                           DomainCase{"withPort", "example.com:8443", true},
                                           DomainCase{"hyphen", "my-host.example", true},
                                           DomainCase{"empty", "", false},
                                           DomainCase{"path", "example.com/evil", false},
                                           DomainCase{"userInfo", "x@example.com", false},
                                           DomainCase{"query", "example.com?a=b", false},
                                           DomainCase{"blank", "exa mple.com", false},
                                           DomainCase{"doubleDot", "example..com", false},
                                           DomainCase{"leadingHyphen", "-example.com", false},
                                           DomainCase{"portZero", "example.com:0", false},
                                           DomainCase{"portTooHigh", "example.com:65536", false},
                                           DomainCase{"emptyPort", "example.com:", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Servers, DefaultsAreSixReservedExampleHosts) {
    // The default list is built once and kept, so an earlier test's list has to go before the
    // environment is read again.
    ShutdownDefaultServers();
    qunsetenv("CORVELLO_SERVERS");
    TXServerCollection* servers = DefaultServers();
    ASSERT_EQ(servers->Count(), 6);
    EXPECT_EQ(servers->Items(0)->Address(), "https://www.example.com");
    for (int i = 0; i < servers->Count(); ++i) {
        const QString domain = servers->Items(i)->Domain();
        EXPECT_TRUE(IsValidServerDomain(domain)) << domain.toStdString();
        EXPECT_TRUE(domain.endsWith(".example") || domain.startsWith("example."))
            << domain.toStdString();
    }
    // A second call hands out the same object, not a fresh list.
    EXPECT_EQ(DefaultServers(), servers);
    ShutdownDefaultServers();

    // The variable replaces the built-in servers as a whole. Entries are split at the semicolon
    // and the blank around them is trimmed.
    qputenv("CORVELLO_SERVERS", "127.0.0.1:8443; example.test");
    // The former pointer belongs to the list that was shut down, so it has to be fetched again.
    servers = DefaultServers();
    ASSERT_EQ(servers->Count(), 2);
    EXPECT_EQ(servers->Items(0)->Domain(), "127.0.0.1:8443");
    EXPECT_EQ(servers->Items(1)->Domain(), "example.test");
    qunsetenv("CORVELLO_SERVERS");
    // Drops the list made from the variable, so the next user builds the defaults anew.
    ShutdownDefaultServers();
}

TEST(Servers, CodedEntryIsReadWithTheRadix8Decoder) {
    Owned<TXServerCollection> servers(host::Construct<TXServerCollection>());
    // Encodes the name with the matching encoder, so the test depends on the round trip and not on
    // a fixed coded text.
    TXServerItem* item = servers->AddCodedServer(XCore::EncodeRadixA("news.example", 8));
    EXPECT_EQ(item->Domain(), "news.example");
}

} // namespace
