#pragma once
#include "show/frame_window.h"
#include "show/room.h"
#include "show/show_channel.h"
#include "show/show_settings.h"

#include <windows.h>

namespace show {

// The show's six dialogs, from the templates of the .rc. The modal ones
// return whether the user confirmed them with OK.

// About box: the library's version, and whether DirectSound plays.
void runAboutDialog(HWND owner, FrameWindow &frame);

// Select Wave Files: sets the files of the sources the user changed.
bool runWaveFilesDialog(HWND owner, FrameWindow &frame);

// Set Positions: the sources' polar positions (azimuth, range, elevation).
bool runPositionsDialog(HWND owner, PolarPosition (&positions)[sourceCount]);

// Set Volumes, modeless: sets each channel's volume as its trackbar moves.
// handle is cleared when the dialog is destroyed.
HWND createVolumesDialog(HWND owner, ShowChannel (&channels)[sourceCount], HWND &handle);

// Configure output and Channel options: change and save the settings.
bool runOutputDialog(HWND owner, ShowSettings &settings);
bool runChannelOptionsDialog(HWND owner, ShowSettings &settings);

} // namespace show
