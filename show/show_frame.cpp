/*
 * Keeps the listener, the eight sources, their recorded paths and the mixer session in step with
 * the menu, the bars and the three views. Source positions are stored in world coordinates, while
 * the views and the positions dialog work relative to the listener, so toListener and toWorld
 * convert between them. After a source, the listener or the room changes, syncSourcePlayback
 * starts or flushes the channels concerned. A session can be replaced while the program runs:
 * stopMixer ends it and startMixer builds the next from the settings, the menu's check marks and
 * the fields kept here.
 */
#include "show/show_frame.h"

#include "show/dialogs.h"
#include "show/pan_file.h"
#include "show/prompts.h"
#include "show/registry_key.h"
#include "show/resource.h"

#include <commctrl.h>
#include <cstdio>
#include <mmsystem.h>
#include <string>

namespace show {

static_assert(HXMixConfig_Size == 36, "the show is a 32-bit Windows program");

namespace {

// The menu's check marks hold the placement, crossover and rear choices between sessions;
// startMixer reads them back through this.
bool isChecked(HWND window, int command) {
  return (GetMenuState(GetMenu(window), UINT(command), MF_BYCOMMAND) & MF_CHECKED) != 0;
}

} // namespace

ShowFrame::ShowFrame(ViewWindow *const (&views)[viewCount]) : settings(loadShowSettings()), views(views) {
  for (int i = 0; i < sourceCount; ++i)
    sourcePositions[i] = initialSourcePosition(i);
}

// Runs while the channels and waves still exist; after onClose it finds no mixer and does nothing.
ShowFrame::~ShowFrame() { stopMixer(); }

void *ShowFrame::directSoundInUse() {
  void *directSound = nullptr;
  return HXWaveMixGetDirectSound(session(), &directSound) == 0 ? directSound : nullptr;
}

// Both names are emptied first, so they stay empty when the key cannot be opened. Value names
// count from 1: source 0 reads wave1 and image1. size is the length of each buffer.
void ShowFrame::readSourceFiles(int source, char *waveName, char *imageName, int size) {
  waveName[0] = imageName[0] = 0;
  RegistryKey key(false);
  if (!key.isOpen())
    return;
  char name[16];
  std::snprintf(name, sizeof name, "wave%d", source + 1);
  key.readText(name, waveName, size);
  std::snprintf(name, sizeof name, "image%d", source + 1);
  key.readText(name, imageName, size);
}

void ShowFrame::setSourceFiles(int source, const char *waveName, const char *imageName) {
  {
    RegistryKey key(true);
    // Without a writable key nothing changes, neither the stored names nor the waves in use.
    if (!key.isOpen())
      return;
    char name[16];
    std::snprintf(name, sizeof name, "wave%d", source + 1);
    key.writeText(name, waveName);
    std::snprintf(name, sizeof name, "image%d", source + 1);
    key.writeText(name, imageName);
  }
  // play handed the mixer pointers to the present waves, so the channel is flushed before assign
  // replaces them.
  if (channels[source].isOpen())
    channels[source].flush();
  SourceWaves fresh;
  fresh.open(waveName, imageName);
  waves[source].assign(fresh);
}

// Returns 0 only when a source that belongs in the room is still silent after being started; a
// closed channel counts as success. A channel already in the wanted state is left alone, so
// calling this at each step of a drag does not restart the loop. views[0] decides for all the
// views.
int ShowFrame::syncSourcePlayback(int source) {
  ShowChannel &channel = channels[source];
  if (!channel.isOpen())
    return 1;
  bool playing = channel.isPlaying();
  bool inside = !views[0]->isOutsideRoom(source);
  if (playing == inside)
    return 1;
  if (inside) {
    startSource(source);
    return channel.isPlaying() ? 1 : 0;
  }
  channel.flush();
  return 1;
}

void ShowFrame::startSource(int source) { channels[source].play(waves[source].main, waves[source].image); }

void ShowFrame::sourceInListenerFrame(Vector3 &out, int source) {
  out = toListener(orientation(), listenerPosition, sourcePositions[source]);
}

// Returns 1 when a drag begins. A source without a wave gets the file chooser instead and 0, and
// recordingPath is not set for it.
int ShowFrame::beginDrag(int source, int axes) {
  if (!waves[source].main) {
    char waveName[256], imageName[256];
    readSourceFiles(source, waveName, imageName, sizeof waveName);
    if (!chooseFile(false, IDS_WAVE_TITLE, IDS_WAVE_FILTER, waveName, sizeof waveName))
      return 0;
    setSourceFiles(source, waveName, imageName);
    // The modal chooser had the pointer and its button, so the drag ends
    // with it; the source, now with its wave, plays if it is in the room.
    syncSourcePlayback(source);
    return 0;
  }
  // The shared time zero: recording here and playback in pathTick both count from pathStart.
  pathStart = timeGetTime();
  recordingPath = &paths[source];
  recordingPath->clear(axes);
  Vector3 point;
  sourceInListenerFrame(point, source);
  setStatusText(1, positionText(point).c_str());
  return 1;
}

// point is relative to the listener. Without a drag in progress the call is ignored; otherwise the
// source's number is recordingPath's index in paths.
void ShowFrame::dragTo(const Vector3 &point, int axes) {
  if (!recordingPath)
    return;
  int source = int(recordingPath - paths);
  sourcePositions[source] = toWorld(orientation(), listenerPosition, point);
  // Times are kept in ticks, the unit pathTick gives to advance, so a path replays at the speed it
  // was recorded. The unsigned difference holds when the clock wraps: 0x10 - 0xFFFFFFF0 is 32 ms.
  recordingPath->record(int32_t((timeGetTime() - pathStart) / tickMilliseconds), sourcePositions[source], axes);
  for (ViewWindow *view : views) {
    view->beginUpdate();
    view->moveSprite(source, point);
    view->endUpdate();
  }
  if (channels[source].isOpen())
    channels[source].setSourcePosition(sourcePositions[source]);
  setStatusText(1, positionText(point).c_str());
  syncSourcePlayback(source);
}

void ShowFrame::endDrag() {
  setStatusText(1, "");
  // From here on pathTick may move this source again and restart the finished paths.
  recordingPath = nullptr;
}

void ShowFrame::onCommand(int id, HWND, int) {
  switch (id) {
  case ID_FILE_NEW:
    for (PanPath &path : paths)
      path.clear(AllAxes);
    break;
  case ID_FILE_OPEN:
    if (chooseFile(false, IDS_PAN_OPEN_TITLE, IDS_PAN_FILTER, panFileName, sizeof panFileName))
      loadPanFile();
    break;
  case ID_FILE_SAVE:
    // With no name yet, or when writing to the known one fails, Save goes on to the Save As
    // chooser.
    if (panFileName[0] && savePanFile())
      break;
    [[fallthrough]];
  case ID_FILE_SAVE_AS:
    if (chooseFile(true, IDS_PAN_SAVE_TITLE, IDS_PAN_FILTER, panFileName, sizeof panFileName))
      savePanFile();
    break;
  case ID_EXIT:
    onClose();
    break;
  case ID_ENABLE:
    // Flips bit 0 only; bits 1 to 3 belong to applyChannelOptions and are sent along unchanged, so
    // 15 becomes 14 and then 15 again.
    enableMask ^= 1;
    mixerSucceeded(HXWaveMixEnableChannel(session(), 0, HXMix_AllChannels, int(enableMask)));
    showState(ID_ENABLE, enableMask & 1);
    break;
  case ID_CROSSOVER: {
    bool on = toggleOption(HXMixOption_Crossover);
    showState(ID_CROSSOVER, on);
    // Enhanced rear is kept from being on without crossover: switching crossover off switches rear
    // off, and switching rear on below switches crossover on. The nested command finds its own
    // condition false and sends nothing back, so the two cannot loop.
    if (!on && testOption(HXMixOption_EnhancedRear))
      SendMessageA(window, WM_COMMAND, ID_ENHANCED_REAR, 0);
    break;
  }
  case ID_ENHANCED_REAR: {
    bool on = toggleOption(HXMixOption_EnhancedRear);
    showState(ID_ENHANCED_REAR, on);
    if (on && !testOption(HXMixOption_Crossover))
      SendMessageA(window, WM_COMMAND, ID_CROSSOVER, 0);
    break;
  }
  case ID_RUN_PATHS:
    if (runPaths) {
      runPaths = 0;
    } else {
      // Each start replays the paths from their beginning against a new time zero; stopping leaves
      // the sources where they are.
      runPaths = 1;
      pathStart = timeGetTime();
      for (PanPath &path : paths)
        path.rewind();
    }
    CheckMenuItem(GetMenu(window), ID_RUN_PATHS, MF_BYCOMMAND | (runPaths ? MF_CHECKED : MF_UNCHECKED));
    break;
  case ID_PAUSE_PLAY:
    paused = !paused;
    CheckMenuItem(GetMenu(window), ID_PAUSE_PLAY, MF_BYCOMMAND | (paused ? MF_CHECKED : MF_UNCHECKED));
    mixerSucceeded(paused ? HXWaveMixPauseChannel(session(), 0, HXMix_AllChannels)
                          : HXWaveMixRestartChannel(session(), 0, HXMix_AllChannels));
    break;
  case ID_STOP_PLAY:
    mixerSucceeded(HXWaveMixStopChannel(session(), 0, HXMix_AllChannels));
    break;
  case ID_SPEAKERS:
  case ID_HEADPHONES:
    setPlacement(id);
    break;
  case ID_SMALL_ROOM:
  case ID_MEDIUM_ROOM:
  case ID_LARGE_ROOM:
    setRoomSize(id);
    break;
  case ID_OPEN_WAVE_FILES:
    runWaveFilesDialog(window, *this);
    break;
  case ID_SET_VOLUMES:
    if (!volumesDialog)
      createVolumesDialog(window, channels, volumesDialog);
    break;
  case ID_SET_POSITIONS:
    setPositions();
    break;
  case ID_CONFIGURE_OUTPUT:
    // Rate, output, latency and math are given only when a session is opened, so a change needs a
    // new one; the channel options below go to the running session.
    if (runOutputDialog(window, settings))
      replaceMixer();
    break;
  case ID_CHANNEL_OPTIONS:
    if (runChannelOptionsDialog(window, settings)) {
      applyChannelOptions();
      // updateCpuUsage no longer writes this part once profiling is off, so its last figure is
      // erased here.
      if (!settings.profile)
        setStatusText(2, "");
    }
    break;
  case ID_ABOUT:
    runAboutDialog(window, *this);
    break;
  }
}

void ShowFrame::setPositions() {
  // The dialog edits a polar copy relative to the listener; when it returns false the sources stay
  // untouched.
  PolarPosition positions[sourceCount];
  for (int i = 0; i < sourceCount; ++i) {
    Vector3 point;
    sourceInListenerFrame(point, i);
    positions[i] = polarForm(point);
  }
  if (!runPositionsDialog(window, positions))
    return;
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
  for (int i = 0; i < sourceCount; ++i) {
    sourcePositions[i] = toWorld(orientation(), listenerPosition, fromPolarForm(positions[i]));
    if (channels[i].isOpen())
      channels[i].setSourcePosition(sourcePositions[i]);
  }
  redrawSources();
  syncAllSources();
}

void ShowFrame::setPlacement(int command) {
  bool headphones = command == ID_HEADPHONES;
  mixerSucceeded(HXWaveMixSetSpeakerPlacement(session(), headphones ? 1 : 0));
  HMENU menu = GetMenu(window);
  CheckMenuRadioItem(menu, ID_SPEAKERS, ID_HEADPHONES, UINT(command), MF_BYCOMMAND);
  SendMessageA(toolbar, TB_CHECKBUTTON, WPARAM(command), MAKELPARAM(TRUE, 0));
  // Room sizes matter to the headphone stage only; their buttons stay usable.
  for (int room = ID_SMALL_ROOM; room <= ID_LARGE_ROOM; ++room)
    EnableMenuItem(menu, UINT(room), MF_BYCOMMAND | (headphones ? MF_ENABLED : MF_GRAYED));
}

void ShowFrame::setRoomSize(int command) {
  // The room commands are numbered in the order of roomSizes: ID_MEDIUM_ROOM gives 40034 - 40033 =
  // 1, so 7 m.
  roomSize = roomSizes[command - ID_SMALL_ROOM];
  mixerSucceeded(HXWaveMixSetRoomSize(session(), roomSize, 0));
  CheckMenuRadioItem(GetMenu(window), ID_SMALL_ROOM, ID_LARGE_ROOM, UINT(command), MF_BYCOMMAND);
  SendMessageA(toolbar, TB_CHECKBUTTON, WPARAM(command), MAKELPARAM(TRUE, 0));
  for (ViewWindow *view : views) {
    InvalidateRect(view->window, nullptr, TRUE);
    UpdateWindow(view->window);
  }
  syncAllSources();
}

void ShowFrame::showState(int command, bool on) {
  CheckMenuItem(GetMenu(window), UINT(command), MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
  SendMessageA(toolbar, TB_CHECKBUTTON, WPARAM(command), MAKELPARAM(on ? TRUE : FALSE, 0));
}

bool ShowFrame::toggleOption(uint32_t bit) {
  uint32_t options = 0;
  if (!mixerSucceeded(HXWaveMixGetOptions(session(), &options)))
    return false;
  // The exclusive or flips this one bit and keeps the others: 5 ^ 4 = 1. The result is the state
  // asked for, even if writing it fails.
  uint32_t written = options ^ bit;
  mixerSucceeded(HXWaveMixSetOptions(session(), written, bit));
  return (written & bit) != 0;
}

void ShowFrame::setOption(uint32_t bit, bool on) {
  uint32_t options = 0;
  if (mixerSucceeded(HXWaveMixGetOptions(session(), &options)))
    mixerSucceeded(HXWaveMixSetOptions(session(), on ? options | bit : options & ~bit, bit));
}

// Options that cannot be read count as off.
bool ShowFrame::testOption(uint32_t bit) {
  uint32_t options = 0;
  return mixerSucceeded(HXWaveMixGetOptions(session(), &options)) && (options & bit) != 0;
}

void ShowFrame::onClose() {
  stopMixer();
  DestroyWindow(window);
  if (volumesDialog) {
    DestroyWindow(volumesDialog);
    volumesDialog = nullptr;
  }
  // Exit code 0, where startMixer's failure posts 1.
  PostQuitMessage(0);
}

void ShowFrame::onKeyDown(int key, int, int, int) {
  switch (key) {
  case VK_RIGHT:
    turn(yawed(orientation(), 5));
    break;
  case VK_LEFT:
    turn(yawed(orientation(), -5));
    break;
  case VK_HOME:
    turn(pitched(orientation(), 5));
    break;
  case VK_END:
    turn(pitched(orientation(), -5));
    break;
  case VK_NEXT:
    turn(rolled(orientation(), 5));
    break;
  case VK_DELETE:
    turn(rolled(orientation(), -5));
    break;
  case VK_UP:
    moveListener(0.1f);
    break;
  case VK_DOWN:
    moveListener(-0.1f);
    break;
  }
}

// The sources stay put in the world and only their places relative to the listener change. The
// views are updated before playback is checked, because views[0] answers that check from the
// source number alone.
void ShowFrame::turn(const Orientation &turned) {
  listenerRight = turned.right;
  listenerFront = turned.front;
  listenerUp = turned.up;
  mixerSucceeded(HXWaveMixSetListenerOrientation(session(), &listenerFront, &listenerUp, 0));
  redrawSources();
  syncAllSources();
}

void ShowFrame::moveListener(float metres) {
  // The step is a point ahead in the listener's own frame, so the move follows the way it faces;
  // from the starting pose 0.1 leads to (0, 0.1, 0).
  listenerPosition = toWorld(orientation(), listenerPosition, {0, metres, 0});
  mixerSucceeded(HXWaveMixSetListenerPosition(session(), &listenerPosition, 0));
  redrawSources();
  syncAllSources();
}

void ShowFrame::syncAllSources() {
  for (int i = 0; i < sourceCount; ++i)
    syncSourcePlayback(i);
}

void ShowFrame::redrawSources() {
  for (ViewWindow *view : views)
    view->beginUpdate();
  for (ViewWindow *view : views)
    for (int i = 0; i < sourceCount; ++i)
      view->moveSprite(i, toListener(orientation(), listenerPosition, sourcePositions[i]));
  for (ViewWindow *view : views)
    view->endUpdate();
}

void ShowFrame::onMenuSelect(HMENU, int item, HMENU submenu, int) {
  // A command's number is also its help string's number; a submenu has none and clears the part.
  // The temporary string lives until the send returns, so its pointer stays good that long.
  setStatusText(0, submenu ? "" : loadText(item).substr(0, 99).c_str());
}

void ShowFrame::onNotify(int, NMHDR *header) {
  // A toolbar tip's idFrom is the button's command, so the tip shows the string of that number.
  // The ANSI and the Unicode request are both answered, since the control decides which it sends.
  if (header->code == TTN_NEEDTEXTA) {
    auto *info = reinterpret_cast<NMTTDISPINFOA *>(header);
    info->hinst = GetModuleHandleA(nullptr);
    info->lpszText = MAKEINTRESOURCEA(header->idFrom);
  } else if (header->code == TTN_NEEDTEXTW) {
    auto *info = reinterpret_cast<NMTTDISPINFOW *>(header);
    info->hinst = GetModuleHandleA(nullptr);
    info->lpszText = MAKEINTRESOURCEW(header->idFrom);
  }
}

void ShowFrame::onSize(int sizeType, int width, int height) {
  // The bars size themselves first and their heights are then measured. With a client area of 1000
  // by 641 and bars of 30 and 20, the views share 591: the first gets 666 by 591, the others 334
  // by 295 and 334 by 296. Taking the remainders leaves no gap from rounding.
  SendMessageA(toolbar, WM_SIZE, WPARAM(sizeType), MAKELPARAM(width, height));
  SendMessageA(statusBar, WM_SIZE, WPARAM(sizeType), MAKELPARAM(width, height));
  RECT bar;
  GetWindowRect(toolbar, &bar);
  int tb = bar.bottom - bar.top;
  GetWindowRect(statusBar, &bar);
  int sb = bar.bottom - bar.top;
  int w = 2 * width / 3, h = height - tb - sb;
  MoveWindow(views[0]->window, 0, tb, w, h, TRUE);
  MoveWindow(views[1]->window, w, tb, width - w, h / 2, TRUE);
  MoveWindow(views[2]->window, w, tb + h / 2, width - w, h - h / 2, TRUE);
  // Right edges, not widths; -1 extends the last part to the end of the bar.
  int parts[3] = {200, 400, -1};
  SendMessageA(statusBar, SB_SETPARTS, 3, LPARAM(parts));
}

void ShowFrame::setStatusText(int part, const char *text) {
  SendMessageA(statusBar, SB_SETTEXTA, WPARAM(part), LPARAM(text));
}

bool ShowFrame::savePanFile() { return show::savePanFile(panFileName, paths); }

bool ShowFrame::loadPanFile() { return show::loadPanFile(panFileName, paths); }

// Starts no source and sends no source position; replaceMixer does both afterwards.
void ShowFrame::startMixer() {
  MixConfig config{};
  config.size = HXMixConfig_Size;
  config.flags = (settings.primary ? HXMix_WritePrimary : 0) | (settings.playSilence ? HXMix_KeepRunning : 0);
  config.samplesPerSec = uint32_t(settings.samplingRate);
  config.channelCount = sourceCount;
  // The setting counts from 0, the configuration from 1.
  config.output = settings.output + 1;
  config.latencyMs = settings.latency;
  config.math = settings.math;
  mixer = new ShowMixer(config);
  if (!mixer->session) {
    showMixerError();
    delete mixer;
    mixer = nullptr;
    // The show cannot run without its session: the program ends, and says
    // so in its exit code.
    PostQuitMessage(1);
    return;
  }
  mixerSucceeded(HXWaveMixActivate(session(), 1));
  for (int i = 0; i < sourceCount; ++i) {
    channels[i].open(*mixer);
    char waveName[256], imageName[256];
    readSourceFiles(i, waveName, imageName, sizeof waveName);
    waves[i].open(waveName, imageName);
  }
  mixerSucceeded(HXWaveMixSetVolume(session(), 0, HXMix_AllChannels, 32767));
  mixerSucceeded(HXWaveMixSetSpeakerPlacement(session(), isChecked(window, ID_SPEAKERS) ? 0 : 1));
  mixerSucceeded(HXWaveMixSetListenerPosition(session(), &listenerPosition, 0));
  mixerSucceeded(HXWaveMixSetListenerOrientation(session(), &listenerFront, &listenerUp, 0));
  setOption(HXMixOption_Crossover, isChecked(window, ID_CROSSOVER));
  setOption(HXMixOption_EnhancedRear, isChecked(window, ID_ENHANCED_REAR));
  setOption(HXMixOption_SwappedOutputs, settings.swapOutputs != 0);
  applyChannelOptions();
}

void ShowFrame::applyChannelOptions() {
  mixerSucceeded(HXWaveMixSetRoomSize(session(), roomSize, 0));
  DistanceMapping mapping{HXDistanceMapping_Size, settings.minimumRange, settings.maximumRange, settings.rolloff};
  mixerSucceeded(HXWaveMixSetDistanceMapping(session(), 0, HXMix_AllChannels, &mapping));
  mixerSucceeded(HXWaveMixSetSpeedOfSound(session(), float(settings.speedOfSound), 0));
  setOption(HXMixOption_ListenerMotion, settings.doppler != 0);
  // Replaces bits 1 to 3 and keeps bit 0, the enable command's: mask 1 with Doppler and range but
  // no elevation gives 1 | 2 | 4 = 7.
  enableMask =
      (enableMask & ~0xEu) | (settings.doppler ? 2u : 0u) | (settings.range ? 4u : 0u) | (settings.elevation ? 8u : 0u);
  mixerSucceeded(HXWaveMixEnableChannel(session(), 0, HXMix_AllChannels, int(enableMask)));
  if (settings.profile)
    mixerSucceeded(HXWaveMixStartProfile(session()));
}

void ShowFrame::stopMixer() {
  if (!mixer)
    return;
  // release needs the session, so the waves go before the mixer is deleted.
  for (SourceWaves &pair : waves)
    pair.release(mixer->session);
  delete mixer; // closes the channels, then the session
  mixer = nullptr;
}

void ShowFrame::replaceMixer() {
  stopMixer();
  startMixer();
  for (int i = 0; i < sourceCount; ++i) {
    // After a failed startMixer all channels are closed, so the loop does nothing.
    if (!channels[i].isOpen())
      continue;
    channels[i].setSourcePosition(sourcePositions[i]);
    if (!views[0]->isOutsideRoom(i))
      startSource(i);
  }
}

void ShowFrame::pathTick() {
  if (!runPaths || !mixer)
    return;
  for (ViewWindow *view : views)
    view->beginUpdate();
  uint32_t now = timeGetTime();
  int32_t elapsed = int32_t((now - pathStart) / tickMilliseconds);
  bool allFinished = true;
  for (int i = 0; i < sourceCount; ++i) {
    // A source being dragged is skipped, so its old path does not pull it away from the pointer.
    // The others are redrawn and sent to the mixer only when advance returns true.
    if (&paths[i] != recordingPath && paths[i].advance(elapsed, sourcePositions[i])) {
      Vector3 point = toListener(orientation(), listenerPosition, sourcePositions[i]);
      for (ViewWindow *view : views)
        view->moveSprite(i, point);
      if (channels[i].isOpen())
        channels[i].setSourcePosition(sourcePositions[i]);
      syncSourcePlayback(i);
    }
    allFinished = allFinished && paths[i].isFinished();
  }
  // Paths start over together, once the last has finished: one of 40 ticks waits 60 for one of
  // 100. A drag in progress holds this back, because moving pathStart would shift the times being
  // recorded.
  if (allFinished && !recordingPath) {
    pathStart = now;
    for (PanPath &path : paths)
      path.rewind();
  }
  for (ViewWindow *view : views)
    view->endUpdate();
}

void ShowFrame::updateCpuUsage() {
  if (!mixer || !settings.profile)
    return;
  MixProfile profile{};
  // Stopping yields the figures and starting again at once opens the next measurement, so each
  // covers the time since the last. The restart comes before the zero check, which only avoids the
  // division.
  if (!mixerSucceeded(HXWaveMixStopProfile(session(), &profile, 20)))
    return;
  mixerSucceeded(HXWaveMixStartProfile(session()));
  if (profile.elapsedTicks == 0)
    return;
  char text[64];
  // For example, 50 mixing ticks of 1000 elapsed show as 5.00%.
  std::snprintf(text, sizeof text, "mixer CPU usage=%.2f%%",
                100.0 / double(profile.elapsedTicks) * double(int32_t(profile.mixTicks)));
  setStatusText(2, text);
}

} // namespace show
