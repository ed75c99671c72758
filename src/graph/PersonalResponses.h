#pragma once
// Which head-related set the plug-in renders its headphone outputs with: the built-in one, or a listener's
// own SOFA file, named in the configuration tree (path and content hash) so that it travels with the
// project. Files are read, checked and equalised on a background thread; the result is taken over on the
// message thread, where the graph host cross-fades to it. A refused file changes nothing; a stored file
// that is missing or changed leaves the built-in set playing and its path stored. Owned by the processor;
// message thread only, except where a method says otherwise.

#include "dsp/hrtf/PersonalResponseSet.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <condition_variable>
#include <mutex>

namespace brisel
{

class MainProcessorGraph;

class PersonalResponses : public juce::ChangeBroadcaster, private juce::ValueTree::Listener
{
public:
    /** How long prepareToPlay waits for a set being loaded before it goes on without it (ms). */
    static constexpr int loadPatienceMs = 60000;

    PersonalResponses(juce::ValueTree& configState, MainProcessorGraph& graphHost);
    ~PersonalResponses() override;

    /** Starts loading a file; the set in use stays until the new one is ready. */
    void load(const juce::File& file);
    /** Back to the built-in set. */
    void useBuiltIn();

    /** Waits until no load is running (at most patienceMs) and takes over what it made. The plug-in calls
        it from prepareToPlay (on the message thread, or where no message loop runs), so a restored set
        plays from the first block. */
    void finishLoading(int patienceMs = loadPatienceMs);

    /** The set in use; null for the built-in one. */
    const std::shared_ptr<const PersonalResponseSet>& getSet() const noexcept { return current; }
    /** "Built-in" or the set's name. */
    juce::String getSetName() const;
    /** True while a file is being read. */
    bool isLoading() const;
    /** Why the last file was not taken (refused, missing or changed), or empty. */
    const juce::String& getProblem() const noexcept { return problem; }

private:
    struct Request
    {
        int id = 0;
        juce::File file;
        juce::String expectedHash; // for a stored file: the bytes it must still have
    };
    struct Outcome
    {
        Request request;
        std::shared_ptr<const PersonalResponseSet> set;
        juce::String problem;
    };
    static Outcome loadFor(const Request& request);

    void start(Request request);
    void takeOutcome();
    void apply(std::shared_ptr<const PersonalResponseSet> set);
    void restoreFromTree();
    void valueTreeRedirected(juce::ValueTree&) override { restoreFromTree(); }

    juce::ValueTree& configState;
    MainProcessorGraph& graphHost;
    std::shared_ptr<const PersonalResponseSet> current;
    juce::String problem;
    int latestRequest = 0;

    // Shared with the loading thread.
    mutable std::mutex mutex;
    std::condition_variable finished;
    int running = 0;
    std::optional<Outcome> outcome;
    juce::ThreadPool loader{1};

    JUCE_DECLARE_WEAK_REFERENCEABLE(PersonalResponses)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PersonalResponses)
};

} // namespace brisel
