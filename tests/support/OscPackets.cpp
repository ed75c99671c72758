/*
 * Builds OSC messages whose arguments are all floats and sends them as UDP datagrams to 127.0.0.1.
 * oscMessageBytes pads the address and the type-tag string to four-byte boundaries, then appends
 * each float's bits big-endian. OscPacketSender writes one datagram per call and throws unless
 * every byte went out. RepeatedMessage builds its bytes once and resends them at most every 100 ms
 * however often it is called.
 */
#include "support/OscPackets.h"

#include <cstring>
#include <stdexcept>

namespace vantortest
{
namespace
{
void appendPadded(juce::MemoryOutputStream& out, const juce::String& text)
{
    // For "/a" (2 bytes) the loop starts at 3 and writes one zero, then the final zero makes 4
    // bytes; "abcd" gets three padding zeros plus the final one, 8 bytes.
    out.write(text.toRawUTF8(), text.getNumBytesAsUTF8());
    // A terminating zero, then zeros to a multiple of four bytes.
    for (auto size = text.getNumBytesAsUTF8() + 1; size % 4 != 0; ++size)
        out.writeByte(0);
    out.writeByte(0);
}
} // namespace

int findFreeUdpPort()
{
    juce::DatagramSocket probe(false);
    probe.setEnablePortReuse(false);
    // Port 0 lets the system pick any free port; the probe closes on return, leaving the number
    // free.
    if (!probe.bindToPort(0))
        throw std::runtime_error("no free UDP port");
    return probe.getBoundPort();
}

juce::MemoryBlock oscMessageBytes(const juce::String& address, const std::vector<float>& arguments)
{
    juce::MemoryOutputStream out;
    appendPadded(out, address);
    // One 'f' per argument, e.g. ",ff" for two floats.
    appendPadded(out, "," + juce::String::repeatedString("f", static_cast<int>(arguments.size())));
    for (const auto value : arguments)
    {
        juce::int32 bits = 0;
        // Copies the float's bit pattern into an integer, as OSC sends floats as their raw IEEE
        // bits.
        std::memcpy(&bits, &value, sizeof(bits));
        out.writeIntBigEndian(bits);
    }
    return out.getMemoryBlock();
}

OscPacketSender::OscPacketSender(int portNumber)
    : port(portNumber), socket(std::make_unique<juce::DatagramSocket>(false))
{
}

OscPacketSender::~OscPacketSender() = default;

void OscPacketSender::send(const juce::String& address, const std::vector<float>& arguments)
{
    sendBytes(oscMessageBytes(address, arguments));
}

void OscPacketSender::sendBytes(const void* data, size_t size)
{
    if (socket->write("127.0.0.1", port, data, static_cast<int>(size)) != static_cast<int>(size))
        throw std::runtime_error("a datagram could not be sent");
}

RepeatedMessage::RepeatedMessage(OscPacketSender& target, const juce::String& address,
                                 const std::vector<float>& arguments)
    : sender(target), bytes(oscMessageBytes(address, arguments))
{
}

void RepeatedMessage::operator()()
{
    const auto now = juce::Time::getMillisecondCounterHiRes();
    // lastSent starts at -1e9, so the first call always sends.
    if (now - lastSent < 100.0)
        return;
    sender.sendBytes(bytes);
    lastSent = now;
}

} // namespace vantortest
