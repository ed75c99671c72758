#pragma once

// Single-channel ring buffer of samples between one producer (the audio thread) and one consumer (the
// level analyser's timer); lock-free and allocation-free on both sides. Owned by LevelAnalyzer, one per
// channel; resize() only while neither side runs.

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>

template <typename SampleType>
class SampleBufferQueue
{
public:
    explicit SampleBufferQueue(int capacity) : storage(1, capacity), fifo(capacity) { storage.clear(); }

    // Sets the capacity (the queue holds one sample less) and empties the queue.
    void resize(int capacity)
    {
        storage.setSize(1, capacity);
        storage.clear();
        fifo.setTotalSize(capacity);
    }

    // Producer side. Samples that do not fit are dropped, so the oldest queued samples survive.
    void push(const SampleType* data, int numSamples) noexcept
    {
        const auto block = fifo.write(numSamples);
        auto* destination = storage.getWritePointer(0);
        std::copy_n(data, block.blockSize1, destination + block.startIndex1);
        std::copy_n(data + block.blockSize1, block.blockSize2, destination + block.startIndex2);
    }

    // Consumer side. Moves up to numSamples to destination, oldest first; returns how many were moved.
    int pop(SampleType* destination, int numSamples) noexcept
    {
        const auto block = fifo.read(numSamples);
        const auto* source = storage.getReadPointer(0);
        std::copy_n(source + block.startIndex1, block.blockSize1, destination);
        std::copy_n(source + block.startIndex2, block.blockSize2, destination + block.blockSize1);
        return block.blockSize1 + block.blockSize2;
    }

    int getNumReady() const noexcept { return fifo.getNumReady(); }

private:
    juce::AudioBuffer<SampleType> storage;
    juce::AbstractFifo fifo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SampleBufferQueue)
};
