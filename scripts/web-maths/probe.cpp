// The maths functions the simulation calls, over 200,000 fixed inputs each, one result a line
// as bits: built natively and for the browser, the two outputs show where their libraries round
// differently (see scripts/web-maths/run).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
static uint32_t s = 12345;
static float U(float lo, float hi) { s = s * 1664525u + 1013904223u; return lo + (hi - lo) * (s >> 8) * (1.0f / 16777216.0f); }
static uint32_t B(float f) { uint32_t b; std::memcpy(&b, &f, 4); return b; }
static uint64_t D(double f) { uint64_t b; std::memcpy(&b, &f, 8); return b; }
int main() {
    const int N = 200000;
    FILE* out = std::fopen("out.txt", "w");
    for (int i = 0; i < N; ++i) {
        float a = U(-50.0f, 50.0f), b = U(0.0f, 10.0f), c = U(-4.0f, 4.0f), d = U(-1.0f, 1.0f), e = U(0.001f, 1e6f);
        std::fprintf(out, "sin %08x\ncos %08x\ntan %08x\nacos %08x\natan2 %08x\npow %08x\nsqrt %08x\nfmod %08x\nlog10 %08x\nlog2 %08x\nexp2 %08x\nexp %08x\n",
            B(std::sin(a)), B(std::cos(a)), B(std::tan(a)), B(std::acos(d)), B(std::atan2(a, c)), B(std::pow(b, c)),
            B(std::sqrt(e)), B(std::fmod(a, b + 0.5f)), B(std::log10(e)), B(std::log2(e)), B(std::exp2(c)), B(std::exp(c)));
        double da = a, db = b, dc = c, de = e;
        std::fprintf(out, "dsin %016llx\ndcos %016llx\ndpow %016llx\ndlog10 %016llx\n",
            (unsigned long long)D(std::sin(da)), (unsigned long long)D(std::cos(da)), (unsigned long long)D(std::pow(db, dc)), (unsigned long long)D(std::log10(de)));
    }
    std::fclose(out);
}
