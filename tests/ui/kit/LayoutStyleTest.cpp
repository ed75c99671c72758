// Flexbox layout of the kit: web defaults, percent lengths, margins, aspect ratio, positioning.
#include "ui/kit/ViewManager.h"

#include <gtest/gtest.h>

namespace
{
using Props = std::vector<std::pair<const char*, juce::var>>;

// root is a plain View given fixed bounds in each test, and the manager lays out the views
// inserted under it.
struct Fixture
{
    blueprint::View root;
    blueprint::ViewManager manager{&root};

    // Properties are set before the view is inserted, and -1 appends it after its siblings.
    int add(int parent, const Props& props)
    {
        const int id = manager.createViewInstance("View");
        for (const auto& [name, value] : props)
            manager.setViewProperty(id, name, value);
        manager.insertChild(parent, id, -1);
        return id;
    }

    juce::Rectangle<int> bounds(int id) const { return manager.getViewHandle(id)->getBounds(); }
};
} // namespace

TEST(Layout, FollowsWebDefaultsAndStyleProperties)
{
    struct Case
    {
        const char* name;
        Props container;
        std::vector<Props> children;
        std::vector<juce::Rectangle<int>> expected;
    };
    // Root is 400 x 200 and the container fills it. Shrink: 300 + 200 overflow by 100, which is
    // shared 3:2 by basis, giving 240 and 160. Percent margins use the width: 10% of 400 is a top
    // margin of 40, and 5% is 20 on each side, leaving 360. Centre with margin-left -40: (400 -
    // 60) / 2 - 40 = 130. Relative top 5% of 200 is 10, and right/bottom insets give 400 - 10 - 30
    // = 360 and 200 - 20 - 40 = 140.
    const std::vector<Case> cases = {
        {"row and stretch by default",
         {},
         {{{"width", "25%"}}, {{"width", 50}}},
         {{0, 0, 100, 200}, {100, 0, 50, 200}}},
        {"column, percent of parent",
         {{"flex-direction", "column"}},
         {{{"height", "10%"}, {"width", "50%"}}, {{"flex-grow", 1}}},
         {{0, 0, 200, 20}, {0, 20, 400, 180}}},
        {"percent margins refer to the width",
         {{"flex-direction", "column"}},
         {{{"height", 10}, {"margin-top", "10%"}, {"margin-horizontal", "5%"}}},
         {{20, 40, 360, 10}}},
        {"specific margin wins over the axis",
         {},
         {{{"width", 10}, {"margin-horizontal", 5}, {"margin-left", 30}}},
         {{30, 0, 10, 200}}},
        {"aspect ratio from the width", {}, {{{"width", "25%"}, {"aspect-ratio", 2}}}, {{0, 0, 100, 50}}},
        {"shrink weighs by basis",
         {},
         {{{"width", 300}}, {{"width", 200}}},
         {{0, 0, 240, 200}, {240, 0, 160, 200}}},
        {"absolute leaves the flow",
         {},
         {{{"position", "absolute"}, {"width", "100%"}, {"height", "100%"}},
          {{"width", 10}, {"margin-left", 5}}},
         {{0, 0, 400, 200}, {5, 0, 10, 200}}},
        {"absolute with insets",
         {},
         {{{"position", "absolute"}, {"right", 10}, {"bottom", 20}, {"width", 30}, {"height", 40}}},
         {{360, 140, 30, 40}}},
        {"relative offset moves after layout",
         {},
         {{{"width", 10}, {"left", 7}, {"top", "5%"}}},
         {{7, 10, 10, 200}}},
        {"align-items center with margins",
         {{"flex-direction", "column"}, {"align-items", "center"}},
         {{{"width", 100}, {"height", 10}, {"margin-left", -40}}},
         {{130, 0, 100, 10}}},
        {"align-items flex-end",
         {{"align-items", "flex-end"}},
         {{{"width", 10}, {"height", 50}}},
         {{0, 150, 10, 50}}},
    };

    for (const auto& c : cases)
    {
        Fixture f;
        f.root.setBounds(0, 0, 400, 200);
        const int container = f.add(f.manager.getRootViewId(), {{"width", "100%"}, {"height", "100%"}});
        for (const auto& [name, value] : c.container)
            f.manager.setViewProperty(container, name, value);
        std::vector<int> ids;
        for (const auto& child : c.children)
            ids.push_back(f.add(container, child));
        // Bounds change only when this layout pass runs.
        f.manager.performRootShadowTreeLayout();
        for (size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ(f.bounds(ids[i]), c.expected[i]) << c.name << ", child " << i;
    }
}

TEST(Layout, ChildOrderFollowsInsertAndRemovalDestroysSubtrees)
{
    Fixture f;
    f.root.setBounds(0, 0, 300, 100);
    const int a = f.add(f.manager.getRootViewId(), {{"width", 100}});
    const int b = f.add(f.manager.getRootViewId(), {{"width", 100}});
    const int inner = f.add(b, {{"width", 10}});
    const int c = f.manager.createViewInstance("View");
    f.manager.setViewProperty(c, "width", 100);
    // Index 0 puts c before a and b, both in layout and as the root's first child component.
    f.manager.insertChild(f.manager.getRootViewId(), c, 0);
    f.manager.performRootShadowTreeLayout();
    EXPECT_EQ(f.bounds(c).getX(), 0);
    EXPECT_EQ(f.bounds(a).getX(), 100);
    EXPECT_EQ(f.root.getChildComponent(0), f.manager.getViewHandle(c));

    // Removing b destroys it and its child inner, so both handles become null and only two root
    // children remain.
    f.manager.removeChild(f.manager.getRootViewId(), b);
    EXPECT_EQ(f.manager.getViewHandle(b), nullptr);
    EXPECT_EQ(f.manager.getViewHandle(inner), nullptr);
    EXPECT_EQ(f.root.getNumChildComponents(), 2);
    // An unregistered view type throws std::invalid_argument.
    EXPECT_THROW(f.manager.createViewInstance("NoSuchView"), std::invalid_argument);
}
