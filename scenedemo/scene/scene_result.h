#pragma once
#include <cstdint>

// The results of the scene calls: the Retained Mode values, so that a
// program reports them with the platform's texts.
namespace scene {

using Result = uint32_t;

constexpr Result resultOk = 0;
constexpr Result resultObjectExpected = 0x8876030D;
constexpr Result resultBadType = 0x8876030E;
constexpr Result resultOutOfMemory = 0x8876030F;
constexpr Result resultFaceUsed = 0x88760310;
constexpr Result resultNotFound = 0x88760311;
constexpr Result resultUnimplemented = 0x88760312;
constexpr Result resultFileNotFound = 0x88760313;
constexpr Result resultBadFile = 0x88760314;
constexpr Result resultBadDevice = 0x88760315;
constexpr Result resultBadValue = 0x88760316;
constexpr Result resultBadMajorVersion = 0x88760317;
constexpr Result resultBadMinorVersion = 0x88760318;
constexpr Result resultUnableToExecute = 0x88760319;

// The text of a result, or null for one outside the table (success included).
const char *resultText(Result result);
// 1 for a warning, 2 for a fatal result, 0 for any other value.
int resultSeverity(Result result);

} // namespace scene
