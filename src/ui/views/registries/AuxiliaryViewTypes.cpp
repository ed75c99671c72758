/*
 * Registers the auxiliary views' factories with the view manager. Each factory keeps copies of the
 * arguments given at registration and builds a fresh view from them on every call.
 */
#include "ui/views/registries/AuxiliaryViewTypes.h"

#include "ui/views/panels/AboutBGView.h"
#include "ui/views/panels/AboutTextView.h"
#include "ui/views/panels/BackgroundImageView.h"
#include "ui/views/panels/ModalView.h"
#include "ui/views/panels/ProductLogo.h"
#include "ui/views/registries/NativeViewTypes.h"
#include "ui/views/widgets/AdvancedModeSwitch.h"
#include "ui/views/widgets/DarkModeSwitch.h"
#include "ui/views/widgets/HelpButton.h"
#include "ui/views/widgets/LevelMeterView.h"

namespace brisel
{

namespace
{
// Args are taken by value and captured by copy, so shared objects must be passed as pointers or
// std::ref wrappers to reach each view as the same object.
template <typename ViewType, typename... Args>
void registerType(blueprint::ViewManager& viewManager, const char* name, Args... args)
{
    viewManager.registerViewType(
        name,
        [args...] { return blueprint::ViewManager::withLayoutNode(std::make_unique<ViewType>(args...)); });
}
} // namespace

void registerAuxiliaryViewTypes(blueprint::ViewManager& viewManager, const AuxiliaryViewSources& sources)
{
    auto* levels = &sources.levels;
    // The wrapper converts to juce::ValueTree& in each constructor, so every view refers to the
    // sources' tree, which must outlive them all.
    auto configTree = std::ref(sources.configTree);
    registerType<LevelMeterView>(viewManager, viewtype::inputLevelMeter, levels, SpeakerLayout::input);
    registerType<LevelMeterView>(viewManager, viewtype::outputLevelMeter, levels, SpeakerLayout::output);
    registerType<BackgroundImageView>(viewManager, viewtype::backgroundImage, configTree);
    // ModalView takes a const tree, so it gets a const wrapper. The context pointer, which may be
    // null, is copied.
    registerType<ModalView>(viewManager, viewtype::modal, std::cref(sources.configTree), sources.glContext);
    registerType<AdvancedModeSwitch>(viewManager, viewtype::advancedModeSwitch, configTree);
    registerType<AboutBGView>(viewManager, viewtype::aboutBG);
    registerType<AboutTextView>(viewManager, viewtype::aboutText);
    registerType<DarkModeSwitch>(viewManager, viewtype::darkModeSwitch, configTree);
    registerType<HelpButton>(viewManager, viewtype::helpButton);
    registerType<ProductLogo>(viewManager, viewtype::productLogo);
}

} // namespace brisel
