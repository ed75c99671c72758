/*
 * Runs the embedded interface script in a headless view-kit root to learn where each native
 * element lands in a window of a given size. The script's bytes go to a temporary file. Before the
 * file is evaluated, every native type name is registered as a plain view, and the four parameter
 * methods the script calls are registered as stubs. Then the mode event is dispatched, the root is
 * laid out, and the view tree is flattened in tree order. `ScriptLayout` then answers lookups by
 * type and property.
 */
#include "ScriptLayout.h"

#include "shared/EmbeddedResources.h"
#include "ui/kit/ReactApplicationRoot.h"
#include "ui/kit/TemporaryScriptFile.h"
#include "ui/views/registries/NativeViewTypes.h"

#include <stdexcept>

namespace artwork
{

// Linear scan returning copies. The vector is empty when no element has the type.
std::vector<LaidOutElement> ScriptLayout::ofType(const juce::String& type) const
{
    std::vector<LaidOutElement> found;
    for (const auto& element : elements)
        if (element.type == type)
            found.push_back(element);
    return found;
}

// Returns the first match in tree order; a null name matches any element of the type. The
// reference points into `elements`, so it is valid only while this layout lives. When nothing
// matches, the exception's message names the type, property and value.
const LaidOutElement& ScriptLayout::find(const juce::String& type, const char* name,
                                         const juce::String& value) const
{
    for (const auto& element : elements)
        if (element.type == type && (name == nullptr || element.prop(name) == value))
            return element;
    throw std::out_of_range(("no " + type + " " + juce::String(name) + " " + value).toStdString());
}

namespace
{
void installPlainViews(blueprint::ReactApplicationRoot& root)
{
    // Each native type gets a plain `View` paired with a `ShadowView` that wraps the same view, so
    // the layout the shadow computes is applied to that view. The pair takes ownership of both.
    for (const auto* name : brisel::nativeViewTypeNames)
        root.getViewManager().registerViewType(
            name,
            []
            {
                auto view = std::make_unique<blueprint::View>();
                auto shadow = std::make_unique<blueprint::ShadowView>(view.get());
                return blueprint::ViewManager::ViewPair(std::move(view), std::move(shadow));
            });
    // Each of the four methods answers with a new empty object, so the script's parameter calls
    // return something without reaching a host.
    for (const auto* method : {"beginParameterChangeGesture", "setParameterValueNotifyingHost",
                               "endParameterChangeGesture", "getParameterValue"})
        root.getEngine().registerNativeMethod(method, [](const juce::var::NativeFunctionArgs&)
                                              { return juce::var(new juce::DynamicObject()); });
}

// Depth first, parent before children, with bounds mapped into the root's coordinates. A child
// that is not a `blueprint::View` is skipped together with its subtree. Elements named "View" are
// not recorded but are still descended into.
void collect(const juce::Component& root, const juce::Component& c, std::vector<LaidOutElement>& out)
{
    for (auto* child : c.getChildren())
    {
        auto* view = dynamic_cast<const blueprint::View*>(child);
        if (view == nullptr)
            continue;
        if (view->getName() != "View")
            out.push_back({view->getName(), root.getLocalArea(view, view->getLocalBounds()).toFloat(),
                           view->getProperties()});
        collect(root, *view, out);
    }
}
} // namespace

ScriptLayout layOutInterfaceScript(bool advanced, juce::Rectangle<int> window)
{
    const auto script = brisel::getEmbeddedResource("main.js");
    if (script.isEmpty())
        throw std::runtime_error("main.js is not embedded");
    brisel::TemporaryScriptFile file(script.data, script.size, "artwork.main.js");
    if (!file.isReady())
        throw std::runtime_error("cannot write the interface script");

    blueprint::ReactApplicationRoot root;
    root.setBounds(window);
    // The hook runs just before the bundle is evaluated, so the plain view types and stub methods
    // exist by the script's first render. Capturing `root` by reference works because it outlives
    // `evaluate`.
    root.beforeBundleEvaluated = [&root](const juce::File&) { installPlainViews(root); };
    root.evaluate(file.getFile());
    // The mode is set after evaluation and the root laid out afterwards, so the collected bounds
    // reflect the chosen mode.
    root.dispatchEvent("CONFIG_STATE_CHANGE", "isAdvanced", advanced);
    root.resized();

    ScriptLayout layout{window, {}};
    collect(root, root, layout.elements);
    return layout;
}

} // namespace artwork
