#include "mixer/positioning/speaker_filter_tables.h"

namespace hx {

namespace {

constexpr PoleZeroSection kUpper11025[] = {{5512.0f, 0.88f, 4999.0f, 0.96f}};
constexpr PoleZeroSection kUpper22050[] = {{8500.0f, 0.6f, 4700.0f, 0.6f}};
constexpr PoleZeroSection kUpper44100[] = {{7900.0f, 0.8f, 4700.0f, 0.8f}};
constexpr PoleZeroSection kLower11025[] = {{4999.0f, 0.8f, 5512.0f, 0.99f}};
constexpr PoleZeroSection kLower22050[] = {{6999.0f, 0.6f, 8200.0f, 0.9f}};
constexpr PoleZeroSection kLower44100[] = {{6500.0f, 0.75f, 8200.0f, 0.9f}};

} // namespace

const PoleZeroSpec kSpeakerUpperFilter[3] = {
    {11025, 0.17f, 1, kUpper11025},
    {22050, 0.28f, 1, kUpper22050},
    {44100, 0.46f, 1, kUpper44100},
};

const PoleZeroSpec kSpeakerLowerFilter[3] = {
    {11025, 0.76f, 1, kLower11025},
    {22050, 0.6f, 1, kLower22050},
    {44100, 0.58f, 1, kLower44100},
};

} // namespace hx
