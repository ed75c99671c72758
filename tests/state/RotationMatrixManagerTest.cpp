// The group rotation matrix: single-axis turns in the scene's frame, a proper rotation overall, and the
// same bits as ever.
#include "StateTestProcessor.h"
#include "dsp/FakeProcessorState.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace
{
namespace Ids = brisel::ParameterIds;
using statetest::StateTestProcessor;
using Vector = juce::Vector3D<double>;

// Multiplies m by v as a column vector, with m(row, column) indexing, which is how the matrix is
// applied to a position.
Vector multiply(const juce::dsp::Matrix<double>& m, Vector v)
{
    return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z, m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
            m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z};
}

struct AxisCase
{
    const juce::String& id;
    float angle;
    Vector input;
    Vector expected;
};

// The frame used here has x to the right, y to the front and z up. With a = 0.7 rad, yaw maps the
// front (0,1,0) to about (0.644, 0.765, 0) and leaves z alone. Pitch tips the front down and
// leaves x alone. Roll lowers the right side and leaves y alone. A negative yaw mirrors the x
// result.
TEST(RotationMatrix, SingleAxisTurns)
{
    const float a = 0.7f;
    const double s = std::sin(a), c = std::cos(a);
    const AxisCase cases[] = {
        {Ids::panner3DYaw, 0.0f, {0.3, -0.2, 0.9}, {0.3, -0.2, 0.9}},
        {Ids::panner3DYaw, a, {0.0, 1.0, 0.0}, {s, c, 0.0}}, // front turns right
        {Ids::panner3DYaw, a, {0.0, 0.0, 1.0}, {0.0, 0.0, 1.0}},
        {Ids::panner3DPitch, a, {0.0, 1.0, 0.0}, {0.0, c, -s}}, // front turns down
        {Ids::panner3DPitch, a, {1.0, 0.0, 0.0}, {1.0, 0.0, 0.0}},
        {Ids::panner3DRoll, a, {1.0, 0.0, 0.0}, {c, 0.0, -s}}, // right side goes down
        {Ids::panner3DRoll, a, {0.0, 1.0, 0.0}, {0.0, 1.0, 0.0}},
        {Ids::panner3DYaw, -a, {0.0, 1.0, 0.0}, {-s, c, 0.0}},
    };

    for (const auto& axisCase : cases)
    {
        SCOPED_TRACE(axisCase.id + " " + juce::String(axisCase.angle));
        // A new processor for each case keeps the angles from earlier cases from adding up.
        StateTestProcessor processor;
        brisel::RotationMatrixManager rotation(processor.manager);
        // The matrix is read straight after the parameter changes, with no message flush, so
        // getRotationMatrix must already reflect it.
        processor.set(axisCase.id, axisCase.angle);

        const auto turned = multiply(rotation.getRotationMatrix(), axisCase.input);
        EXPECT_NEAR(turned.x, axisCase.expected.x, 1e-6);
        EXPECT_NEAR(turned.y, axisCase.expected.y, 1e-6);
        EXPECT_NEAR(turned.z, axisCase.expected.z, 1e-6);
    }
}

// Every pair of rows must have a dot product of 1 for the same row and 0 otherwise, which makes
// the matrix orthonormal. A determinant of +1 then rules out a reflection.
TEST(RotationMatrix, CombinedTurnIsAProperRotation)
{
    StateTestProcessor processor;
    brisel::RotationMatrixManager rotation(processor.manager);
    processor.set(Ids::panner3DYaw, 2.1f);
    processor.set(Ids::panner3DPitch, -0.6f);
    processor.set(Ids::panner3DRoll, 1.3f);

    const auto& m = rotation.getRotationMatrix();
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < 3; ++j)
        {
            double dot = 0.0;
            for (size_t k = 0; k < 3; ++k)
                dot += m(i, k) * m(j, k);
            EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-6) << "rows " << i << ", " << j;
        }

    const auto determinant = m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
                             m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
                             m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
    EXPECT_NEAR(determinant, 1.0, 1e-6);
}

// The queue is flushed and the count reset after subscribing, so anything posted during
// construction is not counted. A change to X must announce nothing, and a change to roll exactly
// one update.
TEST(RotationMatrix, ChangeIsAnnouncedAndOtherParametersIgnored)
{
    struct ChangeCounter : juce::ChangeListener
    {
        void changeListenerCallback(juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    } changes;

    StateTestProcessor processor;
    brisel::RotationMatrixManager rotation(processor.manager);
    rotation.addChangeListener(&changes);
    vantortest::flushMessageQueue();
    changes.count = 0;

    processor.set(Ids::panner3DX, 1.0f);
    vantortest::flushMessageQueue();
    EXPECT_EQ(changes.count, 0);

    processor.set(Ids::panner3DRoll, 1.0f);
    vantortest::flushMessageQueue();
    EXPECT_EQ(changes.count, 1);
    rotation.removeChangeListener(&changes);
}

struct ReferenceMatrix
{
    // The angles are stored as raw float bit patterns, so the test feeds in exactly the same
    // inputs on every run.
    std::uint32_t yaw, pitch, roll; // float bit patterns
    // The nine matrix entries are in row-major order, each as a float bit pattern.
    std::array<std::uint32_t, 9> entries;
};

#include "RotationMatrixManagerReference.inc"

// Sessions keep their source positions: the matrix stays the same to the last bit.
TEST(RotationMatrix, IsBitIdenticalToTheEarlierManager)
{
    // memcpy reinterprets the stored bits as a float without changing them, which a numeric cast
    // would not do.
    const auto fromBits = [](std::uint32_t bits)
    {
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    };
    for (const auto& reference : groupRotationReference)
    {
        // A fresh state for each reference keeps one row's angles from leaking into the next.
        brisel::test::FakeProcessorState state;
        state.set(Ids::panner3DYaw, fromBits(reference.yaw));
        state.set(Ids::panner3DPitch, fromBits(reference.pitch));
        state.set(Ids::panner3DRoll, fromBits(reference.roll));
        const auto m = brisel::RotationMatrixManager(state).getRotationMatrix();
        for (size_t k = 0; k < 9; ++k)
        {
            // Each double entry is narrowed to float and compared bit for bit. Index k maps to row
            // k / 3 and column k % 3, so k = 5 is entry (1, 2). ASSERT stops at the first
            // mismatch.
            const auto entry = static_cast<float>(m(k / 3, k % 3));
            std::uint32_t bits;
            std::memcpy(&bits, &entry, sizeof bits);
            ASSERT_EQ(bits, reference.entries[k])
                << "entry " << k << " at yaw " << fromBits(reference.yaw) << " pitch "
                << fromBits(reference.pitch) << " roll " << fromBits(reference.roll);
        }
    }
}

} // namespace
