// The client ids a request sends and the file list of a network job.
#include "host/owned.h"
#include "online/client_service.h"
#include "online/net_files.h"
#include "online/servers.h"
#include "online/toc_filers.h"
#include "online/toc_items.h"

#include <gtest/gtest.h>

using namespace XLoom;
using host::Owned;

namespace {

struct IdsCase {
    const char* name;
    QStringList clients;
    // The expected result of ClientIds, with names separated by semicolons.
    const char* ids;
};

void PrintTo(const IdsCase& c, std::ostream* os) {
    *os << c.name;
}

class ClientIdsTable : public ::testing::TestWithParam<IdsCase> {};

// Empty names are skipped before joining, so "a", "" and "b" give "a;b" without a doubled
// separator. When no name is left, as for an empty collection or two empty names, the result is
// "xx".
TEST_P(ClientIdsTable, NonEmptyNamesJoined) {
    Owned<TXAppClientService> service(host::Construct<TXAppClientService>());
    EXPECT_EQ(service->ReleaseKey, "xx");
    for (const QString& name : GetParam().clients)
        service->Clients()->Add()->SetName(name);
    EXPECT_EQ(ClientIds(service->Clients()), GetParam().ids);
}

INSTANTIATE_TEST_SUITE_P(Clients, ClientIdsTable,
                         ::testing::Values(IdsCase{"none", {}, "xx"},
                                           IdsCase{"emptyBetween", {"a", "", "b"}, "a;b"},
                                           IdsCase{"emptyFirst", {"", "b"}, "b"},
                                           IdsCase{"allEmpty", {"", ""}, "xx"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Here "xx" is the name that Add gives a client, not the fallback for a collection without names.
TEST(ClientIds, ANewClientIsNamedXx) {
    Owned<TXClientCollection> clients(host::Construct<TXClientCollection>());
    clients->Add();
    EXPECT_EQ(ClientIds(clients.get()), "xx");
    EXPECT_EQ(clients->Items(0)->Name(), "xx");
}

struct AddCase {
    const char* name;
    const char* url;
    const char* file;
    const char* params;
    // Whether the second AddFile must return the item made by the first.
    bool sameItem;
};

void PrintTo(const AddCase& c, std::ostream* os) {
    *os << c.name;
}

class AddFileTable : public ::testing::TestWithParam<AddCase> {};

TEST_P(AddFileTable, SameUrlFileAndParametersGiveTheSameItem) {
    const AddCase& c = GetParam();
    Owned<TXNetFileCollection> files(host::Construct<TXNetFileCollection>());
    TXNetFileItem* first = files->AddFile("https://www.example.com/a.zip", "<tmp>a.zip", "k=1");
    TXNetFileItem* second = files->AddFile(c.url, c.file, c.params);
    // The pointers are compared, not the contents: a repeated file yields the existing item and
    // the count stays at 1.
    EXPECT_EQ(second == first, c.sameItem);
    EXPECT_EQ(files->Count(), c.sameItem ? 1 : 2);
    // Parameters alone decide this: "k=1" makes a POST, the empty text of noParams does not.
    EXPECT_EQ(second->IsPost, QString(c.params).size() > 0);
    // A size of -1 means not known yet, which keeps it apart from an empty file.
    EXPECT_EQ(second->Size, -1);
    EXPECT_FALSE(second->Done);
}

// Each row after the first changes one of the three values, so each value is shown to count by
// itself. The urlCase row shows that addresses are compared with regard to case.
INSTANTIATE_TEST_SUITE_P(
    Files, AddFileTable,
    ::testing::Values(
        AddCase{"same", "https://www.example.com/a.zip", "<tmp>a.zip", "k=1", true},
        AddCase{"otherFile", "https://www.example.com/a.zip", "<tmp>b.zip", "k=1", false},
        AddCase{"otherParams", "https://www.example.com/a.zip", "<tmp>a.zip", "k=2", false},
        AddCase{"noParams", "https://www.example.com/a.zip", "<tmp>a.zip", "", false},
        AddCase{"urlCase", "https://www.example.com/A.zip", "<tmp>a.zip", "k=1", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NetFiles, SizesLookupAndCopies) {
    Owned<TXNetFileCollection> files(host::Construct<TXNetFileCollection>());
    // With no items the size is 0, and all sizes count as known because there is none to miss.
    EXPECT_EQ(files->FirstItemSize(), 0);
    EXPECT_TRUE(files->AllSizesKnown());
    EXPECT_EQ(files->FindByURL(""), nullptr);

    // Parameters come as one text with a line for each and are kept as a list.
    TXNetFileItem* a = files->AddFile("u1", "", "x=1\r\ny=2");
    EXPECT_EQ(a->Params, QStringList({"x=1", "y=2"}));
    // This item never gets a size. The answer is false now because of the first item, and turns
    // true once that one has its 10 bytes.
    TXNetFileItem* dropped = files->AddFile("", "", "");
    EXPECT_FALSE(files->AllSizesKnown());
    a->Size = 10;
    EXPECT_TRUE(files->AllSizesKnown()); // an item without URL does not count
    EXPECT_EQ(files->FirstItemSize(), 10);
    EXPECT_EQ(files->FindByURL("u1"), a);
    EXPECT_EQ(files->FindByURL("U1"), nullptr);
    (void)dropped;

    // The state of a finished transfer is set so that Assign can be seen to copy results as well
    // as the request.
    a->Data = "content";
    a->Done = true;
    Owned<TXNetFileCollection> copy(host::Construct<TXNetFileCollection>());
    copy->Assign(files.get());
    ASSERT_EQ(copy->Count(), 2);
    EXPECT_EQ(copy->Items(0)->URL, "u1");
    EXPECT_EQ(copy->Items(0)->Data, "content");
    EXPECT_EQ(copy->Items(0)->Size, 10);
    EXPECT_TRUE(copy->Items(0)->Done);
    EXPECT_TRUE(copy->Items(0)->IsPost);
}

TEST(NetFiles, JobDataOwnsItsListsAndReader) {
    Owned<TXInternetDataFiler> job(host::Construct<TXInternetDataFiler>());
    ASSERT_NE(job->Servers(), nullptr);
    ASSERT_NE(job->Files(), nullptr);
    // The servers and files exist from the start, but the entry list is null until it is set.
    EXPECT_EQ(job->Toc(), nullptr);
    job->SetToc(host::Construct<TXTocCollection>());
    auto* filer = host::Construct<TXTocItemTagFiler>();
    // The filer is bound to the job's own list, so SetToc has to come first. Both objects are
    // handed over as plain pointers and nothing in the test deletes them.
    filer->Bind(job->Toc(), 0, {});
    job->SetTagFiler(filer);
    EXPECT_EQ(job->TagFiler(), filer);
}

} // namespace
