// The installer's nested progress nodes on the root's 0..1000 scale.
#include "setup/base/progress_item.h"

#include <gtest/gtest.h>
#include <vector>

using namespace XInstall;

namespace {

TEST(ProgressItem, NestedRangesMapOntoTheRootScale) {
    TXProgressRoot root;
    std::vector<int> seen;
    root.SetOnChange([&](int v) { seen.push_back(v); });
    TXProgressItem top(&root);
    // The item counts 0..100 by default, so position 10 is a tenth of the root's 1000.
    top.SetPosition(10);
    EXPECT_EQ(root.Value(), 100);

    // 30 % from position 10: the child covers 100..400 and ends at parent position 40.
    TXProgressItem* child = top.BeginSubRange(30);
    // Base and Span are in root units, EndPosition in the parent's: 10 of 100 gives 100, 30 of 100
    // gives 300, and 10 + 30 gives 40.
    EXPECT_EQ(child->Base(), 100);
    EXPECT_EQ(child->Span(), 300);
    EXPECT_EQ(child->EndPosition(), 40);
    child->SetPosition(50);
    EXPECT_EQ(root.Value(), 250);

    // 50 % of the child from its middle: a grandchild over 250..400.
    TXProgressItem* grandchild = child->BeginSubRange(50);
    EXPECT_EQ(grandchild->Base(), 250);
    EXPECT_EQ(grandchild->Span(), 150);
    grandchild->SetPosition(200); // capped at Max
    EXPECT_EQ(grandchild->Position(), 100);
    EXPECT_EQ(root.Value(), 400);
    // Ending a child moves its parent to the child's EndPosition, here 50 + 50, and detaches it,
    // so the pointer is not used afterwards.
    grandchild->End();
    EXPECT_EQ(child->Child(), nullptr);
    EXPECT_EQ(child->Position(), 100);

    child->End();
    EXPECT_EQ(top.Child(), nullptr);
    EXPECT_EQ(top.Position(), 40);
    EXPECT_EQ(root.Value(), 400);

    TXProgressItem* step = top.BeginStep();
    // A step is one parent position wide: 40 to 41, which is 10 on the root.
    EXPECT_EQ(step->EndPosition(), 41);
    EXPECT_EQ(step->Span(), 10);
    step->End();
    EXPECT_EQ(top.Position(), 41);

    top.End();
    EXPECT_EQ(root.Value(), 1000);
    EXPECT_EQ(seen.back(), 1000);
}

TEST(ProgressItem, RootIgnoresLowerValuesAndSwallowsHandlerFailures) {
    TXProgressRoot root;
    int calls = 0;
    root.SetOnChange([&](int) {
        ++calls;
        throw std::runtime_error("display gone");
    });
    root.Receive(500);
    root.Receive(300); // lower: ignored
    EXPECT_EQ(root.Value(), 500);
    root.Receive(0); // a restart is taken
    EXPECT_EQ(root.Value(), 0);
    // Of three values only 500 and 0 reach the handler, and neither exception leaves Receive.
    EXPECT_EQ(calls, 2);
}

TEST(ProgressItem, MaxChangesKeepTheFractionOrCapThePosition) {
    TXProgressRoot root;
    TXProgressItem top(&root);
    top.SetPosition(50);
    top.AddMax(100); // 50 of 100 becomes 100 of 200
    EXPECT_EQ(top.Max(), 200);
    EXPECT_EQ(top.Position(), 100);
    // Unlike AddMax, SetMax does not rescale: 100 of 200 becomes 40 of 40.
    top.SetMax(40);
    EXPECT_EQ(top.Position(), 40);
    top.SetPosition(20);
    // 20 of 40 is 500. Had the capped 40 of 40 been reported as 1000, the root would have ignored
    // this lower value.
    EXPECT_EQ(root.Value(), 500);
}

} // namespace
