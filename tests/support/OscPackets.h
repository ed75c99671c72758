#pragma once

// Real OSC packets over UDP to 127.0.0.1, as a head tracker sends them, for the tracking tests.

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <memory>

namespace vantortest
{

/** A UDP port that nothing on this machine listened on a moment ago. */
int findFreeUdpPort();

/** The bytes of an OSC message with float arguments. */
juce::MemoryBlock oscMessageBytes(const juce::String& address, std::initializer_list<float> arguments);

/** Sends datagrams to one port on 127.0.0.1. */
class OscPacketSender
{
public:
    explicit OscPacketSender(int port);
    ~OscPacketSender();

    void send(const juce::String& address, std::initializer_list<float> arguments);
    void sendBytes(const void* data, size_t size);
    void sendBytes(const juce::MemoryBlock& bytes) { sendBytes(bytes.getData(), bytes.getSize()); }

private:
    const int port;
    std::unique_ptr<juce::DatagramSocket> socket;
};

} // namespace vantortest
