/* Kavrel95: 3D positional audio mixing library, public C interface.
 *
 * Every record that crosses this interface is packed and little-endian. On
 * 32-bit Windows each offset and size is fixed; elsewhere pointer fields are
 * as wide as the platform's pointers and the sizes follow from them.
 * Functions return 0 or a platform multimedia error number (5 bad handle,
 * 11 bad parameter, ...); HXWaveMixGetLastError gives the finer reason.
 *
 * Arguments are judged where they enter. A null pointer (or, where the
 * platform can tell, one to memory that cannot be read) gives 11 with last
 * error HXMixError_BadPointer, unless a function says otherwise. A float that
 * is not finite gives 11 with HXMixError_BadValue. Integers with a range
 * given beside their function are held to it. A record with a size field is
 * read only as far as its size covers; the fields beyond take their defaults
 * (HXMixConfig_Size and the other size constants below give the sizes). */
#ifndef HXWAVEMIX_H
#define HXWAVEMIX_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32) && !defined(_WIN64)
#define HXWINAPI __stdcall
#define HXCALLBACK __stdcall
#else
#define HXWINAPI
#define HXCALLBACK
#endif

#ifdef __cplusplus
extern "C" {
#endif

#pragma pack(push, 1)

/* Opaque session handle: the address of the library's session object. */
typedef struct HXMixSessionTag *HXSESSION;
/* Window and event handles of the platform, passed through untouched. */
typedef void *HXHANDLE;

/* Results (the platform's MMSYSERR_ values). */
enum {
  HXMixResult_NoError = 0,
  HXMixResult_Error = 1,
  HXMixResult_Allocated = 4,
  HXMixResult_InvalidHandle = 5,
  HXMixResult_NoMemory = 7,
  HXMixResult_NotSupported = 8,
  HXMixResult_InvalidFlag = 10,
  HXMixResult_InvalidParam = 11
};

/* Last-error numbers (HXWaveMixGetLastError, HXWaveMixGetErrorText). */
enum {
  HXMixError_None = 0,
  HXMixError_BadHandle = 2,
  HXMixError_NoMemory = 4,
  HXMixError_NoWaveOutDevice = 6,
  HXMixError_DeviceUnusable = 8,
  HXMixError_AlreadyActive = 9,
  HXMixError_BadChannel = 10,
  HXMixError_BadOpenType = 11,
  HXMixError_BadPan = 12,
  HXMixError_NoChannel = 14,
  HXMixError_ResourceNotFound = 15,
  HXMixError_CannotOpen = 16,
  HXMixError_BadRiff = 17,
  HXMixError_NoConversion = 18,
  HXMixError_DirectSoundCreate = 19,
  HXMixError_DirectSoundInit = 21,
  HXMixError_CooperativeLevel = 22,
  HXMixError_PrimaryBuffer = 24,
  HXMixError_PrimaryCaps = 25,
  HXMixError_PrimaryFormat = 26,
  HXMixError_SecondaryBuffer = 27,
  HXMixError_WaveOutOpen = 29,
  HXMixError_WaveOutClose = 31,
  HXMixError_NotSupported = 33,
  HXMixError_NoDriver = 34,
  HXMixError_PrimaryTooSmall = 35,
  HXMixError_DriveNotAllowed = 37,
  /* Numbers of this library beyond the documented ones. */
  HXMixError_BadPointer = 38,
  HXMixError_BadWave = 39,
  HXMixError_BadValue = 40,
  HXMixError_RecorderOpen = 41,
  HXMixError_UnknownBackend = 42
};

/* MixConfig.flags */
enum {
  HXMix_WritePrimary = 0x1,
  HXMix_ManualPump = 0x2,
  HXMix_KeepRunning = 0x4
};

/* MixConfig.output */
enum { HXMixOutput_Auto = 0, HXMixOutput_WaveOut = 1, HXMixOutput_DirectSound = 2 };

/* MixConfig.math: 2 floating point, 3 fixed point, anything else detects. */
enum { HXMixMath_Float = 2, HXMixMath_Fixed = 3 };

/* Types of HXWaveMixOpenChannel. */
enum {
  HXMixOpen_Channel = 0, /* the channel given */
  HXMixOpen_All = 1,     /* every closed channel */
  HXMixOpen_First = 2,   /* channels 0 .. N-1, N given as the channel */
  HXMixOpen_Free = 3     /* the lowest closed channel; the result is its number */
};

/* Loop counts of HXWaveMixPlayEx and MixPlayRecord.loops. */
enum { HXMixLoop_Once = 0, HXMixLoop_Forever = -1 };

/* Units of HXWaveMixGetPlayPosition. */
enum { HXMixUnits_Bytes = 0, HXMixUnits_Frames = 1, HXMixUnits_Milliseconds = 2 };

/* Flags of the per-channel functions. */
enum {
  HXMix_AllChannels = 0x01,
  HXMix_AtLoopEnd = 0x1000,
  HXMix_AfterCurrent = 0x08,
  HXMix_UseOnce = 0x10
};

/* Play flags (HXWaveMixPlay, HXWaveMixPlayEx). */
enum {
  HXMixPlay_ClearQueue = 0x001,
  HXMixPlay_PickChannel = 0x002,
  HXMixPlay_Wait = 0x008,
  HXMixPlay_Position = 0x010,
  HXMixPlay_ResetOnStart = 0x020,
  HXMixPlay_SignalEvent = 0x100,
  HXMixPlay_PulseEventFlag = 0x200
};

/* Kinds of HXWaveMixOpenWave (low byte of its last argument). A wave whose
 * format gives more than 384000 samples per second is refused with last
 * error HXMixError_BadValue. A mapped file is closed once it is mapped; on
 * Linux it is read into memory instead, as a file there can be truncated
 * under its mapping. Samples are read where they lie at any alignment;
 * float samples count as NaN = 0 and at most +-8 times full scale. */
enum {
  HXWaveOpen_File = 1,
  HXWaveOpen_Resource = 2,
  HXWaveOpen_Mmio = 4,
  HXWaveOpen_Memory = 8,
  HXWaveOpen_MappedFile = 16,
  HXWaveOpen_Stream = 17
};

/* Session option bits (HXWaveMixSetOptions). */
enum {
  HXMixOption_EnhancedRear = 0x1,
  HXMixOption_Crossover = 0x2,
  HXMixOption_SwappedOutputs = 0x4,
  HXMixOption_ListenerMotion = 0x8
};

/* Speaker placements. */
enum { HXMixPlacement_Speakers = 0, HXMixPlacement_Headphones = 1 };

/* Messages posted to notify windows. */
enum { HXMixMessage_Open = 0x3BB, HXMixMessage_Done = 0x3BD };

typedef struct Vector3 {
  float x, y, z;
} Vector3;

typedef struct PolarPosition {
  float azimuth;   /* degrees, 0 ahead, 90 to the right */
  float range;     /* metres */
  float elevation; /* degrees, positive upwards */
} PolarPosition;

typedef struct RoomPosition {
  int32_t azimuth;   /* degrees */
  int32_t range;     /* 0 .. 32767 of the room size */
  int32_t elevation; /* degrees */
} RoomPosition;

typedef struct DistanceMapping {
  uint32_t size; /* HXDistanceMapping_Size; rolloff is 1.0 when the size does not cover it */
  float minDistance;
  float maxDistance;
  float rolloff;
} DistanceMapping;

/* MixConfig.samplesPerSec: 0 takes the rate from the configuration file;
 * above 384000 session creation fails with last error HXMixError_BadValue.
 * MixConfig.latencyMs (and the file's Latency, or WaveBlocks x WaveBlockLen
 * bytes): 0 or less asks for the default (detected for waveOut, 50 ms for
 * DirectSound); more than 10000 counts as 10000. waveOut plays four blocks
 * of a quarter of it each, at least 1 ms. */
typedef struct MixConfig {
  uint32_t size; /* HXMixConfig_Size */
  uint32_t flags;
  uint32_t samplesPerSec;
  void *directSound;
  const void *deviceGuid;
  int32_t channelCount; /* 0 for 8, else 1 .. HXMix_MaxChannels (others: null session, HXMixError_BadValue) */
  int32_t output;
  int32_t latencyMs;
  int32_t math;
} MixConfig;

typedef struct LegacyMixConfig {
  uint16_t size; /* HXLegacyMixConfig_Size */
  uint32_t flags;
  uint16_t ignored;
  uint16_t rateCode;
  void *directSound;
  uint16_t channelCount;
  uint16_t output;
  uint16_t latencyMs;
} LegacyMixConfig;

/* LegacyMixConfig.flags */
enum {
  HXMixLegacy_Rate = 0x02,
  HXMixLegacy_DirectSound = 0x04,
  HXMixLegacy_WritePrimary = 0x08,
  HXMixLegacy_ChannelCount = 0x10,
  HXMixLegacy_Output = 0x20,
  HXMixLegacy_Latency = 0x40,
  HXMixLegacy_ManualPump = 0x80
};

typedef struct MixInfo {
  uint16_t size; /* HXMixInfo_Size (20) */
  uint16_t version;
  char date[12];
  uint32_t formats;
} MixInfo;

typedef struct MixInfoEx {
  uint32_t size; /* HXMixInfoEx_Size (16) */
  uint32_t majorVersion;
  uint32_t minorVersion;
  uint32_t build;
} MixInfoEx;

typedef struct MixProfile {
  uint32_t passes;
  uint32_t mixTicks;
  uint32_t writeTicks;
  uint32_t pumpTicks;
  uint32_t elapsedTicks;
} MixProfile;

/* The platform's wave block header (WAVEHDR) as it lies inside WaveData. */
typedef struct WaveBlockHeader {
  char *data;
  uint32_t bufferLength;
  uint32_t bytesRecorded;
  uintptr_t user;
  uint32_t flags;
  uint32_t loops;
  struct WaveBlockHeader *next;
  uintptr_t reserved;
} WaveBlockHeader;

/* An open wave. The application may read everything up to `format`; the
 * last two fields belong to the library. */
typedef struct WaveData {
  uint16_t formatTag;
  uint16_t channels;
  uint32_t samplesPerSec;
  uint32_t avgBytesPerSec;
  uint16_t blockAlign;
  uint16_t bitsPerSample;
  WaveBlockHeader header;
  char name[16];
  const void *format;
  void *source;
} WaveData;

/* Callbacks may call any function, their own session's included:
 * - A done callback runs after the mix step, under the session lock. A play
 *   from it queues (and pumps); its notification is delivered by the running
 *   delivery, one after another, so a play list of any length needs no stack.
 * - A stream wave's fill callback runs inside the mix step: there a pump does
 *   nothing and HXWaveMixActivate and HXWaveMixSetSpeakerPlacement are refused
 *   with 8 (last error 33). Stopping, flushing or closing its channel and
 *   freeing its wave are allowed: the reader that called goes after the step.
 * - HXWaveMixCloseSession from a callback returns 0 and refuses the handle
 *   (5) from then on; the session is destroyed when the outermost call into
 *   it (the pump, on whatever thread) has returned, and its remaining
 *   notifications are not delivered. A close on another thread waits for the
 *   calls in flight on the session, then destroys it. */
typedef void(HXCALLBACK *HXWaveMixDoneCallback)(int channel, WaveData *wave, uint32_t user);
typedef void(HXCALLBACK *WaveFillCallback)(void *buffer, uint32_t bytes, uint32_t user);

typedef struct MixPlayRecord {
  uint16_t size; /* HXMixPlayRecord_ShortSize, or HXMixPlayRecord_Size to include rightWave */
  HXSESSION session;
  int32_t channel;
  WaveData *wave;
  HXHANDLE notifyWindow;
  uint32_t flags;
  int16_t loops;  /* -1 = forever; every negative number plays forever */
  int32_t volume; /* -1 = leave */
  int32_t pan;    /* -1 = leave, else 0 .. 60 (others: 11, HXMixError_BadPan) */
  WaveData *rightWave;
  RoomPosition position; /* read with HXMixPlay_Position, whatever the size */
} MixPlayRecord;

typedef struct MixPlayParams {
  uint32_t size; /* HXMixPlayParams_Size, or HXMixPlayParams_ShortSize without start .. end */
  WaveData *rightWave;
  HXHANDLE notifyWindow;
  HXWaveMixDoneCallback callback; /* or an event handle, with the event flags */
  uint32_t user;
  int32_t start; /* start .. end: frames 0 .. the wave's frame count (others: 11, HXMixError_BadValue) */
  int32_t loopStart;
  int32_t loopEnd;
  int32_t end;
} MixPlayParams;

/* The platform's wave format block (WAVEFORMATEX), 18 bytes: what
 * WaveMemoryDesc.format and WaveStreamDesc.format point at. */
typedef struct WaveFormatEx {
  uint16_t formatTag; /* HXWaveFormat_Pcm, HXWaveFormat_Float, or a compressed format */
  uint16_t channels;  /* 1 or 2 */
  uint32_t samplesPerSec;
  uint32_t avgBytesPerSec; /* samplesPerSec x blockAlign */
  uint16_t blockAlign;     /* channels x bitsPerSample / 8 */
  uint16_t bitsPerSample;  /* 8, 16 or 32 (float) */
  uint16_t extraSize;      /* bytes that follow; 0 for PCM and float */
} WaveFormatEx;

/* WaveFormatEx.formatTag */
enum { HXWaveFormat_Pcm = 1, HXWaveFormat_Float = 3 };

typedef struct WaveMemoryDesc {
  const void *format;
  const void *data;
  uint32_t byteCount;
  uint16_t id;
} WaveMemoryDesc;

typedef struct WaveStreamDesc {
  const void *format;
  uint32_t bufferSize;
  WaveFillCallback fill;
  uint32_t user;
  uint16_t id;
} WaveStreamDesc;

#pragma pack(pop)

/* Values of the size fields: the full record and, for records with an
 * optional tail, the short one that ends where the tail begins. On 32-bit
 * Windows: MixConfig 36, LegacyMixConfig 20, DistanceMapping 16 and 12,
 * MixPlayRecord 48 and 32, MixPlayParams 36 and 20. */
enum {
  HXMixConfig_Size = sizeof(MixConfig),
  HXLegacyMixConfig_Size = sizeof(LegacyMixConfig),
  HXMixInfo_Size = sizeof(MixInfo),
  HXMixInfoEx_Size = sizeof(MixInfoEx),
  HXDistanceMapping_Size = sizeof(DistanceMapping),
  HXDistanceMapping_ShortSize = offsetof(DistanceMapping, rolloff),
  HXMixPlayRecord_Size = sizeof(MixPlayRecord),
  HXMixPlayRecord_ShortSize = offsetof(MixPlayRecord, rightWave),
  HXMixPlayParams_Size = sizeof(MixPlayParams),
  HXMixPlayParams_ShortSize = offsetof(MixPlayParams, start)
};

/* Most channels a session can have. */
enum { HXMix_MaxChannels = 256 };

/* Library information. */
uint16_t HXWINAPI HXWaveMixGetInfo(MixInfo *info);
uint32_t HXWINAPI HXWaveMixGetInfoEx(MixInfoEx *info);
uint32_t HXWINAPI HXWaveMixGetLastError(void);
/* A null buffer or a size below 1: 11. */
uint32_t HXWINAPI HXWaveMixGetErrorText(int number, char *buffer, int size);

/* Sessions. */
HXSESSION HXWINAPI HXWaveMixInit(void);
/* A null config is the same as HXWaveMixInit. */
HXSESSION HXWINAPI HXWaveMixInitEx(const MixConfig *config);
HXSESSION HXWINAPI HXWaveMixConfigureInit(const LegacyMixConfig *config);
uint32_t HXWINAPI HXWaveMixActivate(HXSESSION session, int activate);
uint32_t HXWINAPI HXWaveMixCloseSession(HXSESSION session);
void HXWINAPI HXWaveMixPump(void);
uint32_t HXWINAPI HXWaveMixSetOptions(HXSESSION session, uint32_t values, uint32_t mask);
uint32_t HXWINAPI HXWaveMixGetOptions(HXSESSION session, uint32_t *options);
uint32_t HXWINAPI HXWaveMixSetSpeakerPlacement(HXSESSION session, int placement);
/* A null placement: 11 before the handle test, with no last error. */
uint32_t HXWINAPI HXWaveMixGetSpeakerPlacement(HXSESSION session, int *placement);
uint32_t HXWINAPI HXWaveMixGetDirectSound(HXSESSION session, void **directSound);
uint32_t HXWINAPI HXWaveMixStartProfile(HXSESSION session);
uint32_t HXWINAPI HXWaveMixStopProfile(HXSESSION session, MixProfile *profile, uint32_t ignored);

/* Waves. A handle is valid from its open to its free: a freed or foreign
 * handle is refused with 11 (last error 39), a second free included. A wave
 * freed without naming the session that plays it lives, and plays, until
 * the last entry that plays it ends. */
/* A null name: null, the last error unchanged. A name, descriptor, format or
 * sample range that cannot be read: null, HXMixError_BadPointer. */
WaveData *HXWINAPI HXWaveMixOpenWave(HXSESSION session, const void *name, void *module, uint32_t kind);
uint32_t HXWINAPI HXWaveMixFreeWave(HXSESSION session, WaveData *wave);

/* Channels and the play queue. */
uint32_t HXWINAPI HXWaveMixOpenChannel(HXSESSION session, int channel, int type);
uint32_t HXWINAPI HXWaveMixCloseChannel(HXSESSION session, int channel, uint32_t flags);
int HXWINAPI HXWaveMixFindChannel(HXSESSION session, int mode, uint32_t ignored);
/* The chosen channel is written back only into a record whose size covers
 * the channel field. */
uint32_t HXWINAPI HXWaveMixPlay(MixPlayRecord *record);
/* loops: -1 = forever; every negative number plays forever. params may be
 * null. With HXMixPlay_Wait the channel is checked at the call (11,
 * HXMixError_BadChannel). The result is that of this call's own entry: an
 * entry held by an earlier Wait that finds no channel to pick is dropped and
 * its number left in the last error. */
uint32_t HXWINAPI HXWaveMixPlayEx(HXSESSION session, int channel, uint32_t flags, WaveData *wave, int loops,
                                  const MixPlayParams *params);
uint32_t HXWINAPI HXWaveMixStopChannel(HXSESSION session, int channel, uint32_t flags);
uint32_t HXWINAPI HXWaveMixFlushChannel(HXSESSION session, int channel, uint32_t flags);
uint32_t HXWINAPI HXWaveMixPauseChannel(HXSESSION session, int channel, uint32_t flags);
uint32_t HXWINAPI HXWaveMixRestartChannel(HXSESSION session, int channel, uint32_t flags);
uint32_t HXWINAPI HXWaveMixIsChannelDone(HXSESSION session, int channel);
uint32_t HXWINAPI HXWaveMixGetPlayPosition(HXSESSION session, int channel, WaveData **wave, uint32_t *position,
                                           int units);

/* Channel settings. */
uint32_t HXWINAPI HXWaveMixEnable(HXSESSION session, int enable);
uint32_t HXWINAPI HXWaveMixEnableChannel(HXSESSION session, int channel, uint32_t flags, int enable);
/* volume: 0 silent .. 32767 full scale. Larger plays at full scale, negative
 * is silent; HXWaveMixGetVolume reports the number as given. */
uint32_t HXWINAPI HXWaveMixSetVolume(HXSESSION session, int channel, uint32_t flags, int volume);
uint32_t HXWINAPI HXWaveMixGetVolume(HXSESSION session, int channel, int *volume);
/* hertz: -1 for the wave's own rate, else held to 100 .. 200000. */
uint32_t HXWINAPI HXWaveMixSetFrequency(HXSESSION session, int channel, uint32_t flags, int hertz);
uint32_t HXWINAPI HXWaveMixGetFrequency(HXSESSION session, int channel, int *hertz);
/* milliseconds: held to 0 .. 60000. */
uint32_t HXWINAPI HXWaveMixSetPanRate(HXSESSION session, int channel, uint32_t flags, int milliseconds);
uint32_t HXWINAPI HXWaveMixGetPanRate(HXSESSION session, int channel, int *milliseconds);

/* Positions of the sources. */
/* pan: 0 .. 60, else 11 with HXMixError_BadPan before the handle test. */
uint32_t HXWINAPI HXWaveMixSetPan(HXSESSION session, int channel, uint32_t flags, int pan);
uint32_t HXWINAPI HXWaveMixGetPan(HXSESSION session, int channel, int *pan);
uint32_t HXWINAPI HXWaveMixSetPosition(HXSESSION session, int channel, uint32_t flags, const RoomPosition *position);
/* Each number is held to the range of int32_t. */
uint32_t HXWINAPI HXWaveMixGetPosition(HXSESSION session, int channel, RoomPosition *position);
uint32_t HXWINAPI HXWaveMixSetPolarPosition(HXSESSION session, int channel, uint32_t flags,
                                            const PolarPosition *position);
/* A null position: 11 before the handle test, with no last error. */
uint32_t HXWINAPI HXWaveMixGetPolarPosition(HXSESSION session, int channel, PolarPosition *position);
uint32_t HXWINAPI HXWaveMixSetSourcePosition(HXSESSION session, int channel, uint32_t flags, const Vector3 *position);
uint32_t HXWINAPI HXWaveMixGetSourcePosition(HXSESSION session, int channel, Vector3 *position);
uint32_t HXWINAPI HXWaveMixSetSourceVelocity(HXSESSION session, int channel, uint32_t flags, const Vector3 *velocity);
uint32_t HXWINAPI HXWaveMixGetSourceVelocity(HXSESSION session, int channel, Vector3 *velocity);
/* outsideAttenuation: decibels, held to 0 .. 100. */
uint32_t HXWINAPI HXWaveMixSetSourceCone(HXSESSION session, int channel, uint32_t flags, const Vector3 *orientation,
                                         float angle, float outsideAttenuation);
/* Each pointer may be null. */
uint32_t HXWINAPI HXWaveMixGetSourceCone(HXSESSION session, int channel, Vector3 *orientation, float *angle,
                                         float *outsideAttenuation);
/* A null mapping: 11 with no last error. A rolloff outside 0 .. 10 is 1.0. */
uint32_t HXWINAPI HXWaveMixSetDistanceMapping(HXSESSION session, int channel, uint32_t flags,
                                              const DistanceMapping *mapping);
uint32_t HXWINAPI HXWaveMixGetDistanceMapping(HXSESSION session, int channel, DistanceMapping *mapping);

/* The listener. */
uint32_t HXWINAPI HXWaveMixSetListenerPosition(HXSESSION session, const Vector3 *position, uint32_t ignored);
uint32_t HXWINAPI HXWaveMixGetListenerPosition(HXSESSION session, Vector3 *position);
uint32_t HXWINAPI HXWaveMixSetListenerVelocity(HXSESSION session, const Vector3 *velocity, uint32_t ignored);
uint32_t HXWINAPI HXWaveMixGetListenerVelocity(HXSESSION session, Vector3 *velocity);
/* front and up must not be of zero length (11, HXMixError_BadValue). */
uint32_t HXWINAPI HXWaveMixSetListenerOrientation(HXSESSION session, const Vector3 *front, const Vector3 *up,
                                                  uint32_t ignored);
uint32_t HXWINAPI HXWaveMixGetListenerOrientation(HXSESSION session, Vector3 *front, Vector3 *up);
uint32_t HXWINAPI HXWaveMixSetSpeedOfSound(HXSESSION session, float metresPerSecond, uint32_t ignored);
uint32_t HXWINAPI HXWaveMixGetSpeedOfSound(HXSESSION session, float *metresPerSecond);
uint32_t HXWINAPI HXWaveMixSetRoomSize(HXSESSION session, float metres, uint32_t ignored);
uint32_t HXWINAPI HXWaveMixGetRoomSize(HXSESSION session, float *metres);

#ifdef __cplusplus
}
#endif

#endif /* HXWAVEMIX_H */
