#pragma once
#include "show/frame_window.h"
#include "show/listener_frame.h"
#include "show/pan_path.h"
#include "show/room.h"
#include "show/show_channel.h"
#include "show/show_mixer.h"
#include "show/show_settings.h"
#include "show/source_waves.h"
#include "show/view_window.h"

namespace show {

// The main window's object: it owns the whole show state, runs its commands
// and keys and holds the mixer session.
class ShowFrame : public FrameWindow {
public:
  // views: the program's array, filled before the windows are created.
  explicit ShowFrame(ViewWindow *const (&views)[viewCount]);
  ~ShowFrame() override;

  void *directSoundInUse() override;
  void readSourceFiles(int source, char *waveName, char *imageName, int size) override;
  void setSourceFiles(int source, const char *waveName, const char *imageName) override;
  int syncSourcePlayback(int source) override;
  void sourceInListenerFrame(Vector3 &out, int source) override;
  int beginDrag(int source, int axes) override;
  void dragTo(const Vector3 &point, int axes) override;
  void endDrag() override;

  void onCommand(int id, HWND control, int notifyCode) override;
  void onClose() override;
  void onKeyDown(int key, int down, int repeatCount, int keyFlags) override;
  void onMenuSelect(HMENU menu, int item, HMENU submenu, int flags) override;
  void onNotify(int id, NMHDR *header) override;
  void onSize(int sizeType, int width, int height) override;

  void startMixer();
  void stopMixer();
  void applyChannelOptions();
  // A new session after the output configuration changed: every source
  // inside the room starts again from its beginning.
  void replaceMixer();
  void pathTick();
  void updateCpuUsage();
  void redrawSources();
  bool savePanFile();
  bool loadPanFile();
  HXSESSION session() const { return mixer ? mixer->session : nullptr; }

  ShowMixer *mixer = nullptr;
  ShowChannel channels[sourceCount];
  SourceWaves waves[sourceCount];
  uint32_t enableMask = 1;
  uint32_t paused = 0;
  Vector3 listenerRight{1, 0, 0};
  Vector3 listenerFront{0, 1, 0};
  Vector3 listenerUp{0, 0, 1};
  Vector3 sourcePositions[sourceCount];
  Vector3 listenerPosition{0, 0, 0};
  PanPath paths[sourceCount];
  PanPath *recordingPath = nullptr;
  uint32_t runPaths = 0;
  uint32_t pathStart = 0;
  char panFileName[256] = "";
  ShowSettings settings;

  // The main window's bars, made by the program's entry.
  HWND toolbar = nullptr;
  HWND statusBar = nullptr;
  // The modeless Set Volumes dialog while it exists.
  HWND volumesDialog = nullptr;

private:
  Orientation orientation() const { return {listenerRight, listenerFront, listenerUp}; }
  void turn(const Orientation &turned);
  void moveListener(float metres);
  void startSource(int source);
  // Starts the sources that are now inside the room, stops the others.
  void syncAllSources();
  bool toggleOption(uint32_t bit);
  void setOption(uint32_t bit, bool on);
  bool testOption(uint32_t bit);
  // The menu check and the toolbar button of a command follow a state.
  void showState(int command, bool on);
  void setPlacement(int command);
  void setRoomSize(int command);
  // The Set Positions dialog, and the sources moved where it says.
  void setPositions();
  void setStatusText(int part, const char *text);

  ViewWindow *const (&views)[viewCount];
};

} // namespace show
