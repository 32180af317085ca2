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

// Dialogs and their controls.
#define IDD_WAVE_FILES 103
#define IDC_WAVE_BROWSE 14
#define IDC_WAVE_IMAGE 1004
#define IDC_WAVE_DESCRIPTION 1039
#define IDC_WAVE_LIST 1040

#define IDD_POSITIONS 104
#define IDC_AZIMUTH1 1015   // to 1022, sources 1 to 8
#define IDC_RANGE1 1023     // to 1030
#define IDC_ELEVATION1 1031 // to 1038
#define IDC_POSITIONS_LOAD 1052
#define IDC_POSITIONS_SAVE 1053

#define IDD_ABOUT 105
#define IDC_ABOUT_DIRECTSOUND 1005
#define IDC_ABOUT_VERSION 1006

#define IDD_VOLUMES 109
#define IDC_VOLUME1 1011 // to 1018, sources 1 to 8

#define IDD_OUTPUT 119
#define IDC_DIRECTSOUND 1005
#define IDC_SWAP_OUTPUTS 1041
#define IDC_LATENCY 1042
#define IDC_WAVEOUT 1044
#define IDC_PRIMARY 1045
#define IDC_RATE_11 1048
#define IDC_RATE_22 1049
#define IDC_RATE_44 1050
#define IDC_MATH_DETECT 1054 // + the math setting: 1056 floating point, 1057 MMX
#define IDC_MATH_FLOAT 1056
#define IDC_MATH_MMX 1057
#define IDC_PLAY_SILENCE 1061

#define IDD_CHANNEL_OPTIONS 122
#define IDC_DOPPLER 1046
#define IDC_SPEED_OF_SOUND 1047
#define IDC_SHOW_CPU 1051
#define IDC_MINIMUM_RANGE 1058
#define IDC_ROLLOFF 1059
#define IDC_MAXIMUM_RANGE 1060
#define IDC_RANGE_EFFECT 1062
#define IDC_ELEVATION_EFFECT 1063
#define IDC_PRBS_SCALE 1064
#define IDC_ROOM_SCALE 1065
#define IDC_ROOM_EXPONENT 1066
#define IDC_ROOM_STANDARD 1067
#define IDC_ROOM_NEAR 1068
#define IDC_ROOM_FAR 1069

// Child windows of the main window.
#define IDC_TOOLBAR 1000
#define IDC_STATUS_BAR 1001
#define IDC_TOP_VIEW 666
#define IDC_BACK_VIEW 667
#define IDC_SIDE_VIEW 668
