#pragma once

// Real OSC packets over UDP to 127.0.0.1, as a head tracker sends them, for the tracking tests.

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace vantortest
{

/** A UDP port that nothing on this machine listened on a moment ago. */
int findFreeUdpPort();

/** The bytes of an OSC message with float arguments. */
juce::MemoryBlock oscMessageBytes(const juce::String& address, const std::vector<float>& arguments);

/** Sends datagrams to one port on 127.0.0.1. */
class OscPacketSender
{
public:
    explicit OscPacketSender(int port);
    ~OscPacketSender();

    void send(const juce::String& address, const std::vector<float>& arguments);
    void sendBytes(const void* data, size_t size);
    void sendBytes(const juce::MemoryBlock& bytes) { sendBytes(bytes.getData(), bytes.getSize()); }

private:
    const int port;
    std::unique_ptr<juce::DatagramSocket> socket;
};

/** One message, sent when called and again on each call 100 ms or more after the last send: for wait
    loops, since the kernel drops datagrams a busy receiver's buffer has no room for. */
class RepeatedMessage
{
public:
    RepeatedMessage(OscPacketSender& sender, const juce::String& address, const std::vector<float>& arguments);
    void operator()();

private:
    OscPacketSender& sender;
    juce::MemoryBlock bytes;
    double lastSent = -1.0e9;
};

} // namespace vantortest
