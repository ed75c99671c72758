// Saving and restoring the plug-in state envelope, including blobs a host should never send.
#include "plugin/PluginStateEnvelope.h"
#include "plugin/PluginProcessor.h"
#include "shared/ConfigStateProperties.h"
#include "support/DebugLogCapture.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <thread>

#include <random>
#include <sstream>

namespace
{
using brisel::VantorAudioProcessor;
namespace Config = brisel::ConfigStateProperties;

// The exact text the processor logs when a restored envelope names a different version. The
// version tests count it in captured debug output, so it must match character for character.
constexpr auto versionMessage = "Plugin versions are diffrent between program and stored setting.";

// Serialises through getStateInformation, as a host asks for state.
juce::MemoryBlock saveState(VantorAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation(block);
    return block;
}

// Reads the blob with JUCE's binary XML reader, which checks the header that copyXmlToBinary
// writes and returns nullptr if the header or the XML is invalid. The corrupt-blob test relies on
// that nullptr.
std::unique_ptr<juce::XmlElement> envelopeOf(const juce::MemoryBlock& block)
{
    return juce::AudioProcessor::getXmlFromBinary(block.getData(), static_cast<int>(block.getSize()));
}

// Wraps an edited envelope in the same binary framing that envelopeOf reads back, so hand-built or
// altered envelopes reach setStateInformation the way a host delivers them.
juce::MemoryBlock makeBlob(const juce::XmlElement& envelope)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary(envelope, block);
    return block;
}

// Drains the message queue after restoring, so the result is in place even when the restore was
// posted rather than applied inside the call.
void restoreAndWait(VantorAudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
    vantortest::flushMessageQueue();
}

// Overlapping matches count too, because each search resumes one character past the previous hit.
// For example, "aa" in "aaa" counts 2.
int countOccurrences(const std::string& text, const std::string& what)
{
    int count = 0;
    for (auto position = text.find(what); position != std::string::npos;
         position = text.find(what, position + 1))
        ++count;
    return count;
}

TEST(PluginState, FreshInstanceSavesVersionAndConfigFlags)
{
    VantorAudioProcessor processor;
    const auto envelope = envelopeOf(saveState(processor));

    ASSERT_NE(envelope, nullptr);
    EXPECT_EQ(envelope->getTagName(), "PluginState");
    EXPECT_EQ(envelope->getStringAttribute("Brisel_Vantor_Version"), "1.11.0");

    // The config tree is nested as text inside one attribute. It is a whole XML document with a
    // declaration and CRLF line ends, so it has to be parsed a second time.
    const auto configText = envelope->getStringAttribute("ConfigState");
    EXPECT_TRUE(configText.startsWith("<?xml"));
    EXPECT_TRUE(configText.contains("\r\n"));
    const auto config = juce::parseXML(configText);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->getTagName(), "ConfigState");
    EXPECT_EQ(config->getStringAttribute("isAdvanced"), "0");
    EXPECT_EQ(config->getStringAttribute("isDark"), "0");
}

// A host reads the state back, or renders, right after restoring it: the restore is complete when the
// call returns.
TEST(PluginState, RestoreIsAppliedInsideTheCallAndResavesEqually)
{
    VantorAudioProcessor source;
    // One config flag and one parameter are changed, so the round trip carries both kinds of
    // state.
    source.getConfigState().setProperty(Config::isDark, true, nullptr);
    for (auto* parameter : source.getParameters())
        if (dynamic_cast<juce::AudioProcessorParameterWithID*>(parameter)->paramID == "Panner3D_Z")
            parameter->setValueNotifyingHost(0.25f);
    const auto saved = saveState(source);

    VantorAudioProcessor target;
    // No messages are pumped here: isDark must already be set when the call returns, and saving
    // the target must give back byte-for-byte the same blob.
    target.setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    EXPECT_TRUE(static_cast<bool>(target.getConfigState()[Config::isDark]));
    EXPECT_EQ(saveState(target), saved);
}

TEST(PluginState, RestoreRedirectsConfigListeners)
{
    // A restore is expected to reassign the processor's config tree, which listeners see as
    // exactly one valueTreeRedirected call.
    struct Redirects : juce::ValueTree::Listener
    {
        void valueTreeRedirected(juce::ValueTree&) override { ++count; }
        int count = 0;
    } redirects;

    VantorAudioProcessor processor;
    processor.getConfigState().addListener(&redirects);
    VantorAudioProcessor other;
    restoreAndWait(processor, saveState(other));
    EXPECT_EQ(redirects.count, 1);
    processor.getConfigState().removeListener(&redirects);
}

// From a thread whose message thread does not answer (here it waits for that very thread), the restore
// is posted instead, and a processor destroyed before it runs is left alone.
TEST(PluginState, DestroyedProcessorIgnoresAPendingRestore)
{
    VantorAudioProcessor source;
    source.getConfigState().setProperty(Config::isDark, true, nullptr);
    const auto saved = saveState(source);
    {
        VantorAudioProcessor doomed;
        // The restore comes from a second thread while the message thread sits in join, so it
        // cannot be applied inside the call.
        std::thread host([&] { doomed.setStateInformation(saved.getData(), static_cast<int>(saved.getSize())); });
        // The message thread stays blocked until the host thread ends, so the posted restore
        // cannot run before doomed is destroyed at the closing brace.
        host.join();
        EXPECT_FALSE(static_cast<bool>(doomed.getConfigState()[Config::isDark])) << "posted, not yet applied";
    }
    // The posted restore runs only after its processor is gone. The test passes if nothing
    // crashes; SUCCEED only records that this point was reached.
    vantortest::flushMessageQueue(); // must not touch the deleted processor
    SUCCEED();
}

struct VersionCase
{
    const char* version; // nullptr: no version attribute
    int expectedMessages;
};

class PluginStateVersion : public ::testing::TestWithParam<VersionCase>
{
};

TEST_P(PluginStateVersion, OtherVersionsAreLoggedOnceAndRestored)
{
    VantorAudioProcessor source;
    // The saved state has isAdvanced set, so whatever version attribute is written, that flag must
    // come back.
    source.getConfigState().setProperty(Config::isAdvanced, true, nullptr);
    auto envelope = envelopeOf(saveState(source));
    // nullptr removes the attribute entirely. This differs from the empty-string row, where the
    // attribute exists with no text.
    if (GetParam().version == nullptr)
        envelope->removeAttribute("Brisel_Vantor_Version");
    else
        envelope->setAttribute("Brisel_Vantor_Version", GetParam().version);

    VantorAudioProcessor target;
    vantortest::DebugLogCapture capture;
    restoreAndWait(target, makeBlob(*envelope));

    EXPECT_EQ(countOccurrences(capture.text(), versionMessage), GetParam().expectedMessages);
    EXPECT_TRUE(static_cast<bool>(target.getConfigState()[Config::isAdvanced]));
}

// The current version logs nothing. Any other non-empty version, older or pre-release, logs
// exactly once. A missing or empty version logs nothing, and the state is restored in every case.
INSTANTIATE_TEST_SUITE_P(Versions, PluginStateVersion,
                         ::testing::Values(VersionCase{"1.11.0", 0}, VersionCase{"1.10.2", 1},
                                           VersionCase{"0.0.1-beta", 1}, VersionCase{nullptr, 0},
                                           VersionCase{"", 0}));

// A bad or partial blob is ignored part by part: what parses is restored, the rest stays.
TEST(PluginState, BadPartsAreIgnoredAndGoodPartsKept)
{
    // configText goes into the ConfigState attribute; configRestored says whether isDark should
    // end up set.
    struct PartCase
    {
        const char* configText;
        bool configRestored;
    };
    // Empty, non-XML and unterminated text are each rejected, which leaves isDark at its default.
    // Only the well-formed element is applied.
    const PartCase cases[] = {
        {"", false},
        {"not xml at all", false},
        {"<ConfigState isAdvanced=\"1\"", false},
        {"<ConfigState isAdvanced=\"1\" isDark=\"1\"/>", true},
    };

    for (const auto& partCase : cases)
    {
        juce::XmlElement envelope("PluginState");
        envelope.setAttribute("Brisel_Vantor_Version", "1.11.0");
        envelope.setAttribute("ConfigState", partCase.configText);

        VantorAudioProcessor processor;
        restoreAndWait(processor, makeBlob(envelope));
        EXPECT_EQ(static_cast<bool>(processor.getConfigState()[Config::isDark]), partCase.configRestored)
            << partCase.configText;
        // Even after a rejected config, the tree keeps the config type, so the processor is never
        // left with an empty or foreign tree.
        EXPECT_TRUE(processor.getConfigState().hasType(Config::treeType)) << partCase.configText;
    }
}

TEST(PluginState, SurvivesThousandsOfCorruptBlobs)
{
    VantorAudioProcessor source;
    source.getConfigState().setProperty(Config::isDark, true, nullptr);
    const auto valid = saveState(source);

    VantorAudioProcessor processor;
    processor.getConfigState().setProperty(Config::isAdvanced, true, nullptr);
    // expected is the state that every ignored blob must leave untouched. Its flags differ from
    // valid's, so any leak of valid's content would show.
    const auto expected = saveState(processor);

    // A fixed seed makes every round's blob the same on each run, so a failing round number can be
    // replayed.
    std::mt19937 random(20261212);
    auto randomBytes = [&](size_t size)
    {
        juce::MemoryBlock block(size);
        for (size_t i = 0; i < size; ++i)
            block[i] = static_cast<char>(random() & 0xff);
        return block;
    };

    constexpr int rounds = 3000;
    for (int round = 0; round < rounds; ++round)
    {
        juce::MemoryBlock blob;
        bool mustBeIgnored = false;
        // Four kinds of corruption in turn. Kinds 0 and 1 must change nothing. Flipped bytes or
        // random text may or may not parse, so those rounds only have to save a well-formed
        // envelope.
        switch (round % 4)
        {
        case 0: // truncated valid blob (the JUCE header still claims the full length)
            // random() % (size − 1) gives a length from 0 to size − 2, so at least two trailing
            // bytes are always cut.
            blob = juce::MemoryBlock(valid.getData(), random() % (valid.getSize() - 1));
            mustBeIgnored = true;
            break;
        case 1: // random bytes
            // Up to 511 random bytes, and possibly none at all.
            blob = randomBytes(random() % 512);
            mustBeIgnored = true;
            break;
        case 2: // a valid blob with bytes flipped (header, XML text or escaped nested text)
            blob = valid;
            for (int flips = 1 + static_cast<int>(random() % 8); flips > 0; --flips)
                blob[random() % blob.getSize()] = static_cast<char>(random() & 0xff);
            break;
        default: // the JUCE header around random text
        {
            // This envelope has no version attribute, so these rounds also restore without one.
            const auto text = randomBytes(random() % 256);
            juce::XmlElement envelope("PluginState");
            envelope.setAttribute("ConfigState", text.toString());
            blob = makeBlob(envelope);
            break;
        }
        }

        // A fresh processor gets the same blob and is destroyed once the queue has drained, so
        // each round also builds, restores into and tears down a new instance.
        auto probe = std::make_unique<VantorAudioProcessor>();
        probe->setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));
        processor.setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));
        vantortest::flushMessageQueue();
        probe.reset();

        // Whatever was restored must still save as a well-formed envelope.
        const auto after = saveState(processor);
        ASSERT_NE(envelopeOf(after), nullptr) << "round " << round;
        if (mustBeIgnored)
        {
            ASSERT_EQ(after, expected) << "round " << round;
        }

        // Put the processor back so that every round starts from the same state.
        if (after != expected)
            restoreAndWait(processor, expected);
    }

    EXPECT_EQ(saveState(processor), expected);
}

TEST(PluginState, EmptyAndNullBlobsChangeNothing)
{
    VantorAudioProcessor processor;
    processor.getConfigState().setProperty(Config::isDark, true, nullptr);
    const auto before = saveState(processor);

    // A null pointer, an empty buffer and one byte are all too short to hold the binary header, so
    // all three must leave the saved state as it was.
    processor.setStateInformation(nullptr, 0);
    processor.setStateInformation("", 0);
    processor.setStateInformation("x", 1);
    vantortest::flushMessageQueue();
    EXPECT_EQ(saveState(processor), before);
}

} // namespace
