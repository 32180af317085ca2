/*
 * Looks up the text and severity of a scene result in one fixed table, which both public calls
 * search through find.
 */
#include "scenedemo/scene/scene_result.h"

namespace scene {

namespace {

struct ResultRow {
  Result result;
  const char *text;
  int severity;
};

constexpr ResultRow resultTable[] = {
    {resultObjectExpected, "Object expected in argument", 2},
    {resultBadType, "Bad argument type passed", 1},
    {resultOutOfMemory, "Out of memory", 2},
    {resultFaceUsed, "Face already used in a mesh", 1},
    {resultNotFound, "Object not found in specified place", 1},
    {resultUnimplemented, "Unimplemented function called", 1},
    {resultFileNotFound, "File cannot be opened", 1},
    {resultBadFile, "Data file is corrupt", 2},
    {resultBadDevice, "Device is not compatible with renderer", 2},
    {resultBadValue, "Bad argument value passed", 1},
    {resultBadMajorVersion, "Bad DLL major version", 2},
    {resultBadMinorVersion, "Bad DLL minor version", 2},
    {resultUnableToExecute, "Unable to carry out procedure", 2},
};

// Goes through the rows in order; null means the value has no row, as for resultOk, and each
// caller turns that into its own answer.
const ResultRow *find(Result result) {
  for (const ResultRow &row : resultTable)
    if (row.result == result)
      return &row;
  return nullptr;
}

} // namespace

const char *resultText(Result result) {
  const ResultRow *row = find(result);
  // The texts are string literals, so the caller may keep the pointer and must not free it.
  return row ? row->text : nullptr;
}

int resultSeverity(Result result) {
  const ResultRow *row = find(result);
  return row ? row->severity : 0;
}

} // namespace scene
