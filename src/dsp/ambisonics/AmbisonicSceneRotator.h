#pragma once

// Rotates an ambisonic scene (orders 1 to 3, ACN, convention in SHEval.h) by the yaw, pitch and roll
// parameters. W passes unchanged. Audio thread only: the 16 x 16 matrix is rebuilt in processBlock,
// and only when an angle or a layout has changed.

#include "shared/ChannelConfig.h"
#include "shared/ParameterHandle.h"
#include "shared/ProcessorBase.h"

#include <array>

namespace brisel
{

class IProcessorStateProvider;

class AmbisonicSceneRotator : public ProcessorBase
{
public:
    /** The orders come from the current input and output layouts and stay fixed. The provider is not
        owned and must outlive the rotator. */
    explicit AmbisonicSceneRotator(const IProcessorStateProvider& provider);

    /** Reads the angles and layouts; true when any differs from the cached value (or nothing is cached
        yet), which then replaces it. */
    bool updateParameterCache();
    /** Rebuilds the rotation blocks when updateParameterCache() reports a change. */
    void updateProcessMatrix();

    void prepareToPlay(double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}

    using ProcessorBase::processBlock;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void reset() override {}

    /** Input and output each of 4, 9 or 16 channels (ambisonic orders 1 to 3). */
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

private:
    static constexpr int maxChannels = 16;

    void computeFirstOrderRotation();
    void storeBlock(int l, const double* block);

    const IProcessorStateProvider& provider;
    const ParameterHandle yawParameter, pitchParameter, rollParameter;
    std::array<double, 9> rotation{};      // first-order block, rows and columns Y, Z, X
    std::array<double, 49> degree2Block{}; // 5 x 5 used
    std::array<double, 49> degree3Block{};
    juce::AudioBuffer<float> workBuffer;
    std::array<float, maxChannels * maxChannels> processMatrix{}; // row = output ACN, column = input ACN

    bool isCacheValid = false;
    float yaw = 0.0f, pitch = 0.0f, roll = 0.0f;
    SpeakerLayout::ID inputConfig = SpeakerLayout::invalid;
    SpeakerLayout::ID outputConfig = SpeakerLayout::invalid;

    int inputOrder;
    int outputOrder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AmbisonicSceneRotator)
};

} // namespace brisel
