/*
 * Binds each order from 0 to 7 to an evaluator that writes the raw harmonics into a vector the
 * caller has sized. Orders up to 4 chain closed-form writers: each specialisation calls the one
 * below it and then adds its own degree, so shEval<3> writes indices 0 to 15. Orders 5 to 7 take
 * the compile-time recurrence of SHEval.h and copy its whole array. getPreferredSHEvalFunction
 * indexes a table of these functions by order.
 */
#include "dsp/ambisonics/SHEval.h"

#include <algorithm>

namespace brisel
{
namespace
{
// Closed forms of the raw harmonics, one degree at a time. Constants are the orthonormal factors
// (sqrt 2 for m != 0 and the Condon-Shortley sign included) times the Legendre polynomial coefficients.

void writeDegree0(std::vector<double>& out)
{
    out[0] = 0.28209479177387814;
}

void writeDegree1(double a, double b, double c, std::vector<double>& out)
{
    out[1] = -0.48860251190291992 * b;
    out[2] = 0.48860251190291992 * c;
    out[3] = -0.48860251190291992 * a;
}

void writeDegree2(double a, double b, double c, std::vector<double>& out)
{
    out[4] = 0.54627421529603959 * 2.0 * a * b;
    out[5] = -1.0925484305920792 * b * c;
    out[6] = 0.94617469575755997 * c * c - 0.31539156525251999;
    out[7] = -1.0925484305920792 * a * c;
    out[8] = 0.54627421529603959 * (a * a - b * b);
}

void writeDegree3(double a, double b, double c, std::vector<double>& out)
{
    const double c2 = c * c;
    // tesseral1 is the c-dependent factor shared by the m = -1 and m = 1 pair, which differ only
    // in taking b or a.
    const double tesseral1 = 0.45704579946446572 - 2.2852289973223288 * c2;
    out[9] = -0.59004358992664352 * (3.0 * a * a * b - b * b * b);
    out[10] = 1.4453057213202771 * c * 2.0 * a * b;
    out[11] = tesseral1 * b;
    out[12] = c * (1.865881662950577 * c2 - 1.1195289977703462);
    out[13] = tesseral1 * a;
    out[14] = 1.4453057213202771 * c * (a * a - b * b);
    out[15] = -0.59004358992664352 * (a * a * a - 3.0 * a * b * b);
}

void writeDegree4(double a, double b, double c, std::vector<double>& out)
{
    const double a2 = a * a;
    const double b2 = b * b;
    const double c2 = c * c;
    // Each tesseral factor serves one +/-m pair: tesseral1 for m = +/-1 (indices 19 and 21) and
    // tesseral2 for m = +/-2 (indices 18 and 22).
    const double tesseral1 = c * (2.0071396306718676 - 4.683325804901024 * c2);
    const double tesseral2 = 3.3116114351514603 * c2 - 0.47308734787877998;
    out[16] = 0.62583573544917614 * 4.0 * a * b * (a2 - b2);
    out[17] = -1.7701307697799304 * c * (3.0 * a2 * b - b2 * b);
    out[18] = tesseral2 * 2.0 * a * b;
    out[19] = tesseral1 * b;
    out[20] = (3.7024941420321507 * c2 - 3.1735664074561289) * c2 + 0.31735664074561293;
    out[21] = tesseral1 * a;
    out[22] = tesseral2 * (a2 - b2);
    out[23] = -1.7701307697799304 * c * (a2 * a - 3.0 * a * b2);
    out[24] = 0.62583573544917614 * (a2 * a2 - 6.0 * a2 * b2 + b2 * b2);
}

template <int N>
void shEval(double a, double b, double c, std::vector<double>& out)
{
    static_assert(N >= 5 && N <= 7, "orders 0 to 4 are closed forms");
    // The recurrence returns all (N + 1)^2 values at once, 64 for N = 7. out must hold at least
    // that many, since its size is not checked here.
    const auto values = constexprsheval::SHEval<N, false>{}(a, b, c);
    std::copy(values.begin(), values.end(), out.begin());
}

template <>
void shEval<0>(double, double, double, std::vector<double>& out)
{
    writeDegree0(out);
}

template <>
void shEval<1>(double a, double b, double c, std::vector<double>& out)
{
    writeDegree0(out);
    writeDegree1(a, b, c, out);
}

template <>
void shEval<2>(double a, double b, double c, std::vector<double>& out)
{
    shEval<1>(a, b, c, out);
    writeDegree2(a, b, c, out);
}

template <>
void shEval<3>(double a, double b, double c, std::vector<double>& out)
{
    shEval<2>(a, b, c, out);
    writeDegree3(a, b, c, out);
}

template <>
void shEval<4>(double a, double b, double c, std::vector<double>& out)
{
    shEval<3>(a, b, c, out);
    writeDegree4(a, b, c, out);
}

constexpr SHEvalFunction evaluators[] = {shEval<0>, shEval<1>, shEval<2>, shEval<3>,
                                         shEval<4>, shEval<5>, shEval<6>, shEval<7>};
} // namespace

SHEvalFunction getPreferredSHEvalFunction(int order)
{
    // The unsigned cast turns negative orders into large values, so a single test rejects both -1
    // and 8.
    if (static_cast<unsigned int>(order) > 7u)
        return nullptr;
    return evaluators[order];
}

} // namespace brisel
