#include "TemperatureCurve.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace TemperatureCurve {

const std::array<int, 12> &monthLengths()
{
    static const std::array<int, 12> lengths { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    return lengths;
}

int firstDayOfMonth(int month)
{
    int day = 1;
    for (int m = 1; m < month; ++m)
        day += monthLengths()[std::size_t(m - 1)];
    return day;
}

namespace {

    // Solves the dense system a x = b by Gaussian elimination with partial
    // pivoting; a is n x n, row-major. The system here is small (377 unknowns).
    std::vector<double> solve(std::vector<double> a, std::vector<double> b)
    {
        const std::size_t n = b.size();
        for (std::size_t col = 0; col < n; ++col) {
            std::size_t pivot = col;
            for (std::size_t r = col + 1; r < n; ++r) {
                if (std::fabs(a[r * n + col]) > std::fabs(a[pivot * n + col]))
                    pivot = r;
            }
            if (std::fabs(a[pivot * n + col]) < 1e-12)
                throw std::runtime_error("singular system");
            if (pivot != col) {
                for (std::size_t c = 0; c < n; ++c)
                    std::swap(a[col * n + c], a[pivot * n + c]);
                std::swap(b[col], b[pivot]);
            }
            const double p = a[col * n + col];
            for (std::size_t r = col + 1; r < n; ++r) {
                const double f = a[r * n + col] / p;
                if (f == 0.0)
                    continue;
                for (std::size_t c = col; c < n; ++c)
                    a[r * n + c] -= f * a[col * n + c];
                b[r] -= f * b[col];
            }
        }
        std::vector<double> x(n);
        for (std::size_t i = n; i-- > 0;) {
            double s = b[i];
            for (std::size_t c = i + 1; c < n; ++c)
                s -= a[i * n + c] * x[c];
            x[i] = s / a[i * n + i];
        }
        return x;
    }

} // namespace

std::vector<double> fromMonthlyMeans(const std::array<double, 12> &means)
{
    // Minimise x' H x with H = D'D (D the periodic second difference)
    // subject to the twelve month averages: the optimality conditions
    // [H A'; A 0] [x; l] = [0; m] form one linear system.
    constexpr std::size_t days = DaysInYear;
    constexpr std::size_t n = days + 12;
    std::vector<double> k(n * n, 0.0);
    std::vector<double> rhs(n, 0.0);

    // H: each second difference (x[i-1] - 2 x[i] + x[i+1]) adds its outer
    // product with the stencil (1, -2, 1).
    const int stencil[3] = { 1, -2, 1 };
    for (std::size_t i = 0; i < days; ++i) {
        const std::size_t idx[3] = { (i + days - 1) % days, i, (i + 1) % days };
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                k[idx[r] * n + idx[c]] += stencil[r] * stencil[c];
    }
    std::size_t day = 0;
    for (std::size_t m = 0; m < 12; ++m) {
        const int len = monthLengths()[m];
        for (int d = 0; d < len; ++d, ++day) {
            const double w = 1.0 / len;
            k[(days + m) * n + day] = w;
            k[day * n + days + m] = w;
        }
        rhs[days + m] = means[m];
    }
    std::vector<double> solution = solve(std::move(k), std::move(rhs));
    solution.resize(days);
    return solution;
}

} // namespace TemperatureCurve
