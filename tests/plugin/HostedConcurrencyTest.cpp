// Parameters changed on other threads while the built VST3 processes: first a control thread that
// sets every parameter (the layouts too) as fast as it can, then automation on the audio thread. The
// output stays finite and within the clip, and the saved state holds the last value set of each.
#include "plugin/PluginProcessor.h"
#include "support/HostedPlugin.h"
#include "support/HostedState.h"
#include "support/MessageLoop.h"
#include "support/OutputChecks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

namespace
{
constexpr int maximumBlockSize = 512;
constexpr int numPluginParameters = 24; // the wrapper's bypass that follows is its own

class HostedConcurrency : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plugin->prepareToPlay(48000.0, maximumBlockSize);
        for (int index = 0; index < numPluginParameters; ++index)
            parameters.push_back(plugin->getParameters()[index]);

        // Every parameter starts from a set value, so that each one's last value is a set one.
        std::mt19937 random(3);
        for (size_t index = 0; index < parameters.size(); ++index)
            setParameter(index, std::uniform_real_distribution<float>(0.0f, 1.0f)(random));
    }

    void TearDown() override { plugin->releaseResources(); }

    /** Sets a parameter as a host does and remembers the value. */
    void setParameter(size_t index, float value)
    {
        parameters[index]->setValue(value);
        lastValues[index] = value;
        ++changes;
    }

    void setRandomParameter(std::mt19937& random)
    {
        setParameter(static_cast<size_t>(random() % numPluginParameters),
                     std::uniform_real_distribution<float>(0.0f, 1.0f)(random));
    }

    /** Processes noise in blocks of random size until told to stop, calling `beforeBlock` first. */
    void runAudioThread(const std::function<void(std::mt19937&)>& beforeBlock)
    {
        std::mt19937 random(5);
        std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
        juce::AudioBuffer<float> buffer(2, maximumBlockSize);
        juce::MidiBuffer midi;
        while (!stop)
        {
            beforeBlock(random);
            buffer.setSize(2, 1 + static_cast<int>(random() % maximumBlockSize), false, false, true);
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample(channel, i, noise(random));
            plugin->processBlock(buffer, midi);
            findings.inspect(buffer, 2);
        }
    }

    /** Runs the message loop while the threads work, then stops and joins them. */
    void runFor(int milliseconds, std::vector<std::thread>& threads)
    {
        vantortest::pumpMessages(milliseconds);
        stop = true;
        for (auto& thread : threads)
            thread.join();
    }

    void expectCleanOutputAndLastValuesSaved()
    {
        EXPECT_GT(findings.blocks, 200);
        EXPECT_GT(changes, 1000);
        EXPECT_EQ(findings.nonFiniteSamples, 0);
        EXPECT_EQ(findings.samplesBeyondClip, 0);

        // One more block delivers what the host still queues for the audio thread.
        juce::AudioBuffer<float> buffer(2, maximumBlockSize);
        juce::MidiBuffer midi;
        plugin->processBlock(buffer, midi);
        vantortest::flushMessageQueue();

        juce::MemoryBlock saved;
        plugin->getStateInformation(saved);
        const auto envelope = vantortest::readPluginEnvelope(saved);
        ASSERT_NE(envelope, nullptr);
        const auto stored = vantortest::readParameterValues(*envelope);

        // The processor's own parameters turn stored values back into texts.
        brisel::VantorAudioProcessor reference;
        for (int index = 0; index < numPluginParameters; ++index)
        {
            auto* parameter = dynamic_cast<juce::RangedAudioParameter*>(reference.getParameters()[index]);
            ASSERT_TRUE(stored.contains(parameter->paramID)) << parameter->paramID;
            const auto storedValue = static_cast<float>(stored[parameter->paramID]);
            EXPECT_EQ(parameter->getText(parameter->convertTo0to1(storedValue), 128),
                      parameter->getText(lastValues[static_cast<size_t>(index)], 128))
                << parameter->paramID;
        }
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin = vantortest::loadBuiltPlugin();
    std::vector<juce::AudioProcessorParameter*> parameters;
    std::vector<float> lastValues = std::vector<float>(numPluginParameters, 0.0f);
    std::atomic<bool> stop{false};
    long long changes = 0;
    vantortest::OutputFindings findings;
};

TEST_F(HostedConcurrency, EveryParameterSetFromAnotherThread)
{
    std::vector<std::thread> threads;
    threads.emplace_back([this] { runAudioThread([](std::mt19937&) {}); });
    threads.emplace_back(
        [this]
        {
            std::mt19937 random(9);
            while (!stop)
                setRandomParameter(random);
        });
    runFor(2000, threads);
    expectCleanOutputAndLastValuesSaved();
}

TEST_F(HostedConcurrency, AutomationOnTheAudioThread)
{
    std::vector<std::thread> threads;
    threads.emplace_back(
        [this]
        {
            runAudioThread(
                [this](std::mt19937& random)
                {
                    for (int n = 0; n < 8; ++n)
                        setRandomParameter(random);
                });
        });
    runFor(2000, threads);
    expectCleanOutputAndLastValuesSaved();
}

} // namespace
