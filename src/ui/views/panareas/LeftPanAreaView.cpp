/*
 * Owns the top view's layers and rebuilds them from the controller's channel configurations. The
 * input side gets either channel icons dragged through handleManipulator or an ambisonic picture
 * dragged through yawManipulator; the output side gets speaker icons unless it is ambisonic.
 * Configuration changes arrive in parameterChanged and are handed to CoalescedUpdate, which runs
 * the build methods later, while the timer reads positions and yaw and moves the icons and the
 * picture.
 */
#include "ui/views/panareas/LeftPanAreaView.h"

#include "shared/ParameterIds.h"
#include "ui/views/panareas/TopViewMapping.h"

namespace brisel
{

namespace
{
constexpr int topViewRefreshHz = 30;
} // namespace

LeftPanAreaView::LeftPanAreaView(IProcessorStateController& c)
    : handleManipulator(c, *this), yawManipulator(c, *this), controller(c)
{
    controller.addParameterListener(ParameterIds::inputChannelConfig, this);
    controller.addParameterListener(ParameterIds::outputChannelConfig, this);
    startTimerHz(topViewRefreshHz);
    buildSourceGroupComponent();
    buildSpeakerGroupComponent();
}

LeftPanAreaView::~LeftPanAreaView()
{
    controller.removeParameterListener(ParameterIds::inputChannelConfig, this);
    controller.removeParameterListener(ParameterIds::outputChannelConfig, this);
    // The layers go first because the manipulators are declared after them and would otherwise be
    // destroyed before them, while the source layer's destructor still unhooks handleManipulator
    // from its handle.
    ambisonicPicture.reset();
    sourceLayer.reset();
    speakerLayer.reset();
}

void LeftPanAreaView::buildSourceGroupComponent()
{
    // Both input forms are dropped, since a configuration change may switch between icons and
    // picture.
    sourceLayer.reset();
    ambisonicPicture.reset();

    const auto layout = controller.getCurrentChannelConfig(SpeakerLayout::input);
    if (SpeakerLayout::isAmbisonic(layout))
    {
        ambisonicPicture = std::make_unique<AmbisonicVisualizerComponent>();
        addAndMakeVisible(*ambisonicPicture);
        // Bounds are set here because a rebuild does not trigger resized.
        ambisonicPicture->setBounds(getLocalBounds());
        ambisonicPicture->addMouseListener(&yawManipulator, false);
        return;
    }

    sourceLayer = std::make_unique<ChannelSourceGroupComponent>(layout, &handleManipulator);
    addAndMakeVisible(*sourceLayer);
    sourceLayer->setBounds(getLocalBounds());
}

void LeftPanAreaView::buildSpeakerGroupComponent()
{
    speakerLayer.reset();

    const auto layout = controller.getCurrentChannelConfig(SpeakerLayout::output);
    if (SpeakerLayout::isAmbisonic(layout))
        return;

    speakerLayer = std::make_unique<SpeakerGroupComponent>(layout);
    speakerLayer->buildSpeakerComponents();
    // Index 0 puts the speakers behind the input layer in z-order.
    addAndMakeVisible(*speakerLayer, 0);
    speakerLayer->setBounds(getLocalBounds());
}

void LeftPanAreaView::resized()
{
    for (auto* layer :
         {static_cast<juce::Component*>(speakerLayer.get()), static_cast<juce::Component*>(sourceLayer.get()),
          static_cast<juce::Component*>(ambisonicPicture.get())})
        if (layer != nullptr)
            layer->setBounds(getLocalBounds());
}

void LeftPanAreaView::parameterChanged(const juce::String& id, float)
{
    // This only queues the rebuild, because it may run off the message thread and the build
    // methods touch components.
    if (id == ParameterIds::inputChannelConfig)
        pendingSourceRebuild.request(weakThis, [this] { buildSourceGroupComponent(); });
    else if (id == ParameterIds::outputChannelConfig)
        pendingSpeakerRebuild.request(weakThis, [this] { buildSpeakerGroupComponent(); });
}

void LeftPanAreaView::timerCallback()
{
    if (sourceLayer != nullptr)
    {
        controller.getSourceGroupPositionListNonRealtime(sourcePositions);
        // The list can briefly be longer than a layer rebuilt for fewer channels.
        const auto count =
            std::min(sourcePositions.size(), static_cast<size_t>(sourceLayer->getNumSources()));
        for (size_t j = 0; j < count; ++j)
        {
            // Each icon takes its channel's relative top-view point, while the handle below is
            // placed in pixels of the layer.
            const auto centre = topViewRelativePoint(sourcePositions[j]);
            sourceLayer->getSource(static_cast<int>(j)).setCentreRelative(centre.x, centre.y);
        }

        const auto group = topViewRelativePoint(controller.getPosition());
        sourceLayer->getHandle().setCentrePosition(static_cast<int>(sourceLayer->getWidth() * group.x),
                                                   static_cast<int>(sourceLayer->getHeight() * group.y));
    }

    if (ambisonicPicture != nullptr)
    {
        auto& image = ambisonicPicture->getImage();
        const auto yaw = controller.getRangedParameterValue(ParameterIds::panner3DYaw);
        // The rotation replaces the previous transform on each tick and turns about the picture's
        // centre in its parent's coordinates, so the angle never accumulates.
        image.setTransform(
            juce::AffineTransform::rotation(yaw, static_cast<float>(image.getX() + image.getWidth() / 2),
                                            static_cast<float>(image.getY() + image.getHeight() / 2)));
    }
}

} // namespace brisel
