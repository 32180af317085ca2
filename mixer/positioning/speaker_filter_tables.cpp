/*
 * Holds the speaker stage's filters as constant data: pole-zero sections that colour the upper and
 * lower elevation buses at four rates, and resonators with bus delays for the virtual pair at
 * eight. The section arrays come first and the spec tables point into them, giving rate, gain,
 * section count and sections. A count and its array must be changed together, as nothing here
 * checks one against the other. The pole radii stay below 1, which keeps the filters stable.
 */
#include "mixer/positioning/speaker_filter_tables.h"

namespace hx {

namespace {

// A pole lifts the response around its frequency and a zero lowers it. In the upper rows the pole
// lies above the zero, 7900 against 4700 Hz at 44100; the lower rows have them the other way
// round.
constexpr PoleZeroSection kUpper11025[] = {{5512.0f, 0.88f, 4999.0f, 0.96f}};
constexpr PoleZeroSection kUpper22050[] = {{8500.0f, 0.6f, 4700.0f, 0.6f}};
constexpr PoleZeroSection kUpper44100[] = {{7900.0f, 0.8f, 4700.0f, 0.8f}};
// 48000 Hz has no measured row: its rows are the 44100 Hz ones fitted to
// the new rate so that the response stays within 0.05 dB of theirs, and the
// measured rates keep their own rows so their output stays as it was.
constexpr PoleZeroSection kUpper48000[] = {
    {7888.08008f, 0.812053621f, 4683.56104f, 0.816915154f},
};
constexpr PoleZeroSection kLower11025[] = {{4999.0f, 0.8f, 5512.0f, 0.99f}};
constexpr PoleZeroSection kLower22050[] = {{6999.0f, 0.6f, 8200.0f, 0.9f}};
constexpr PoleZeroSection kLower44100[] = {{6500.0f, 0.75f, 8200.0f, 0.9f}};
// The same bandwidth needs a radius nearer 1 at a higher rate: 0.9 at 44100 corresponds to 0.9 to
// the power 44100/48000, about 0.908, and the fitted zero has 0.907.
constexpr PoleZeroSection kLower48000[] = {
    {6482.62695f, 0.770483494f, 8190.25098f, 0.907358468f},
};

// The sides may differ in length: at 11025 and 12000 Hz the left has two pole pairs and the right
// three.
constexpr PolePair kPoles11025Left[] = {{4131.2656f, 0.52f}, {1141.0f, 0.6881263f}};
constexpr PolePair kPoles11025Right[] = {{3082.55f, 0.6143f}, {4792.0f, 0.4292f}, {978.69f, 0.78812635f}};
constexpr PolePair kPoles12000Left[] = {{1141.63f, 0.6981263f}, {4219.1f, 0.6f}};
constexpr PolePair kPoles12000Right[] = {{980.9f, 0.8f}, {3107.4f, 0.65f}, {4987.06f, 0.5692264f}};
constexpr PolePair kPoles16000Left[] = {{1053.7f, 0.77906364f}, {2923.53f, 0.59f}, {4341.72f, 0.83f}};
constexpr PolePair kPoles16000Right[] = {{975.0f, 0.83906364f}, {3076.32f, 0.757f}, {3530.95f, 0.8454448f}};
constexpr PolePair kPoles22050Left[] = {{3259.24f, 0.68068355f}, {4364.0f, 0.8771685f}, {1078.66f, 0.8280659f}};
constexpr PolePair kPoles22050Right[] = {{3027.74f, 0.832f}, {4263.55f, 0.912f}, {984.21f, 0.8778799f}};
constexpr PolePair kPoles24000Left[] = {{1135.85f, 0.84806585f}, {3700.26f, 0.73068357f}, {4712.82f, 0.86f}};
constexpr PolePair kPoles24000Right[] = {{1033.05f, 0.88787997f}, {4411.42f, 0.92674255f}, {3142.71f, 0.8412115f}};
constexpr PolePair kPoles32000Left[] = {
    {1042.23f, 0.8801367f}, {3119.63f, 0.7523316f}, {4414.14f, 0.860742f}, {5584.59f, 0.9401659f}};
constexpr PolePair kPoles32000Right[] = {
    {1000.0f, 0.91679627f}, {3079.52f, 0.8625f}, {4577.24f, 0.89120454f}, {5643.52f, 0.9488098f}};
constexpr PolePair kPoles44100Left[] = {
    {2958.54f, 0.834f}, {4390.29f, 0.908f}, {5391.01f, 0.9577289f}, {1058.47f, 0.9113798f}};
constexpr PolePair kPoles44100Right[] = {
    {4454.33f, 0.916f}, {3032.55f, 0.896f}, {5367.36f, 0.9645f}, {1000.0f, 0.93807673f}};
constexpr PolePair kPoles48000Left[] = {
    {1030.66f, 0.93f}, {2708.23f, 0.8804333f}, {4172.07f, 0.9275f}, {4977.82f, 0.97f}};
constexpr PolePair kPoles48000Right[] = {
    {1030.66f, 0.94f}, {3242.99f, 0.90043336f}, {4630.44f, 0.9075f}, {5588.97f, 0.965f}};

} // namespace

const PoleZeroSpec kSpeakerUpperFilter[4] = {
    {11025, 0.17f, 1, kUpper11025},
    {22050, 0.28f, 1, kUpper22050},
    {44100, 0.46f, 1, kUpper44100},
    {48000, 0.468007267f, 1, kUpper48000},
};

const PoleZeroSpec kSpeakerLowerFilter[4] = {
    {11025, 0.76f, 1, kLower11025},
    {22050, 0.6f, 1, kLower22050},
    {44100, 0.58f, 1, kLower44100},
    {48000, 0.581120908f, 1, kLower48000},
};

// The negative gains invert the resonators' output. Their size falls from about 0.6 at 11025 Hz to
// below 0.001 at 44100 and 48000, since poles nearer the unit circle amplify more. The delays
// change sign along the way: -1 holds the virtual bus back at the two lowest rates, 2 the direct
// bus at the two highest.
const VirtualizerRow kSpeakerVirtualizer[8] = {
    {11025, {{11025, -0.58701885f, 2, kPoles11025Left}, {11025, -0.62805164f, 3, kPoles11025Right}}, {-1, -1}},
    {12000, {{12000, -0.55442935f, 2, kPoles12000Left}, {12000, -0.60394293f, 3, kPoles12000Right}}, {-1, -1}},
    {16000, {{16000, -0.23076738f, 3, kPoles16000Left}, {16000, -0.23261268f, 3, kPoles16000Right}}, {0, 0}},
    {22050, {{22050, -0.0668235f, 3, kPoles22050Left}, {22050, -0.046661034f, 3, kPoles22050Right}}, {0, 0}},
    {24000, {{24000, -0.06084055f, 3, kPoles24000Left}, {24000, -0.035325453f, 3, kPoles24000Right}}, {0, 0}},
    {32000, {{32000, -0.008776298f, 4, kPoles32000Left}, {32000, -0.0072410256f, 4, kPoles32000Right}}, {1, 1}},
    {44100, {{44100, -0.00073618983f, 4, kPoles44100Left}, {44100, -0.0005790014f, 4, kPoles44100Right}}, {2, 2}},
    {48000, {{48000, -0.00020755544f, 4, kPoles48000Left}, {48000, -0.00043382964f, 4, kPoles48000Right}}, {2, 2}},
};

// Matches the rate exactly and never picks a near one. A hit does not promise elevation filters:
// 32000 Hz has a row here but none in kSpeakerUpperFilter.
const VirtualizerRow *findVirtualizerRow(int sampleRate) {
  for (const VirtualizerRow &row : kSpeakerVirtualizer)
    if (row.rate == sampleRate)
      return &row;
  return nullptr;
}

} // namespace hx
