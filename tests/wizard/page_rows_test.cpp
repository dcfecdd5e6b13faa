// Every source page stands as its table of rows says: each row's control is there under its
// name, inside the control the row names, and shows its caption; a caption from the
// language is never empty in English.
#include "host/owned.h"
#include "tests/appframe/ui_harness.h"
#include "tests/wizard/english_texts.h"
#include "wizard/pages/action_frame.h"
#include "wizard/pages/disk_frame.h"
#include "wizard/pages/file_types_frame.h"
#include "wizard/pages/image_file_frame.h"
#include "wizard/pages/welcome_frame.h"

#include <gtest/gtest.h>

#include <functional>

using namespace XQV;

namespace {

struct PageCase {
    const char* name;
    std::function<TXCustomQVFrame*()> make;
    std::function<std::span<const TXPageRow>()> rows;
};

template <typename T> PageCase Page(const char* name) {
    return {name, [] { return host::Construct<T>(); }, &T::Rows};
}

void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.name;
}

class PageRows : public ui_testing::AppUiTest, public ::testing::WithParamInterface<PageCase> {
protected:
    void SetUp() override {
        AppUiTest::SetUp();
        LoadEnglishTexts(Language);
    }
    ui_testing::FakeLanguage Language;
};

TEST_P(PageRows, StandAsTheTableSays) {
    host::Owned<TXCustomQVFrame> page(GetParam().make());
    for (const TXPageRow& row : GetParam().rows()) {
        SCOPED_TRACE(row.Name);
        QWidget* control = RowControl<QWidget>(page.get(), row.Name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->parentWidget(),
                  row.Parent ? RowControl<QWidget>(page.get(), row.Parent) : page.get());
        if (row.TextId) {
            EXPECT_FALSE(ControlCaption(control).isEmpty()) << std::hex << row.TextId;
            EXPECT_EQ(ControlCaption(control), Language.Text(row.TextId));
        } else if (row.Caption) {
            EXPECT_EQ(ControlCaption(control), QString::fromUtf8(row.Caption));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, PageRows,
                         ::testing::Values(Page<TXQVWelcomeFrm>("Welcome"),
                                           Page<TXQVActionFrm>("Action"), Page<TXQVDiskFrm>("Disk"),
                                           Page<TXQVImageFileFrm>("ImageFile"),
                                           Page<TXQVFileTypesFrm>("FileTypes")),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
