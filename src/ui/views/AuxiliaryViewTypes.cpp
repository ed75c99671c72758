/*
 * Registers ten of the script's view types, each with a factory that builds a new view from its
 * stored constructor arguments and pairs it with a new layout node.
 */
#include "ui/views/AuxiliaryViewTypes.h"

#include "ui/views/AboutBGView.h"
#include "ui/views/AboutTextView.h"
#include "ui/views/AdvancedModeSwitch.h"
#include "ui/views/BackgroundImageView.h"
#include "ui/views/DarkModeSwitch.h"
#include "ui/views/HelpButton.h"
#include "ui/views/LevelMeterView.h"
#include "ui/views/ModalView.h"
#include "ui/views/ProductLogo.h"

namespace brisel
{

namespace
{
// The arguments are captured by copy into the factory, so a reference argument has to be passed as
// a pointer or wrapped in std::ref or std::cref; each call builds a new view from the same stored
// copies.
template <typename ViewType, typename... Args>
void registerType(blueprint::ViewManager& viewManager, const char* name, Args... args)
{
    viewManager.registerViewType(name,
                                 [args...]
                                 {
                                     auto view = std::make_unique<ViewType>(args...);
                                     auto shadow = std::make_unique<blueprint::ShadowView>(view.get());
                                     return blueprint::ViewManager::ViewPair(std::move(view),
                                                                             std::move(shadow));
                                 });
}
} // namespace

void registerAuxiliaryViewTypes(blueprint::ViewManager& viewManager, const AuxiliaryViewSources& sources)
{
    // The pointer and the reference wrapper make every factory refer back to the sources, which
    // must outlive every call of those factories.
    auto* levels = &sources.levels;
    auto configTree = std::ref(sources.configTree);
    registerType<LevelMeterView>(viewManager, "InputLevelMeterView", levels, SpeakerLayout::input);
    registerType<LevelMeterView>(viewManager, "OutputLevelMeterView", levels, SpeakerLayout::output);
    registerType<BackgroundImageView>(viewManager, "BackgroundImageView", configTree);
    // std::cref gives ModalView read-only access to the tree; glContext is stored in the factory
    // as it is.
    registerType<ModalView>(viewManager, "ModalView", std::cref(sources.configTree), sources.glContext);
    registerType<AdvancedModeSwitch>(viewManager, "AdvancedModeSwitch", configTree);
    registerType<AboutBGView>(viewManager, "AboutBGView");
    registerType<AboutTextView>(viewManager, "AboutTextView");
    registerType<DarkModeSwitch>(viewManager, "DarkModeSwitch", configTree);
    registerType<HelpButton>(viewManager, "HelpButton");
    registerType<ProductLogo>(viewManager, "ProductLogo");
}

} // namespace brisel
