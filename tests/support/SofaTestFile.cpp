/*
 * Writes a configurable SOFA HRIR file through the netCDF C library: global attributes, the
 * dimensions M, R, N, E, I, C and an optional separate P, double variables for positions,
 * responses, rate and delays, then their data. Every netCDF call goes through check, which throws
 * with the library's message when the status is not NC_NOERR. Positions default to rings of
 * elevation, and each sample comes from the sample function when one is set, otherwise from
 * defaultSample.
 */
#include "support/SofaTestFile.h"

#include <netcdf.h>

#include <cmath>
#include <stdexcept>

namespace vantortest
{
namespace
{
void check(int status, const char* what)
{
    if (status != NC_NOERR)
        throw std::runtime_error(std::string("netCDF: ") + what + ": " + nc_strerror(status));
}

void text(int file, int variable, const char* name, const std::string& value)
{
    check(nc_put_att_text(file, variable, name, value.size(), value.c_str()), name);
}
} // namespace

std::vector<SofaTestFile::Position> SofaTestFile::evenlySpreadPositions()
{
    std::vector<Position> positions;
    // Rings run from -40 to 90 degrees inclusive, fourteen in all.
    for (auto elevation = -40; elevation <= 90; elevation += 10)
    {
        // About 36 points per ring scaled by cos(elevation): 36 at 0 degrees, round(36 * 0.766) =
        // 28 at -40, and at least one at 90 where the cosine is near zero.
        const auto count = std::max(1, int(std::lround(36.0 * std::cos(elevation * M_PI / 180.0))));
        for (auto i = 0; i < count; ++i)
            positions.push_back({360.0 * i / count, double(elevation), 1.2});
    }
    return positions;
}

float defaultSample(const std::vector<SofaTestFile::Position>& positions, int m, int r, int n)
{
    // Lateral position: +1 fully left, -1 fully right (SOFA's azimuth turns to the left).
    const auto& p = positions[std::size_t(m)];
    // Azimuth 90, elevation 0 gives lateral 1 (fully left); azimuth 270 gives -1.
    const auto lateral = std::sin(p.azimuthDegrees * M_PI / 180.0) * std::cos(p.elevationDegrees * M_PI / 180.0);
    const auto towardsThisEar = r == 0 ? lateral : -lateral;
    // Near ear (towards 1): delay 10, amplitude 1.0; far ear (towards -1): delay 30, amplitude
    // 0.5; a frontal source gives 20 samples and 0.75 on both.
    const auto delay = 10 + int(std::lround(10.0 * (1.0 - towardsThisEar)));
    return n == delay ? float(0.5 + 0.25 * (1.0 + towardsThisEar)) : 0.0f;
}

void SofaTestFile::write(const std::string& path) const
{
    int file = 0;
    // NC_CLOBBER replaces any file already at the path.
    check(nc_create(path.c_str(), NC_NETCDF4 | NC_CLOBBER, &file), "create");
    text(file, NC_GLOBAL, "Conventions", conventions);
    text(file, NC_GLOBAL, "Version", "1.0");
    text(file, NC_GLOBAL, "SOFAConventions", sofaConventions);
    text(file, NC_GLOBAL, "SOFAConventionsVersion", "1.0");
    text(file, NC_GLOBAL, "DataType", dataType);
    text(file, NC_GLOBAL, "RoomType", "free field");
    text(file, NC_GLOBAL, "APIName", "vantor tests");
    text(file, NC_GLOBAL, "APIVersion", "1.0.0");
    text(file, NC_GLOBAL, "ListenerShortName", "test head");

    const auto numMeasurements = positions.size();
    int m = 0, r = 0, n = 0, e = 0, i = 0, c = 0;
    check(nc_def_dim(file, "M", numMeasurements, &m), "M");
    check(nc_def_dim(file, "R", std::size_t(numReceivers), &r), "R");
    check(nc_def_dim(file, "N", std::size_t(length), &n), "N");
    check(nc_def_dim(file, "E", 1, &e), "E");
    check(nc_def_dim(file, "I", 1, &i), "I");
    check(nc_def_dim(file, "C", 3, &c), "C");
    // Unless numPositionRows is set, SourcePosition shares the measurement dimension M.
    auto p = m;
    if (numPositionRows >= 0)
        check(nc_def_dim(file, "P", std::size_t(numPositionRows), &p), "P");

    // Defines a double variable and adds its Type and Units attributes only when they are given.
    const auto variable = [&](const char* name, std::vector<int> dims, const char* type, const char* units)
    {
        int id = 0;
        check(nc_def_var(file, name, NC_DOUBLE, int(dims.size()), dims.data(), &id), name);
        if (type != nullptr)
            text(file, id, "Type", type);
        if (units != nullptr)
            text(file, id, "Units", units);
        return id;
    };
    const auto listener = variable("ListenerPosition", {i, c}, "cartesian", "metre");
    const auto receiver = variable("ReceiverPosition", {r, c, i}, "cartesian", "metre");
    const auto source = variable("SourcePosition", {p, c}, "spherical", "degree, degree, metre");
    const auto emitter = variable("EmitterPosition", {e, c, i}, "cartesian", "metre");
    const auto up = variable("ListenerUp", {i, c}, "cartesian", "metre");
    const auto view = variable("ListenerView", {i, c}, "cartesian", "metre");
    const auto ir = variable("Data.IR", {m, r, n}, nullptr, nullptr);
    // -1 marks the variable as absent; it is only written when withSampleRate is true.
    const auto rate = withSampleRate ? variable("Data.SamplingRate", {i}, nullptr, "hertz") : -1;
    const auto delay = variable("Data.Delay", {i, r}, nullptr, nullptr);
    // Leaves netCDF define mode; the variables' data can only be written after this.
    check(nc_enddef(file), "enddef");

    const double origin[3] = {0, 0, 0}, upwards[3] = {0, 0, 1}, forwards[3] = {1, 0, 0};
    check(nc_put_var_double(file, listener, origin), "listener");
    std::vector<double> ears;
    // Receiver 0 sits at y +0.09 m and receiver 1 at -0.09 m, three coordinates each.
    for (auto k = 0; k < numReceivers; ++k)
        ears.insert(ears.end(), {0.0, k == 0 ? 0.09 : -0.09, 0.0});
    check(nc_put_var_double(file, receiver, ears.data()), "receivers");
    std::vector<double> where;
    for (const auto& position : positions)
        where.insert(where.end(), {position.azimuthDegrees, position.elevationDegrees, position.metres});
    where.resize(3 * std::size_t(numPositionRows >= 0 ? numPositionRows : int(numMeasurements)), 1.0);
    check(nc_put_var_double(file, source, where.data()), "sources");
    check(nc_put_var_double(file, emitter, origin), "emitter");
    check(nc_put_var_double(file, up, upwards), "up");
    check(nc_put_var_double(file, view, forwards), "view");

    std::vector<double> samples;
    // Measurement-major, then receiver, then sample, matching the M, R, N order of Data.IR.
    for (std::size_t k = 0; k < numMeasurements; ++k)
        for (auto ear = 0; ear < numReceivers; ++ear)
            for (auto s = 0; s < length; ++s)
                samples.push_back(sample ? sample(int(k), ear, s) : defaultSample(positions, int(k), ear, s));
    check(nc_put_var_double(file, ir, samples.data()), "Data.IR");
    if (withSampleRate)
        check(nc_put_var_double(file, rate, &sampleRate), "Data.SamplingRate");
    // Extra delays beyond numReceivers are dropped; missing ones stay zero.
    std::vector<double> delayValues(std::size_t(numReceivers), 0.0);
    for (std::size_t k = 0; k < delays.size() && k < delayValues.size(); ++k)
        delayValues[k] = delays[k];
    check(nc_put_var_double(file, delay, delayValues.data()), "Data.Delay");
    check(nc_close(file), "close");
}

} // namespace vantortest
