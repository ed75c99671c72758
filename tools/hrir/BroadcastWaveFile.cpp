/*
 * Serialises sample channels into the bytes of a Broadcast Wave file and writes bytes to disk.
 * encodeBroadcastWave checks its input, then appends RIFF, JUNK, fmt, fact, bext and data in a
 * fixed order through one ByteWriter. The writer's helpers emit little-endian integers, float
 * bits, padded text and zeros into one growing byte vector. The RIFF size is written as zero first
 * and patched once the whole length is known.
 */
#include "BroadcastWaveFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace brisel::hrir
{
namespace
{
// Each chunk size here is the body length only; the 8-byte header (tag and size) comes on top.
constexpr std::uint32_t junkSize = 28;
constexpr std::uint32_t fmtSize = 16;
constexpr std::uint32_t factSize = 4;
constexpr std::uint32_t bextSize = 602;
constexpr std::size_t descriptionSize = 256;
constexpr std::size_t originatorSize = 32;
constexpr std::uint16_t ieeeFloat = 3;
// 32-bit float samples, so with 2 channels a frame is 8 bytes.
constexpr std::uint16_t bytesPerSample = 4;

class ByteWriter
{
public:
    // Copies the four characters of the literal and drops its terminating zero.
    void tag(const char (&id)[5]) { bytes.insert(bytes.end(), id, id + 4); }

    void u16(std::uint16_t v) { littleEndian(v, 2); }
    void u32(std::uint32_t v) { littleEndian(v, 4); }

    void f32(double v)
    {
        // The double is narrowed to float, and its bit pattern is stored as a little-endian 32-bit
        // integer.
        const auto f = float(v);
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        u32(bits);
    }

    void text(const std::string& s, std::size_t fieldSize)
    {
        if (s.size() > fieldSize)
            throw std::invalid_argument("text too long for its bext field: " + s);
        bytes.insert(bytes.end(), s.begin(), s.end());
        // Pads with zeros up to fieldSize; a text of exactly fieldSize characters leaves no
        // terminating zero.
        zeros(fieldSize - s.size());
    }

    void zeros(std::size_t count) { bytes.insert(bytes.end(), count, 0); }

    std::vector<unsigned char> bytes;

private:
    void littleEndian(std::uint32_t v, int numBytes)
    {
        // Least significant byte first: 0x01020304 is written as 04 03 02 01.
        for (auto i = 0; i < numBytes; ++i)
            bytes.push_back((unsigned char)(v >> (8 * i)));
    }
};

void chunkHeader(ByteWriter& w, const char (&id)[5], std::uint32_t size)
{
    w.tag(id);
    w.u32(size);
}

void writeFmt(ByteWriter& w, std::uint32_t sampleRate, std::uint16_t numChannels)
{
    chunkHeader(w, "fmt ", fmtSize);
    w.u16(ieeeFloat);
    w.u16(numChannels);
    w.u32(sampleRate);
    // Byte rate, then block align, then bits per sample. At 192000 Hz with 2 channels that is
    // 1536000 bytes per second, 8 bytes per frame and 32 bits.
    w.u32(sampleRate * numChannels * bytesPerSample);
    w.u16(numChannels * bytesPerSample);
    w.u16(8 * bytesPerSample);
}

// Version 0 of the bext chunk: everything after the two texts (reference, date, time, time
// reference, version, UMID, loudness, reserved, coding history) stays zero.
void writeBext(ByteWriter& w, const BroadcastWaveContents& contents)
{
    chunkHeader(w, "bext", bextSize);
    w.text(contents.description, descriptionSize);
    w.text(contents.originator, originatorSize);
    // 602 - 256 - 32 leaves 314 zero bytes.
    w.zeros(bextSize - descriptionSize - originatorSize);
}

double frameValue(const std::vector<double>& response, int frame)
{
    // Frames past a channel's end read as silence, which is how shorter channels are zero-padded
    // to numFrames.
    return std::size_t(frame) < response.size() ? response[std::size_t(frame)] : 0.0;
}

void writeData(ByteWriter& w, const BroadcastWaveContents& contents)
{
    chunkHeader(w, "data",
                std::uint32_t(contents.numFrames) * std::uint32_t(contents.channels.size()) * bytesPerSample);
    // Samples are interleaved frame by frame, channel 0 first.
    for (auto frame = 0; frame < contents.numFrames; ++frame)
        for (const auto& channel : contents.channels)
            w.f32(frameValue(channel, frame));
}
} // namespace

std::vector<unsigned char> encodeBroadcastWave(const BroadcastWaveContents& contents)
{
    if (contents.channels.empty())
        throw std::invalid_argument("a file needs at least one channel");
    // Only longer channels are rejected; shorter ones are padded in writeData.
    for (const auto& channel : contents.channels)
        if (channel.size() > std::size_t(contents.numFrames))
            throw std::invalid_argument("response longer than the file's frame count");

    ByteWriter w;
    w.tag("RIFF");
    w.u32(0); // patched below
    w.tag("WAVE");
    chunkHeader(w, "JUNK", junkSize);
    w.zeros(junkSize);
    writeFmt(w, std::uint32_t(contents.sampleRate), std::uint16_t(contents.channels.size()));
    chunkHeader(w, "fact", factSize);
    w.u32(std::uint32_t(contents.numFrames));
    writeBext(w, contents);
    writeData(w, contents);

    // The RIFF size counts everything after its own 8-byte header. The headers take 702 bytes, so
    // 2 channels of 32768 frames (262144 data bytes) give 262846 bytes in all and a RIFF size of
    // 262838.
    const auto riffSize = std::uint32_t(w.bytes.size() - 8);
    for (auto i = 0; i < 4; ++i)
        w.bytes[std::size_t(4 + i)] = (unsigned char)(riffSize >> (8 * i));
    return std::move(w.bytes);
}

void writeFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A failed open also leaves the stream failed, so that case throws too.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

} // namespace brisel::hrir
