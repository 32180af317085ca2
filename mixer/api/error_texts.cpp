/*
 * Turns last-error numbers into English text. A fixed table gives the general sentence for a
 * number, and a second lookup adds detail known only at run time, such as what the sound device
 * reported. HXWaveMixGetErrorText joins the two strings directly, so the detail has to bring its
 * own separating space.
 */
#include "mixer/api/error_texts.h"

#include "hxwavemix.h"
#include "mixer/platform/device_failure.h"
#include "mixer/positioning/stage_rates.h"

namespace hx {

namespace {

// Each row carries its number, so lookup does not depend on the order of the rows or on gaps in
// the numbering.
struct ErrorText {
  int number;
  const char *text;
};

// The library's own texts, the same on every platform: the host program's
// string table has strings of its own under the same numbers.
constexpr ErrorText errorTexts[] = {
    {HXMixError_None, "No error."},
    {HXMixError_BadHandle, "The session handle is not valid."},
    {HXMixError_NoMemory, "Out of memory."},
    {HXMixError_NoWaveOutDevice, "The system has no waveOut device."},
    {HXMixError_DeviceUnusable, "The selected waveOut device cannot be used (synchronous, or listed as not compatible)."},
    {HXMixError_AlreadyActive, "Another session is already active."},
    {HXMixError_BadChannel, "The channel number is outside the session's channels, or the channel is already open."},
    {HXMixError_BadOpenType, "Unrecognised channel open type."},
    {HXMixError_BadPan, "The pan value is outside 0 to 60."},
    {HXMixError_NoChannel, "No channel is available."},
    {HXMixError_ResourceNotFound, "The \"WAVE\" resource cannot be found, loaded or opened."},
    {HXMixError_CannotOpen, "The wave file or stream cannot be opened."},
    {HXMixError_BadRiff, "Not a RIFF/WAVE stream, or a chunk is missing or cannot be read in full."},
    {HXMixError_NoConversion, "The wave's format cannot be converted to PCM."},
    {HXMixError_DirectSoundCreate, "DirectSound cannot be created."},
    {HXMixError_DirectSoundInit, "The DirectSound object cannot be initialised."},
    {HXMixError_CooperativeLevel, "The DirectSound cooperative level cannot be set."},
    {HXMixError_PrimaryBuffer, "The DirectSound primary buffer cannot be created."},
    {HXMixError_PrimaryCaps, "The capabilities of the DirectSound primary buffer cannot be read."},
    {HXMixError_PrimaryFormat, "The format of the DirectSound primary buffer cannot be set."},
    {HXMixError_SecondaryBuffer, "The DirectSound secondary buffer cannot be created."},
    {HXMixError_WaveOutOpen, "The waveOut device cannot be opened."},
    {HXMixError_WaveOutClose, "The waveOut device cannot be closed."},
    {HXMixError_NotSupported, "Not supported (speaker placement, sample rate or kind of wave)."},
    {HXMixError_NoDriver, "There is no DirectSound driver."},
    {HXMixError_PrimaryTooSmall, "The DirectSound primary buffer is too small for the latency."},
    {HXMixError_DriveNotAllowed, "The wave is mapped from a drive that is not allowed."},
    {HXMixError_BadPointer, "A pointer argument is null, or the record it points to cannot be read or written."},
    {HXMixError_BadWave, "The wave handle is not valid (already freed, or not opened by this library)."},
    {HXMixError_BadValue, "A number is not finite or lies outside its documented range."},
    {HXMixError_RecorderOpen, "The recording file of the sound output cannot be created or written."},
    {HXMixError_UnknownBackend, "HXWAVEMIX_AUDIO names no known sound output."},
    {HXMixError_SessionBusy, "The session stayed busy on another thread, and a call from inside another session's "
                             "callback does not wait for it."},
    {HXMixError_ExtensibleFormat,
     "The wave's extensible format has more than two channels, or a subformat other than PCM and IEEE float."},
};

} // namespace

// Scans the table from the top, so if a number were listed twice the first row would win. The
// result points to a string literal: it stays valid for the whole run and must not be freed. Null
// is how HXWaveMixGetErrorText recognises an unknown number.
const char *errorText(int number) {
  for (const ErrorText &entry : errorTexts)
    if (entry.number == number)
      return entry.text;
  return nullptr;
}

// The detail is fetched when this is called and is not stored with the error number, so it
// describes whatever the platform or the output stages hold by then. Callers who want the matching
// reason should ask soon after the failure.
std::string errorReason(int number) {
  // This number also covers speaker placement and kinds of wave, but the detail added is about the
  // sample rate.
  if (number == HXMixError_NotSupported)
    return refusedRateReason();
  // Only these three numbers report a failure of the device itself. Without this test
  // HXMixError_BadPan, for example, could be followed by the text of an unrelated device failure.
  if (number != HXMixError_NoWaveOutDevice && number != HXMixError_WaveOutOpen && number != HXMixError_NoDriver)
    return std::string();
  std::string why = deviceFailure();
  // The space is added only in front of a real reason, so a table sentence without one does not
  // end in a stray blank.
  return why.empty() ? why : " " + why;
}

} // namespace hx
