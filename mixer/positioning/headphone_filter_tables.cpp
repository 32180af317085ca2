/*
 * Holds the pole and zero positions of the headphone filters as constant data, in one section
 * array per filter, rate and side. The spec tables at the end tie each array to a design rate, an
 * overall gain and a section count, the form that designPoleZero turns into coefficients. Every
 * radius is below 1, which keeps the poles inside the unit circle and the filters stable.
 */
#include "mixer/positioning/headphone_filter_tables.h"

namespace hx {

namespace {

constexpr PoleZeroSection kRear11025Left[] = {
    {2500.0f, 0.25f, 5017.55f, 0.12f},
};

constexpr PoleZeroSection kRear11025Right[] = {
    {2500.0f, 0.25f, 5017.55f, 0.12f},
};

constexpr PoleZeroSection kRear22050Left[] = {
    {7960.8f, 0.57f, 8500.0f, 0.82f},
    {9500.0f, 0.8f, 9000.0f, 0.83f},
};

constexpr PoleZeroSection kRear22050Right[] = {
    {7960.8f, 0.57f, 8500.0f, 0.82f},
    {9500.0f, 0.8f, 9000.0f, 0.83f},
};

// The sections equal those of kRear22050Left, yet the filter differs, since the angle of a root
// depends on its frequency over the design rate. At 44100 the pair 7960.8, 0.57 sits at 65 degrees
// and gives the coefficients -0.482 and 0.325.
constexpr PoleZeroSection kRear44100Left[] = {
    {7960.8f, 0.57f, 8500.0f, 0.82f},
    {9500.0f, 0.8f, 9000.0f, 0.83f},
};

constexpr PoleZeroSection kRear44100Right[] = {
    {7960.8f, 0.57f, 8500.0f, 0.82f},
    {9500.0f, 0.8f, 9000.0f, 0.83f},
};

// 5512 is practically half of 11025, where the cosine is -1 and the pair becomes a double real
// root at -r: radius 0.1 gives 0.2 and 0.01.
constexpr PoleZeroSection kUpper11025Left[] = {
    {2500.0f, 0.56f, 1725.0f, 0.77f},
    {3700.0f, 0.35f, 3000.0f, 0.82f},
    {5512.0f, 0.1f, 4200.0f, 0.78f},
};

constexpr PoleZeroSection kUpper11025Right[] = {
    {1378.12f, 0.82f, 459.375f, 0.8f},
    {2480.63f, 0.79f, 1879.76f, 0.93f},
    {5512.0f, 0.45f, 3031.88f, 0.82f},
    {58.8f, 0.7f, 4180.31f, 0.5f},
    {4318.12f, 0.5f, 0.0f, 0.0f},
};

constexpr PoleZeroSection kUpper22050Left[] = {
    {64.0f, 0.3f, 1725.0f, 0.87f},
    {2500.0f, 0.764f, 3000.0f, 0.896f},
    {3700.0f, 0.675f, 4200.0f, 0.873f},
    {6800.0f, 0.44f, 11025.0f, 0.82f},
};

// A frequency and radius of 0 switch off one half of a section: conjugatePair returns 0, 0 and
// that polynomial is just 1.
constexpr PoleZeroSection kUpper22050Right[] = {
    {1500.0f, 0.86f, 100.0f, 0.57f},
    {0.0f, 0.0f, 3300.0f, 0.882f},
    {0.0f, 0.0f, 4700.0f, 0.53f},
    {2700.0f, 0.867f, 2048.0f, 0.957f},
    {6600.0f, 0.85f, 11025.0f, 0.43f},
};

constexpr PoleZeroSection kUpper44100Left[] = {
    {64.0f, 0.4f, 1727.92f, 0.929f},
    {2505.68f, 0.86f, 3006.82f, 0.94f},
    {3708.41f, 0.76f, 11995.2f, 0.975f},
    {1002.27f, 0.2f, 4209.55f, 0.92f},
    {0.0f, 0.0f, 19293.7f, 0.7f},
};

constexpr PoleZeroSection kUpper44100Right[] = {
    {6815.45f, 0.957f, 3336.57f, 0.89f},
    {1503.41f, 0.95f, 100.23f, 0.5f},
    {2733.2f, 0.947f, 2051.65f, 0.9727f},
    {0.0f, 0.0f, 19043.2f, 0.2f},
    {0.0f, 0.0f, 4710.68f, 0.53f},
};

constexpr PoleZeroSection kLower11025Left[] = {
    {350.8f, 0.7f, 58.8f, 0.75f},
    {3766.88f, 0.2f, 1731.93f, 0.79f},
    {5512.5f, 0.1f, 3608.18f, 0.78f},
    {0.0f, 0.0f, 4810.91f, 0.73f},
};

constexpr PoleZeroSection kLower11025Right[] = {
    {1090.47f, 0.91f, 128.29f, 0.95f},
    {2629.96f, 0.8f, 2116.8f, 0.58f},
    {3789.84f, 0.7f, 4009.09f, 0.63f},
    {5512.5f, 0.55f, 0.0f, 0.0f},
    {64.15f, 0.93f, 0.0f, 0.0f},
};

constexpr PoleZeroSection kLower22050Left[] = {
    {640.0f, 0.77f, 64.0f, 0.78f},
    {0.0f, 0.0f, 3250.0f, 0.87f},
    {0.0f, 0.0f, 4700.0f, 0.84f},
    {0.0f, 0.0f, 6600.0f, 0.85f},
    {2170.0f, 0.71f, 1724.0f, 0.905f},
    {6000.0f, 0.41f, 11025.0f, 0.77f},
};

constexpr PoleZeroSection kLower22050Right[] = {
    {1000.0f, 0.92f, 64.0f, 0.8f},
    {2450.0f, 0.781f, 2000.0f, 0.904f},
    {4800.0f, 0.61f, 4000.0f, 0.837f},
    {6000.0f, 0.45f, 6300.0f, 0.96f},
    {8850.0f, 0.835f, 11025.0f, 0.46f},
};

constexpr PoleZeroSection kLower44100Left[] = {
    {640.0f, 0.89f, 63.0f, 0.9f},
    {2000.0f, 0.825f, 1729.0f, 0.955f},
    {4095.0f, 0.895f, 3649.0f, 0.94f},
    {8832.0f, 0.88f, 4764.92f, 0.925f},
    {6015.0f, 0.875f, 11968.0f, 0.92f},
    {1000.0f, 0.78f, 6591.0f, 0.91f},
};

// 0.98 and 0.99 are the largest radii in the data; a pole moved out to 1 would ring without
// decaying.
constexpr PoleZeroSection kLower44100Right[] = {
    {1088.0f, 0.98f, 128.0f, 0.86f},
    {2624.0f, 0.94f, 2200.0f, 0.92f},
    {5800.0f, 0.93f, 4032.0f, 0.81f},
    {9088.0f, 0.925f, 6336.0f, 0.99f},
    {0.0f, 0.0f, 11968.0f, 0.6f},
};

} // namespace

// The count in each row has to be kept equal to the length of its array by hand: the pointer
// carries no length, and designPoleZero reads as many sections as the count says.
const PoleZeroSpec kHeadphoneRearFilter[6] = {
    {11025, 0.805183f, 1, kRear11025Left},
    {11025, 0.805183f, 1, kRear11025Right},
    {24000, 0.7538966f, 2, kRear22050Left},
    {24000, 0.7538966f, 2, kRear22050Right},
    {44100, 0.7f, 2, kRear44100Left},
    {44100, 0.7f, 2, kRear44100Right},
};

// The two sides of a rate may differ in length, as 3 and 5 sections at 11025 do.
const PoleZeroSpec kHeadphoneUpperFilter[6] = {
    {11025, 0.5965f, 3, kUpper11025Left},
    {11025, 0.369f, 5, kUpper11025Right},
    {22050, 0.55549914f, 4, kUpper22050Left},
    {22050, 1.2716107f, 5, kUpper22050Right},
    {44100, 0.414f, 5, kUpper44100Left},
    {44100, 0.755f, 5, kUpper44100Right},
};

// The longest chains here have 6 sections, within the kMaxPoleZeroSections that designPoleZero
// accepts.
const PoleZeroSpec kHeadphoneLowerFilter[6] = {
    {11025, 0.4545f, 4, kLower11025Left},
    {11025, 0.3214f, 5, kLower11025Right},
    {22050, 0.70834154f, 6, kLower22050Left},
    {22050, 0.9086395f, 5, kLower22050Right},
    {44100, 0.24756666f, 6, kLower44100Left},
    {44100, 0.546f, 5, kLower44100Right},
};

} // namespace hx
