/*
 * Edits the sources' polar positions as text and can load or save those texts as a file. The
 * caller's array is the dialog object: WM_INITDIALOG fills the boxes from it and only OK parses
 * them back, so loading a file and then cancelling leaves the positions unchanged. boxOf needs the
 * control ids in three runs of eight: the range box of source 2 is IDC_AZIMUTH1 + 10.
 */
#include "show/dialog_controls.h"
#include "show/dialogs.h"
#include "show/positions_file.h"
#include "show/prompts.h"
#include "show/resource.h"

namespace show {

namespace {

// Kept for the whole run, so each chooser starts from the last file.
char positionsFileName[256] = "";
// The list must end in two NULs: one is written out, the other is the literal's own.
const char positionsFilter[] = "Text files\0*.txt\0";

// The boxes of source i: azimuth, range, elevation.
int boxOf(int source, int coordinate) { return IDC_AZIMUTH1 + 8 * coordinate + source; }

PositionTexts boxTexts(HWND dialog) {
  PositionTexts texts;
  for (int i = 0; i < sourceCount; ++i)
    for (int c = 0; c < 3; ++c)
      texts[i][c] = controlText(dialog, boxOf(i, c));
  return texts;
}

void loadFromFile(HWND dialog) {
  FileChoice choice{dialog, positionsFilter, "Load positions", positionsFileName, sizeof positionsFileName, nullptr};
  if (!prompts().chooseOpenFile(choice))
    return;
  // Boxes the file has no words for keep their texts.
  PositionTexts texts = boxTexts(dialog);
  // A file that cannot be opened leaves texts as they were, so the loop below puts the same texts
  // back.
  readPositionsFile(positionsFileName, texts);
  for (int i = 0; i < sourceCount; ++i)
    for (int c = 0; c < 3; ++c)
      SetDlgItemTextA(dialog, boxOf(i, c), texts[i][c].c_str());
}

// Writes the texts as typed, before any parsing, so the file can hold edits that OK has not taken.
void saveToFile(HWND dialog) {
  FileChoice choice{dialog, positionsFilter, "Save positions", positionsFileName, sizeof positionsFileName, "txt"};
  if (prompts().chooseSaveFile(choice))
    writePositionsFile(positionsFileName, boxTexts(dialog));
}

INT_PTR CALLBACK positionsProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_INITDIALOG: {
    keepDialogObject(dialog, lParam);
    for (int i = 0; i < sourceCount; ++i) {
      const PolarPosition &p = dialogObject<PolarPosition[sourceCount]>(dialog)[i];
      // OK parses these texts, so even a value left unedited comes back rounded to two decimals:
      // 0.126 returns as 0.13.
      setControlText(dialog, boxOf(i, 0), "%.2f", double(p.azimuth));
      setControlText(dialog, boxOf(i, 1), "%.2f", double(p.range));
      setControlText(dialog, boxOf(i, 2), "%.2f", double(p.elevation));
    }
    return TRUE;
  }
  case WM_COMMAND:
    switch (LOWORD(wParam)) {
    case IDOK: {
      PositionTexts texts = boxTexts(dialog);
      for (int i = 0; i < sourceCount; ++i) {
        PolarPosition &p = dialogObject<PolarPosition[sourceCount]>(dialog)[i];
        p.azimuth = textToFloat(texts[i][0].c_str());
        p.range = textToFloat(texts[i][1].c_str());
        p.elevation = textToFloat(texts[i][2].c_str());
      }
      EndDialog(dialog, IDOK);
      break;
    }
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      break;
    case IDC_POSITIONS_LOAD:
      loadFromFile(dialog);
      break;
    case IDC_POSITIONS_SAVE:
      saveToFile(dialog);
      break;
    }
    return TRUE;
  }
  return FALSE;
}

} // namespace

bool runPositionsDialog(HWND owner, PolarPosition (&positions)[sourceCount]) {
  return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_POSITIONS), owner, positionsProcedure,
                         LPARAM(&positions)) == IDOK;
}

} // namespace show
