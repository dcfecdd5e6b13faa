// Every source page stands as its table of rows says: each row's control is there under its
// name, inside the container the row names, and shows its caption; a caption from the
// language is never empty in English; Tab meets every control of the page that takes it.
#include "host/owned.h"
#include "tests/appframe/ui_harness.h"
#include "tests/wizard/english_texts.h"
#include "wizard/pages/action_frame.h"
#include "wizard/pages/disk_frame.h"
#include "wizard/pages/file_types_frame.h"
#include "wizard/pages/image_file_frame.h"
#include "wizard/pages/welcome_frame.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>

#include <functional>

using namespace XQV;

namespace {

struct PageCase {
    const char* name;
    std::function<TXCustomQVFrame*()> make;
    std::function<const XLoom::TXControlRows&(TXCustomQVFrame*)> rows;
};

template <typename T> PageCase Page(const char* name) {
    return {name, [] { return host::Construct<T>(); },
            [](TXCustomQVFrame* page) -> const XLoom::TXControlRows& {
                return static_cast<T*>(page)->Rows();
            }};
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
    const XLoom::TXControlRows& rows = GetParam().rows(page.get());
    ASSERT_FALSE(rows.Built().empty());
    for (const XLoom::TXControlRows::TXBuiltRow& built : rows.Built()) {
        const XLoom::TXRow& row = built.Row;
        SCOPED_TRACE(row.Name);
        QWidget* control = built.Control;
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->objectName(), QLatin1String(row.Name));
        EXPECT_EQ(control->parentWidget(), built.Parent);
        EXPECT_TRUE(built.Parent == page.get() || page->isAncestorOf(built.Parent));
        if (row.Caption.Id) {
            EXPECT_FALSE(XLoom::ControlCaption(control).isEmpty()) << std::hex << row.Caption.Id;
            EXPECT_EQ(XLoom::ControlCaption(control), Language.Text(row.Caption.Id));
        } else if (row.Caption.Fixed) {
            EXPECT_EQ(XLoom::ControlCaption(control), QString::fromUtf8(row.Caption.Fixed));
        }
    }
    // Every control of the page that takes the keyboard is in the Tab chain.
    const QList<QWidget*> chain = rows.TabChain();
    for (QWidget* w : page->findChildren<QWidget*>())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(page.get()) &&
            !qobject_cast<QAbstractScrollArea*>(w->parentWidget())) {
            EXPECT_TRUE(chain.contains(w)) << w->objectName().toStdString();
        }
}

INSTANTIATE_TEST_SUITE_P(Pages, PageRows,
                         ::testing::Values(Page<TXQVWelcomeFrm>("Welcome"),
                                           Page<TXQVActionFrm>("Action"), Page<TXQVDiskFrm>("Disk"),
                                           Page<TXQVImageFileFrm>("ImageFile"),
                                           Page<TXQVFileTypesFrm>("FileTypes")),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
