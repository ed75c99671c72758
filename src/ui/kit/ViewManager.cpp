/*
 * Keeps every view the script creates, each paired with its layout node, in a table keyed by ids
 * handed out from a counter, plus a reverse table from layout node to id so walks over the layout
 * tree can find table entries. The root is the exception: its id answers with the unowned root
 * view and the owned root layout node, and it never appears in the entries table. Views are built
 * by registered factories, linked into both trees by insertChild, and unlinked and destroyed
 * child-first by removeChild. Layout runs from the root layout node and is then applied to its
 * direct children.
 */
#include "ui/kit/ViewManager.h"

#include <stdexcept>

namespace blueprint
{

ViewManager::ViewManager(View* rootIn) : root(rootIn), rootShadow(std::make_unique<ShadowView>(rootIn))
{
    // The root's layout node gets an id in the reverse table like any other node.
    idsByShadow[rootShadow.get()] = rootId;
    // "View" is available from the start as a plain view with a layout node; registering "View"
    // again replaces this factory.
    registerViewType("View", [] { return withLayoutNode(std::make_unique<View>()); });
}

ViewManager::ViewPair ViewManager::withLayoutNode(std::unique_ptr<View> view)
{
    auto shadow = std::make_unique<ShadowView>(view.get());
    return {std::move(view), std::move(shadow)};
}

ViewManager::~ViewManager()
{
    clearViewTables();
}

void ViewManager::registerViewType(const juce::String& name, ViewFactory factory)
{
    factories[name] = std::move(factory);
}

juce::StringArray ViewManager::getViewTypeNames() const
{
    juce::StringArray names;
    for (const auto& [name, factory] : factories)
        names.add(name);
    return names;
}

ViewId ViewManager::createViewInstance(const juce::String& typeName)
{
    auto factory = factories.find(typeName);
    if (factory == factories.end())
        throw std::invalid_argument(("Unknown view type: " + typeName).toStdString());

    auto [view, shadow] = factory->second();
    if (view == nullptr || shadow == nullptr)
        throw std::runtime_error(("The factory of " + typeName + " made no view").toStdString());

    // Named after its element type (name and component ID), so tests and debuggers can read a tree of
    // views back by type.
    view->setName(typeName);
    view->setComponentID(typeName);
    // lastId starts equal to rootId and is pre-incremented, so the first view gets id 2, the next
    // 3, and so on; ids of destroyed views are never handed out again.
    const ViewId id = ++lastId;
    // The reverse entry lets destroySubtree turn this layout node back into its id when it is
    // found among a parent's children.
    idsByShadow[shadow.get()] = id;
    entries[id] = Entry{id, std::move(view), std::move(shadow)};
    return id;
}

ViewManager::Entry& ViewManager::getEntry(ViewId id) const
{
    auto found = entries.find(id);
    if (found == entries.end())
        throw std::invalid_argument(("Unknown view id: " + juce::String(id)).toStdString());
    return const_cast<Entry&>(found->second);
}

View* ViewManager::getViewHandle(ViewId id) const
{
    // The root is answered before the table lookup because it is never stored in entries.
    if (id == rootId)
        return root;
    auto found = entries.find(id);
    return found == entries.end() ? nullptr : found->second.view.get();
}

ShadowView* ViewManager::getShadowViewHandle(ViewId id) const
{
    if (id == rootId)
        return rootShadow.get();
    auto found = entries.find(id);
    return found == entries.end() ? nullptr : found->second.shadow.get();
}

void ViewManager::setViewProperty(ViewId id, const juce::Identifier& name, const juce::var& value)
{
    auto* view = getViewHandle(id);
    if (view == nullptr)
        throw std::invalid_argument(("Unknown view id: " + juce::String(id)).toStdString());
    view->setProperty(name, value);
}

void ViewManager::insertChild(ViewId parent, ViewId child, int index)
{
    auto* parentView = getViewHandle(parent);
    auto* parentShadow = getShadowViewHandle(parent);
    // Throws for an unknown child id, and also for the root id, since the root has no entry, so
    // the root can never be inserted as a child.
    auto& entry = getEntry(child);
    if (parentView == nullptr)
        throw std::invalid_argument(("Unknown view id: " + juce::String(parent)).toStdString());

    // A view that is already attached somewhere is first taken out of its current component
    // parent, so it ends up with one component parent only.
    if (auto* oldParent = entry.view->getParentComponent())
        oldParent->removeChildComponent(entry.view.get());
    parentView->addChild(entry.view.get(), index);
    // parentShadow is non-null here, because it comes from the same root or entry as parentView,
    // which was checked above.
    parentShadow->addChild(entry.shadow.get(), index);
}

void ViewManager::removeChild(ViewId parent, ViewId child)
{
    auto* parentShadow = getShadowViewHandle(parent);
    // Checking the child first means the getEntry call below cannot throw.
    if (parentShadow == nullptr || entries.count(child) == 0)
        throw std::invalid_argument("Unknown view id in removeChild");
    parentShadow->removeChild(getEntry(child).shadow.get());
    // destroySubtree also detaches the view from its component parent before freeing it.
    destroySubtree(child);
}

void ViewManager::destroySubtree(ViewId id)
{
    auto found = entries.find(id);
    if (found == entries.end())
        return;

    // Loops over a copy of the child list, so the loop does not depend on that list staying
    // unchanged while children are destroyed. Children go first, so every descendant is erased
    // before its parent; at() throws std::out_of_range for a layout child that has no id.
    for (auto* childShadow : std::vector<ShadowView*>(found->second.shadow->getChildren()))
        destroySubtree(idsByShadow.at(childShadow));

    auto& view = found->second.view;
    // The component is detached before erase frees it, so its parent keeps no pointer to a freed
    // view.
    if (auto* parent = view->getParentComponent())
        parent->removeChildComponent(view.get());
    // The reverse entry is erased first, while the layout node it is keyed by still exists.
    idsByShadow.erase(found->second.shadow.get());
    entries.erase(found);
}

void ViewManager::performRootShadowTreeLayout()
{
    // The layout fills the root's local bounds; for example, a 400 by 300 root lays out in (0, 0,
    // 400, 300).
    rootShadow->computeLayout(root->getLocalBounds().toFloat());
    // Only the direct children of the root are flushed; the root itself takes no layout.
    for (auto* child : rootShadow->getChildren())
        child->flushLayout();
}

void ViewManager::clearViewTables()
{
    // Loops over a copy, because removeChild changes the root's child list during the loop.
    for (auto* child : std::vector<ShadowView*>(rootShadow->getChildren()))
    {
        rootShadow->removeChild(child);
        destroySubtree(idsByShadow.at(child));
    }
    // Views the script created but never attached.
    while (!entries.empty())
        destroySubtree(entries.begin()->first);
}

} // namespace blueprint
