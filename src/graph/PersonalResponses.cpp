/*
 * Tracks which head-related response set the graph host renders with, runs loads on a one-thread
 * pool and applies their results on the message thread. Each request gets an increasing id. The
 * pool thread stores its outcome under the mutex and posts takeOutcome, which drops any outcome
 * whose id is no longer the latest, so only the newest load, useBuiltIn or restore takes effect. A
 * taken set is written to the configuration tree as a path and a hash, then passed to the graph
 * host through apply.
 */
#include "graph/PersonalResponses.h"

#include "graph/MainProcessorGraph.h"
#include "shared/ConfigStateProperties.h"

namespace brisel
{
namespace
{
const juce::String builtInName = "Built-in";
} // namespace

PersonalResponses::PersonalResponses(juce::ValueTree& config, MainProcessorGraph& host)
    : configState(config), graphHost(host)
{
    configState.addListener(this);
}

PersonalResponses::~PersonalResponses()
{
    configState.removeListener(this);
    // A load cannot be stopped half-way; it ends within seconds.
    loader.removeAllJobs(true, -1);
}

juce::String PersonalResponses::getSetName() const
{
    return current != nullptr ? current->getName() : builtInName;
}

bool PersonalResponses::isLoading() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return running > 0;
}

void PersonalResponses::load(const juce::File& file)
{
    // The id is one past the latest, and start makes it the latest, so any load still running
    // becomes stale.
    start({latestRequest + 1, file, {}});
}

void PersonalResponses::useBuiltIn()
{
    // Raising the id makes the outcome of a load still running stale, so that outcome cannot
    // replace the built-in set.
    ++latestRequest;
    configState.removeChild(configState.getChildWithName(ConfigStateProperties::personalResponses), nullptr);
    problem.clear();
    apply(nullptr);
}

void PersonalResponses::restoreFromTree()
{
    const auto stored = configState.getChildWithName(ConfigStateProperties::personalResponses);
    const auto path = stored[ConfigStateProperties::path].toString();
    const auto hash = stored[ConfigStateProperties::sha256].toString();
    if (!stored.isValid())
    {
        ++latestRequest;
        problem.clear();
        apply(nullptr);
        return;
    }
    // The stored set is already in use, so there is nothing to load.
    if (current != nullptr && current->getHash() == hash && current->getFile().getFullPathName() == path)
        return;

    // A path that is not absolute names no file this machine could find.
    start({latestRequest + 1, juce::File::isAbsolutePath(path) ? juce::File(path) : juce::File(), hash});
}

void PersonalResponses::start(Request request)
{
    latestRequest = request.id;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        ++running;
    }
    sendChangeMessage();

    // The weak reference lets the posted callback skip takeOutcome if this object is gone by the
    // time the message thread runs it.
    loader.addJob(
        [this, request, self = juce::WeakReference<PersonalResponses>(this)]
        {
            auto result = loadFor(request);
            {
                const std::lock_guard<std::mutex> lock(mutex);
                // The single slot is overwritten by each finished job; the one pool thread runs
                // jobs in turn, so an overwritten outcome belongs to an older request.
                outcome = std::move(result);
                --running;
            }
            finished.notify_all();
            juce::MessageManager::callAsync(
                [self]
                {
                    if (auto* responses = self.get())
                        responses->takeOutcome();
                });
        });
}

PersonalResponses::Outcome PersonalResponses::loadFor(const Request& request)
{
    const auto isStored = request.expectedHash.isNotEmpty();
    const auto& file = request.file;
    const auto name = file.getFileName();
    // A stored entry whose path was not absolute arrives as a default File and is reported missing
    // without any read.
    if (isStored && (file == juce::File() || !file.existsAsFile()))
        return {request, nullptr, "Missing: " + file.getFullPathName() + " (built-in responses in use)"};
    try
    {
        auto set = PersonalResponseSet::load(file);
        if (isStored && set->getHash() != request.expectedHash)
            return {request, nullptr,
                    "Changed since it was chosen: " + file.getFullPathName() + " (built-in responses in use)"};
        return {request, std::move(set), {}};
    }
    catch (const hrir::RefusedSet& refusal)
    {
        return {request, nullptr, name + " not loaded: " + refusal.what()};
    }
    catch (const std::exception& failure)
    {
        return {request, nullptr, name + " not loaded: " + failure.what()};
    }
}

void PersonalResponses::finishLoading(int patienceMs)
{
    {
        std::unique_lock<std::mutex> lock(mutex);
        finished.wait_for(lock, std::chrono::milliseconds(patienceMs), [this] { return running == 0; });
    }
    takeOutcome();
}

void PersonalResponses::takeOutcome()
{
    std::optional<Outcome> taken;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        taken.swap(outcome);
    }
    // An outcome from an older request, or one already taken by finishLoading or an earlier
    // callback, is dropped.
    if (!taken || taken->request.id != latestRequest)
        return;

    problem = taken->problem;
    if (problem.isNotEmpty())
        juce::Logger::outputDebugString("Head-related responses: " + problem);
    const auto isStored = taken->request.expectedHash.isNotEmpty();
    if (taken->set != nullptr)
    {
        // The new entry replaces any earlier one, so the tree holds at most one stored set.
        juce::ValueTree stored(ConfigStateProperties::personalResponses);
        stored.setProperty(ConfigStateProperties::path, taken->set->getFile().getFullPathName(), nullptr);
        stored.setProperty(ConfigStateProperties::sha256, taken->set->getHash(), nullptr);
        configState.removeChild(configState.getChildWithName(ConfigStateProperties::personalResponses), nullptr);
        configState.appendChild(stored, nullptr);
        apply(taken->set);
    }
    else if (isStored)
        apply(nullptr); // the stored path stays in the tree, so that saving keeps it
    else
        sendChangeMessage(); // a refused file changes nothing but the message
}

void PersonalResponses::apply(std::shared_ptr<const PersonalResponseSet> set)
{
    current = std::move(set);
    graphHost.usePersonalSet(current);
    sendChangeMessage();
}

} // namespace brisel
