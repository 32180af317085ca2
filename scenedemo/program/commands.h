#pragma once
// The program's command, control and resource numbers, for the code and
// for the resource script.
#define IDM_ABOUT 1
#define IDM_EXIT 3
#define IDM_POINTS 201
#define IDM_WIREFRAME 202
#define IDM_SOLID 203
#define IDM_FULL_SCREEN 40020
#define IDM_RESET_CAMERA 40024
#define IDM_ALL_SOUNDS 40023
#define IDM_RED_CUBE 40031
#define IDM_BLUE_CUBE 40032
#define IDM_MAGENTA_CUBE 40033
#define IDM_CYAN_CUBE 40034
#define IDM_BLUE_UFO 40035
#define IDM_GREEN_UFO 40036
#define IDM_RED_UFO 40037
#define IDM_HELICOPTER 40019

#define IDC_STATUS_BAR 1001
#define IDB_ABOUT 108
#define IDI_HXDEMO 110
#define IDR_SCENE 119
#define IDR_TEXTURE 130
