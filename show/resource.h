// Numbers of the show's resources, commands and child windows; the .rc and
// the code share them.
#pragma once

#define IDR_MAINMENU 101
#define IDR_ACCELERATORS 102
#define IDI_SHOW 107
#define IDB_TOOLBAR 110
// Bitmaps 1 to 8 are the sources' pictures.
#define IDB_SOURCE1 1

// Strings loaded by number.
#define IDS_WAVE_FILTER 1
#define IDS_WAVE_TITLE 2
#define IDS_PAN_FILTER 3
#define IDS_PAN_OPEN_TITLE 4
#define IDS_PAN_SAVE_TITLE 5
#define IDS_INIT_FAILED 6
#define IDS_ERROR 7

// Commands.
#define ID_FILE_NEW 57600
#define ID_FILE_OPEN 57601
#define ID_FILE_SAVE 57603
#define ID_FILE_SAVE_AS 57604
#define ID_EXIT 40001
#define ID_ABOUT 40010
#define ID_SET_VOLUMES 40011
#define ID_PAUSE_PLAY 40017
#define ID_STOP_PLAY 40018
#define ID_SET_POSITIONS 40020
#define ID_ENABLE 40025
#define ID_CROSSOVER 40026
#define ID_ENHANCED_REAR 40027
#define ID_CONFIGURE_OUTPUT 40028
#define ID_RUN_PATHS 40029
#define ID_OPEN_WAVE_FILES 40030
#define ID_SPEAKERS 40031
#define ID_HEADPHONES 40032
#define ID_SMALL_ROOM 40033
#define ID_MEDIUM_ROOM 40034
#define ID_LARGE_ROOM 40035
#define ID_CHANNEL_OPTIONS 40037

// Child windows of the main window.
#define IDC_TOOLBAR 1000
#define IDC_STATUS_BAR 1001
#define IDC_TOP_VIEW 666
#define IDC_BACK_VIEW 667
#define IDC_SIDE_VIEW 668
