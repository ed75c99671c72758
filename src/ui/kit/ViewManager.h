#pragma once

// Registry of the native view types the script may create by name, and owner of every view and layout
// node the script created, addressed by id. Owned by ReactApplicationRoot; message thread only.

#include "ui/kit/ShadowView.h"
#include "ui/kit/View.h"

#include <functional>
#include <map>
#include <memory>

namespace blueprint
{

using ViewId = int;

class ViewManager
{
public:
    using ViewPair = std::pair<std::unique_ptr<View>, std::unique_ptr<ShadowView>>;
    using ViewFactory = std::function<ViewPair()>;

    /** root is the view the script's top-level elements go into; it is not owned. */
    explicit ViewManager(View* root);
    ~ViewManager();

    /** A factory's result: the view and the layout node that places it. */
    static ViewPair withLayoutNode(std::unique_ptr<View> view);

    /** Makes `name` creatable from the script; registering a name again replaces its factory. */
    void registerViewType(const juce::String& name, ViewFactory factory);

    bool hasViewType(const juce::String& name) const { return factories.count(name) > 0; }

    /** The names of the registered types, in name order. */
    juce::StringArray getViewTypeNames() const;

    /** Builds an element of a registered type, its view named after the type; throws std::invalid_argument
     * for an unknown one. */
    ViewId createViewInstance(const juce::String& typeName);

    ViewId getRootViewId() const noexcept { return rootId; }

    /** The view with this id, or null. */
    View* getViewHandle(ViewId id) const;
    ShadowView* getShadowViewHandle(ViewId id) const;

    void setViewProperty(ViewId id, const juce::Identifier& name, const juce::var& value);

    /** Moves child under parent at index (-1 appends). */
    void insertChild(ViewId parent, ViewId child, int index);

    /** Detaches child from parent and destroys it with its whole subtree. */
    void removeChild(ViewId parent, ViewId child);

    /** Lays the whole tree out in the root's bounds and applies the result. */
    void performRootShadowTreeLayout();

    /** Destroys every view the script created; the root stays. */
    void clearViewTables();

private:
    struct Entry
    {
        ViewId id;
        std::unique_ptr<View> view;
        std::unique_ptr<ShadowView> shadow;
    };

    Entry& getEntry(ViewId id) const;
    void destroySubtree(ViewId id);

    View* root;
    ViewId rootId = 1;
    ViewId lastId = 1;
    std::unique_ptr<ShadowView> rootShadow;
    std::map<ViewId, Entry> entries;
    std::map<const ShadowView*, ViewId> idsByShadow;
    std::map<juce::String, ViewFactory> factories;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ViewManager)
};

} // namespace blueprint
