/** \file hxwavemix.h
 * \brief Kavrel95: 3D positional audio mixing library, public C interface.
 *
 * A program creates a session (HXWaveMixInitEx), opens waves
 * (HXWaveMixOpenWave) and channels (HXWaveMixOpenChannel), switches the
 * session on (HXWaveMixActivate), queues waves on channels (HXWaveMixPlayEx),
 * places the channels around the listener and finally closes the session
 * (HXWaveMixCloseSession) and frees its waves (HXWaveMixFreeWave). The user
 * guide, docs/guide.md, tells how the pieces fit together.
 *
 * Results. Functions that report a status return an HXMixResult_ number: 0
 * on success, else the platform multimedia error number (5 bad handle, 11
 * bad parameter, ...). The finer reason goes to a library-wide last error
 * (an HXMixError_ number) that HXWaveMixGetLastError returns once; success
 * does not clear it. Functions that create objects return them, or null.
 *
 * Threads. Every function with a session argument holds that session's lock
 * (recursive) while it works, and so does every pump that mixes for it;
 * callbacks of the library run inside a pump with the lock held. Threads
 * take the lock in the order they asked for it. The setters (channel
 * settings, listener settings, HXWaveMixSetOptions) never wait for a mix
 * step: while the lock is held elsewhere they hand their setting to the mix,
 * which applies it, in the order given, before its next step or before the
 * next call that reads or queues. A call from inside another session's call
 * (a callback) waits at most 20 ms for this session's lock, and then gives 11
 * with HXMixError_SessionBusy, as the holder may be waiting for the caller's
 * session; a close from there is completed by the session's last call out.
 * The last error and the active session are process-wide and have no lock.
 *
 * Arguments are judged where they enter. A null pointer (or, where the
 * platform can tell, one to memory that cannot be read, or for a record the
 * function fills, written) gives 11 with last error HXMixError_BadPointer,
 * unless a function says otherwise. A float that
 * is not finite gives 11 with HXMixError_BadValue. Integers with a range
 * given beside their function are held to it. A record with a size field is
 * read only as far as its size covers; the fields beyond take their defaults
 * (HXMixConfig_Size and the other size constants give the sizes).
 *
 * Records. Every record that crosses this interface is packed and
 * little-endian. On 32-bit Windows each offset and size is fixed; elsewhere
 * pointer fields are as wide as the platform's pointers and the sizes follow
 * from them. Functions and callbacks use __stdcall on 32-bit Windows.
 *
 * Units: angles in degrees (azimuth 0 ahead, 90 to the right; elevation
 * positive upwards), distances in metres, velocities in metres per second;
 * world axes x right, y ahead, z up for the default listener. */
#ifndef HXWAVEMIX_H
#define HXWAVEMIX_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32) && !defined(_WIN64)
#define HXWINAPI __stdcall   /**< Calling convention of the exported functions. */
#define HXCALLBACK __stdcall /**< Calling convention of the callbacks a program passes. */
#else
#define HXWINAPI   /**< Calling convention of the exported functions. */
#define HXCALLBACK /**< Calling convention of the callbacks a program passes. */
#endif

#ifdef __cplusplus
extern "C" {
#endif

#pragma pack(push, 1)

/** Opaque session handle: the address of the library's session object. */
typedef struct HXMixSessionTag *HXSESSION;
/** A window or event handle of the platform, passed through untouched. */
typedef void *HXHANDLE;

/** Results that functions return (the platform's MMSYSERR_ values). */
enum {
  HXMixResult_NoError = 0,       /**< Done. */
  HXMixResult_Error = 1,         /**< The sound card would not open or close; no closed channel left. */
  HXMixResult_Allocated = 4,     /**< Another session is already active. */
  HXMixResult_InvalidHandle = 5, /**< The session handle is not valid. */
  HXMixResult_NoMemory = 7,      /**< No memory for a play entry. */
  HXMixResult_NotSupported = 8,  /**< The speaker placement could not be set. */
  HXMixResult_InvalidFlag = 10,  /**< Unknown channel open type. */
  HXMixResult_InvalidParam = 11  /**< A bad channel number or argument, or a play entry refused. */
};

/** Last-error numbers (HXWaveMixGetLastError, HXWaveMixGetErrorText). The
 * guide's table says what to do about each. */
enum {
  HXMixError_None = 0,               /**< No error. */
  HXMixError_BadHandle = 2,          /**< The session handle is not valid. */
  HXMixError_NoMemory = 4,           /**< Out of memory. */
  HXMixError_NoWaveOutDevice = 6,    /**< The system has no waveOut device. */
  HXMixError_DeviceUnusable = 8,     /**< The waveOut device is synchronous or listed as not compatible. */
  HXMixError_AlreadyActive = 9,      /**< Another session is already active. */
  HXMixError_BadChannel = 10,        /**< Channel number outside the session's channels, or channel already open. */
  HXMixError_BadOpenType = 11,       /**< Unknown HXWaveMixOpenChannel type. */
  HXMixError_BadPan = 12,            /**< Pan step outside HXMixPan_Min .. HXMixPan_Max. */
  HXMixError_NoChannel = 14,         /**< No channel available: none closed to open, none to pick. */
  HXMixError_ResourceNotFound = 15,  /**< The "WAVE" resource cannot be found, loaded or opened. */
  HXMixError_CannotOpen = 16,        /**< The file or stream cannot be opened, or the name is empty. */
  HXMixError_BadRiff = 17,           /**< Not RIFF/WAVE, or a chunk is missing or cut short. */
  HXMixError_NoConversion = 18,      /**< The wave's format cannot be converted to PCM. */
  HXMixError_DirectSoundCreate = 19, /**< DirectSound cannot be created. */
  HXMixError_DirectSoundInit = 21,   /**< The DirectSound object cannot be initialised. */
  HXMixError_CooperativeLevel = 22,  /**< The DirectSound cooperative level cannot be set. */
  HXMixError_PrimaryBuffer = 24,     /**< The DirectSound primary buffer cannot be created. */
  HXMixError_PrimaryCaps = 25,       /**< The primary buffer's capabilities cannot be read. */
  HXMixError_PrimaryFormat = 26,     /**< The primary buffer's format cannot be set. */
  HXMixError_SecondaryBuffer = 27,   /**< The DirectSound secondary buffer cannot be created. */
  HXMixError_WaveOutOpen = 29,       /**< The waveOut device cannot be opened. */
  HXMixError_WaveOutClose = 31,      /**< The waveOut device cannot be closed. */
  HXMixError_NotSupported = 33,      /**< Speaker placement, sample rate or wave kind not supported; after a refused
                                          rate the text names it, until a session is made at a rate served. */
  HXMixError_NoDriver = 34,          /**< There is no DirectSound driver. */
  HXMixError_PrimaryTooSmall = 35,   /**< The DirectSound primary buffer is too small for the latency. */
  HXMixError_DriveNotAllowed = 37,   /**< The mapped wave lies on a removable, remote or optical drive. */
  /* Numbers of this library beyond the documented ones. */
  HXMixError_BadPointer = 38, /**< A pointer argument is null, or its record cannot be read or written. */
  HXMixError_BadWave = 39,    /**< The wave handle is not valid (freed, or not from this library). */
  HXMixError_BadValue = 40,   /**< A number is not finite or lies outside its documented range. */
  HXMixError_RecorderOpen =
      41, /**< The recording file of the file: or offline: back end cannot be created or written. */
  HXMixError_UnknownBackend = 42,  /**< HXWAVEMIX_AUDIO names no known back end. */
  HXMixError_SessionBusy = 43,     /**< Called from inside another session's call, the session stayed busy too long. */
  HXMixError_ExtensibleFormat = 44 /**< An extensible wave (HXWaveFormat_Extensible) with more than two channels,
                                        or a subformat other than PCM and IEEE float, refused at open. */
};

/** Bits of MixConfig.flags. */
enum {
  HXMix_WritePrimary = 0x1, /**< DirectSound output writes the primary buffer itself. */
  HXMix_ManualPump = 0x2,   /**< No window and no timer: the program calls HXWaveMixPump. */
  HXMix_KeepRunning = 0x4   /**< The device plays silence instead of stopping when nothing is audible. */
};

/** MixConfig.output: the output device. */
enum {
  HXMixOutput_Auto = 0,       /**< The configuration file's choice; DirectSound first without one. */
  HXMixOutput_WaveOut = 1,    /**< waveOut: four blocks of latency / 4 each. */
  HXMixOutput_DirectSound = 2 /**< A looping DirectSound buffer filled twice the latency ahead. */
};

/** MixConfig.math: the arithmetic of the session's mixing. */
enum {
  HXMixMath_Detect = 0, /**< Fixed point on processors with MMX, else floating point (any other value too). */
  HXMixMath_Float = 2,  /**< Floating point, in steps of 256 frames. */
  HXMixMath_Fixed = 3   /**< 16-bit fixed point, in steps of 1024 frames. */
};

/** Types of HXWaveMixOpenChannel. */
enum {
  HXMixOpen_Channel = 0, /**< The channel given; refused when it is open already. */
  HXMixOpen_All = 1,     /**< Every closed channel. */
  HXMixOpen_First = 2,   /**< Channels 0 .. N-1, N given as the channel argument. */
  HXMixOpen_Free = 3     /**< The lowest closed channel; the result is its number. */
};

/** Loop counts (HXWaveMixPlayEx, MixPlayRecord.loops): further passes after
 * the first, or one of these. */
enum {
  HXMixLoop_Once = 0,    /**< Play the wave once. */
  HXMixLoop_Forever = -1 /**< Play until stopped. */
};

/** Units of HXWaveMixGetPlayPosition. */
enum {
  HXMixUnits_Bytes = 0,       /**< Bytes of the format the wave is read in (PCM for compressed waves). */
  HXMixUnits_Frames = 1,      /**< Sample frames. */
  HXMixUnits_Milliseconds = 2 /**< Milliseconds at the wave's own rate. */
};

/** Flags of the per-channel functions. */
enum {
  HXMix_AllChannels = 0x01,  /**< Every channel of the session; the channel argument is ignored. */
  HXMix_AtLoopEnd = 0x1000,  /**< HXWaveMixStopChannel: let the wave play to its end, without a notification. */
  HXMix_AfterCurrent = 0x08, /**< The change waits until the wave that plays has ended. */
  HXMix_UseOnce = 0x10       /**< The change holds for one wave only, then the standing setting returns. */
};

/** Play flags (HXWaveMixPlay, HXWaveMixPlayEx). */
enum {
  HXMixPlay_ClearQueue = 0x001,    /**< Empty the channel's queue first. */
  HXMixPlay_PickChannel = 0x002,   /**< The library picks an open channel: an idle one, else the one that ends first
                                        (with ClearQueue: the one that started longest ago). */
  HXMixPlay_Wait = 0x008,          /**< Hold the entry until the next play call without this flag. */
  HXMixPlay_Position = 0x010,      /**< HXWaveMixPlay: the record's position field counts. */
  HXMixPlay_ResetOnStart = 0x020,  /**< Positions jump to their values when the wave starts, without a glide. */
  HXMixPlay_SignalEvent = 0x100,   /**< The callback field is an event handle to set. */
  HXMixPlay_PulseEventFlag = 0x200 /**< The callback field is an event handle to pulse. */
};

/** Kinds of HXWaveMixOpenWave (the low byte of its last argument). A wave
 * whose format gives more than 384000 samples per second is refused with
 * last error HXMixError_BadValue. Samples are read where they lie at any
 * alignment; float samples count as NaN = 0 and at most +-8 times full
 * scale. */
enum {
  HXWaveOpen_File = 1,        /**< A file name; the samples are read into memory. */
  HXWaveOpen_Resource = 2,    /**< A "WAVE" resource of the module (a name or a number); read in place. */
  HXWaveOpen_Mmio = 4,        /**< The caller's MMIOINFO (Windows); read into memory. */
  HXWaveOpen_Memory = 8,      /**< A WaveMemoryDesc; the samples are read in place. */
  HXWaveOpen_MappedFile = 16, /**< A file name; read in place from a read-only mapping, and the file closed
                                   once mapped (on Linux, where a mapped file can be truncated under its mapping,
                                   read into memory instead). */
  HXWaveOpen_Stream = 17      /**< A WaveStreamDesc; the samples come from its fill callback. */
};

/** Session option bits (HXWaveMixSetOptions); options 1 and 2 are set at
 * creation. */
enum {
  HXMixOption_EnhancedRear = 0x1,   /**< Speakers: a pan table that favours the rear; implies the crossover. */
  HXMixOption_Crossover = 0x2,      /**< Speakers: keeps the bass below 75 Hz out of the virtual speakers' filters. */
  HXMixOption_SwappedOutputs = 0x4, /**< Speakers: left and right outputs exchanged. */
  HXMixOption_ListenerMotion = 0x8  /**< Estimate the listener's velocity from its movement. */
};

/** Speaker placements (HXWaveMixSetSpeakerPlacement): the output stage. */
enum {
  HXMixPlacement_Speakers = 0,  /**< Two loudspeakers: table panning with virtual speakers beyond them. */
  HXMixPlacement_Headphones = 1 /**< Headphones: interaural delay and level, rear and room filters. */
};

/** Messages posted to a play entry's notify window; wParam is the channel,
 * lParam the wave. */
enum {
  HXMixMessage_Open = 0x3BB, /**< The library picked a channel for the wave. */
  HXMixMessage_Done = 0x3BD  /**< The wave has finished playing. */
};

/** Enable bits of a channel (HXWaveMixEnableChannel); HXMixEnable_Positioning
 * at creation. */
enum {
  HXMixEnable_Off = 0,            /**< No 3D positioning: plain panning by azimuth. */
  HXMixEnable_Positioning = 0x1,  /**< 3D positioning of the output stage. */
  HXMixEnable_SourceMotion = 0x2, /**< Estimate the source's velocity from its movement (world coordinates). */
  HXMixEnable_Range = 0x4,        /**< Headphones: the room's reflections grow with distance. */
  HXMixEnable_Elevation = 0x8     /**< The elevation filters. */
};

/** Channel volumes (HXWaveMixSetVolume, MixPlayRecord.volume). */
enum {
  HXMixVolume_Default = 10000, /**< At creation: about -10 dB. */
  HXMixVolume_Full = 32767,    /**< Full scale; more plays at full scale too. */
  HXMixPlay_Leave = -1         /**< MixPlayRecord.volume and .pan: leave the channel's setting. */
};

/** Pan steps (HXWaveMixSetPan): azimuth = step x 6 - 90. */
enum {
  HXMixPan_Min = 0,     /**< Left (azimuth -90), the lowest step. */
  HXMixPan_Centre = 15, /**< Ahead. */
  HXMixPan_Right = 30,  /**< Right (azimuth 90). */
  HXMixPan_Behind = 45, /**< Behind (azimuth 180). */
  HXMixPan_Max = 60     /**< Left again (azimuth 270), the highest step. */
};

/** Other channel settings. */
enum {
  HXMixFrequency_Original = -1, /**< HXWaveMixSetFrequency: the wave's own rate. */
  HXMixPanRate_Default = 33,    /**< HXWaveMixSetPanRate: milliseconds of glide at creation. */
  HXMixRoomRange_Full = 32767   /**< RoomPosition.range of the whole room size. */
};

/** Modes of HXWaveMixFindChannel: a rule, and optionally the no-reserve bit. */
enum {
  HXMixFind_LeastRecentlyStarted = 0,   /**< An idle open channel, else the one that started longest ago. */
  HXMixFind_SoonestFinishing = 1,       /**< An idle open channel, else the one whose queue ends first. */
  HXMixFind_NoReserve = -0x7FFFFFFF - 1 /**< Added to a rule (bit 31): find the channel without reserving it. */
};

/** A point or a direction in world coordinates. */
typedef struct Vector3 {
  float x; /**< Metres to the right (or the x component of a velocity or direction). */
  float y; /**< Metres ahead. */
  float z; /**< Metres up. */
} Vector3;

/** A position around the listener. */
typedef struct PolarPosition {
  float azimuth;   /**< Degrees: 0 ahead, 90 to the right, 180 behind, -90 to the left. */
  float range;     /**< Metres. */
  float elevation; /**< Degrees, positive upwards. */
} PolarPosition;

/** The older integer form of a position around the listener. */
typedef struct RoomPosition {
  int32_t azimuth;   /**< Degrees. */
  int32_t range;     /**< 0 .. HXMixRoomRange_Full of the room size (HXWaveMixSetRoomSize). */
  int32_t elevation; /**< Degrees. */
} RoomPosition;

/** How a source's level falls with distance. */
typedef struct DistanceMapping {
  uint32_t size;     /**< HXDistanceMapping_Size; rolloff is 1.0 when the size does not cover it. */
  float minDistance; /**< Metres up to which the level stays; 1 at creation. */
  float maxDistance; /**< Metres beyond which the source is silent; 100 at creation. */
  float rolloff;     /**< 0 .. 10: 0 keeps the level, 1 (at creation) halves it with each doubling. */
} DistanceMapping;

/** How HXWaveMixInitEx builds a session; 0 in a field takes the
 * configuration file's value, then the built-in one. */
typedef struct MixConfig {
  uint32_t size;          /**< HXMixConfig_Size. */
  uint32_t flags;         /**< HXMix_WritePrimary, HXMix_ManualPump, HXMix_KeepRunning. */
  uint32_t samplesPerSec; /**< Output rate: 11025, 22050, 44100 or 48000 Hz; at another rate session creation fails
                               with HXMixError_NotSupported, whose text then names the rate, and above 384000 with
                               HXMixError_BadValue. */
  void *directSound;      /**< The program's DirectSound object (Windows), or null. */
  const void *deviceGuid; /**< 16-byte identifier of the DirectSound device, or null for the default. */
  int32_t channelCount;   /**< Channels: 0 for 8, else 1 .. HXMix_MaxChannels (others: null session,
                               HXMixError_BadValue). */
  int32_t output;         /**< An HXMixOutput_ value. */
  int32_t latencyMs;      /**< Output latency: 0 or less asks for the configuration file's (its Latency, or
                               WaveBlocks x WaveBlockLen bytes), else the default: detected for waveOut,
                               50 ms for DirectSound; more than 10000 counts as 10000. waveOut plays four
                               blocks of a quarter of it each, at least 1 ms. */
  int32_t math;           /**< An HXMixMath_ value. */
} MixConfig;

/** The older session record of HXWaveMixConfigureInit: its flags say which
 * fields count. */
typedef struct LegacyMixConfig {
  uint16_t size;         /**< HXLegacyMixConfig_Size. */
  uint32_t flags;        /**< HXMixLegacy_ bits. */
  uint16_t ignored;      /**< Not examined. */
  uint16_t rateCode;     /**< An HXMixLegacyRate_ code. */
  void *directSound;     /**< The program's DirectSound object, or null. */
  uint16_t channelCount; /**< Channels. */
  uint16_t output;       /**< An HXMixLegacyOutput_ value. */
  uint16_t latencyMs;    /**< Output latency in milliseconds. */
} LegacyMixConfig;

/** Bits of LegacyMixConfig.flags. */
enum {
  HXMixLegacy_Rate = 0x02,         /**< rateCode counts. */
  HXMixLegacy_DirectSound = 0x04,  /**< directSound counts. */
  HXMixLegacy_WritePrimary = 0x08, /**< As HXMix_WritePrimary. */
  HXMixLegacy_ChannelCount = 0x10, /**< channelCount counts. */
  HXMixLegacy_Output = 0x20,       /**< output counts. */
  HXMixLegacy_Latency = 0x40,      /**< latencyMs counts. */
  HXMixLegacy_ManualPump = 0x80    /**< As HXMix_ManualPump. */
};

/** LegacyMixConfig.rateCode and .output. */
enum {
  HXMixLegacyRate_11025 = 11,       /**< 11025 Hz. */
  HXMixLegacyRate_22050 = 22,       /**< 22050 Hz. */
  HXMixLegacyRate_44100 = 44,       /**< 44100 Hz. */
  HXMixLegacyOutput_WaveOut = 0,    /**< waveOut. */
  HXMixLegacyOutput_DirectSound = 1 /**< DirectSound. */
};

/** The library's version record (HXWaveMixGetInfo). */
typedef struct MixInfo {
  uint16_t size;    /**< Set by the caller: HXMixInfo_Size (20). */
  uint16_t version; /**< 0x1802: low byte 2, high byte 24 (version 2.24). */
  char date[12];    /**< "May  2 1997" and a zero byte. */
  uint32_t formats; /**< 0xFFF: every standard PCM format of 11, 22 and 44 kHz, mono and stereo, 8 and 16 bits. */
} MixInfo;

/** The library's version numbers (HXWaveMixGetInfoEx). */
typedef struct MixInfoEx {
  uint32_t size;         /**< Set by the caller: HXMixInfoEx_Size (16). */
  uint32_t majorVersion; /**< 2. */
  uint32_t minorVersion; /**< 24. */
  uint32_t build;        /**< 12. */
} MixInfoEx;

/** Time counters of a session's pumps (HXWaveMixStopProfile), in ticks of
 * the processor's time-stamp counter (or the high-resolution counter). */
typedef struct MixProfile {
  uint32_t passes;       /**< Pumps while the profile ran. */
  uint32_t mixTicks;     /**< Ticks spent mixing. */
  uint32_t writeTicks;   /**< Ticks spent handing blocks to the device. */
  uint32_t pumpTicks;    /**< Ticks spent in the pumps in all. */
  uint32_t elapsedTicks; /**< Ticks from HXWaveMixStartProfile to HXWaveMixStopProfile. */
} MixProfile;

/** The platform's wave block header (WAVEHDR) as it lies inside WaveData. */
typedef struct WaveBlockHeader {
  char *data;                   /**< The wave's first sample byte. */
  uint32_t bufferLength;        /**< Bytes of sample data. */
  uint32_t bytesRecorded;       /**< 0. */
  uintptr_t user;               /**< 0. */
  uint32_t flags;               /**< 0. */
  uint32_t loops;               /**< 0. */
  struct WaveBlockHeader *next; /**< Null. */
  uintptr_t reserved;           /**< 0. */
} WaveBlockHeader;

/** An open wave. The program may read everything up to `format`; the last
 * two fields belong to the library, and nothing in it changes until the
 * wave is freed. The first six fields copy the wave's format block, so for
 * a compressed wave they describe the compressed format, for an extensible
 * one the tag HXWaveFormat_Extensible, and for 24- or 32-bit integers the
 * stored width, although such samples play converted to float. */
typedef struct WaveData {
  uint16_t formatTag;      /**< HXWaveFormat_Pcm, HXWaveFormat_Float, HXWaveFormat_Extensible, or a compressed
                                format. */
  uint16_t channels;       /**< 1 or 2. */
  uint32_t samplesPerSec;  /**< The wave's own rate. */
  uint32_t avgBytesPerSec; /**< Bytes per second. */
  uint16_t blockAlign;     /**< Bytes per frame (per block for compressed formats). */
  uint16_t bitsPerSample;  /**< 8, 16, 24 or 32. */
  WaveBlockHeader header;  /**< Where the sample bytes are and how many. */
  char name[16];           /**< The file name's last 15 characters, or "res#N", "mem#N", "istr#N". */
  const void *format;      /**< The library's copy of the whole format block. */
  void *source;            /**< The library's. */
} WaveData;

/** A play entry has finished: called after the mix step of a pump, with the
 * session locked. It may call any function, its own session's included: a
 * play from it queues (and pumps), and that entry's notification comes from
 * the same running delivery, one after another, so a play list of any length
 * needs no stack. HXWaveMixCloseSession from a callback returns 0 and the
 * handle is refused (5) from then on; the session is destroyed when the
 * outermost call into it has returned, and its remaining notifications are
 * not delivered. It must not wait for another thread that calls the session.
 * \param channel the channel it played on
 * \param wave the wave it played
 * \param user MixPlayParams.user */
typedef void(HXCALLBACK *HXWaveMixDoneCallback)(int channel, WaveData *wave, uint32_t user);
/** Fills a stream wave's buffer: called inside the mix step, with the
 * session locked, whenever the mixer has used up the buffer. Fill all of it
 * quickly; do not wait for another thread that calls the session. A pump
 * from here does nothing, and HXWaveMixActivate and
 * HXWaveMixSetSpeakerPlacement are refused with 8 (last error 33); stopping,
 * flushing or closing its channel and freeing its wave are allowed.
 * \param buffer the buffer to fill, in the stream's format
 * \param bytes how many bytes to write: the whole frames of the buffer
 * \param user WaveStreamDesc.user */
typedef void(HXCALLBACK *WaveFillCallback)(void *buffer, uint32_t bytes, uint32_t user);

/** What HXWaveMixPlay queues, the older form of HXWaveMixPlayEx. */
typedef struct MixPlayRecord {
  uint16_t size;         /**< HXMixPlayRecord_ShortSize, or HXMixPlayRecord_Size to include rightWave. */
  HXSESSION session;     /**< The session. */
  int32_t channel;       /**< The channel; with HXMixPlay_PickChannel the library writes the one it chose. */
  WaveData *wave;        /**< The wave (the left one of a pair). */
  HXHANDLE notifyWindow; /**< Window for HXMixMessage_Open and HXMixMessage_Done, or null. */
  uint32_t flags;        /**< HXMixPlay_ bits. */
  int16_t loops;         /**< Further passes, or HXMixLoop_Forever (every negative number plays forever). */
  int32_t volume;        /**< Volume for this wave only, or HXMixPlay_Leave. */
  int32_t pan;           /**< Pan step for this wave only (HXMixPan_Min .. HXMixPan_Max, others: 11 with
                              HXMixError_BadPan), or HXMixPlay_Leave. */
  WaveData *rightWave;   /**< The right wave of a pair of mono waves, or null. */
  RoomPosition position; /**< Position for this wave only, read with HXMixPlay_Position whatever the size. */
} MixPlayRecord;

/** The optional last argument of HXWaveMixPlayEx. */
typedef struct MixPlayParams {
  uint32_t size;                  /**< HXMixPlayParams_Size, or HXMixPlayParams_ShortSize without start .. end. */
  WaveData *rightWave;            /**< The right wave of a pair of mono waves, or null. */
  HXHANDLE notifyWindow;          /**< Window for HXMixMessage_Open and HXMixMessage_Done, or null. */
  HXWaveMixDoneCallback callback; /**< Called when the entry has finished, or null; an event handle with
                                       HXMixPlay_SignalEvent or HXMixPlay_PulseEventFlag. */
  uint32_t user;                  /**< Passed to the callback. */
  int32_t start;                  /**< First frame played. start .. end: frames 0 .. the wave's frame count
                                       (others: 11 with HXMixError_BadValue). */
  int32_t loopStart;              /**< Frame each further pass starts at. */
  int32_t loopEnd;                /**< Frame the passes but the last end at; 0 = the wave's end. */
  int32_t end;                    /**< Frame the last pass ends at; 0 = the wave's end. */
} MixPlayParams;

/** The platform's wave format block (WAVEFORMATEX), 18 bytes: what
 * WaveMemoryDesc.format and WaveStreamDesc.format point at. An extensible
 * format (WAVEFORMATEXTENSIBLE) is this head with extraSize 22 and its 22
 * bytes after it: valid bits per sample, channel mask and the subformat's
 * GUID (KSDATAFORMAT_SUBTYPE_PCM or _IEEE_FLOAT); its samples play as those
 * of the plain tag. */
typedef struct WaveFormatEx {
  uint16_t formatTag;      /**< HXWaveFormat_Pcm, HXWaveFormat_Float, HXWaveFormat_Extensible, or a compressed
                                format. */
  uint16_t channels;       /**< 1 or 2. */
  uint32_t samplesPerSec;  /**< The wave's rate, any (the mixer resamples). */
  uint32_t avgBytesPerSec; /**< samplesPerSec x blockAlign. */
  uint16_t blockAlign;     /**< channels x bitsPerSample / 8. */
  uint16_t bitsPerSample;  /**< 8, 16, 24 or 32 (integer or float). */
  uint16_t extraSize;      /**< Bytes that follow; 0 for PCM and float, 22 for extensible. */
} WaveFormatEx;

/** WaveFormatEx.formatTag */
enum {
  HXWaveFormat_Pcm = 1,            /**< Integer PCM: unsigned 8-bit, or signed 16-, 24- or 32-bit (the last two
                                        play converted to float). */
  HXWaveFormat_Float = 3,          /**< 32-bit float, full scale +-1.0. */
  HXWaveFormat_Extensible = 0xFFFE /**< WAVEFORMATEXTENSIBLE with the PCM or IEEE float subformat, one or two
                                        channels; others are refused at open with HXMixError_ExtensibleFormat. */
};

/** A wave in the program's memory (HXWaveOpen_Memory). The format and the
 * samples must stay valid and unchanged until the wave is freed. */
typedef struct WaveMemoryDesc {
  const void *format; /**< A WaveFormatEx (with its extra bytes, for a compressed format). */
  const void *data;   /**< The first sample byte. */
  uint32_t byteCount; /**< Bytes of samples. */
  uint16_t id;        /**< Number in the wave's name, "mem#N". */
} WaveMemoryDesc;

/** A wave whose samples a callback makes (HXWaveOpen_Stream). It never ends
 * by itself: stop it with HXWaveMixStopChannel. */
typedef struct WaveStreamDesc {
  const void *format;    /**< A WaveFormatEx; the library copies it. */
  uint32_t bufferSize;   /**< Bytes the library asks for at a time. */
  WaveFillCallback fill; /**< Fills the buffer. */
  uint32_t user;         /**< Passed to fill; 32 bits, too narrow for a pointer on 64-bit systems. */
  uint16_t id;           /**< Number in the wave's name, "istr#N". */
} WaveStreamDesc;

#pragma pack(pop)

/** Values of the size fields: the whole record and, for records with an
 * optional tail, the short one that ends where the tail begins. On 32-bit
 * Windows: MixConfig 36, LegacyMixConfig 20, DistanceMapping 16 and 12,
 * MixPlayRecord 48 and 32, MixPlayParams 36 and 20. */
enum {
  HXMixConfig_Size = sizeof(MixConfig),                             /**< MixConfig.size. */
  HXLegacyMixConfig_Size = sizeof(LegacyMixConfig),                 /**< LegacyMixConfig.size. */
  HXMixInfo_Size = sizeof(MixInfo),                                 /**< MixInfo.size. */
  HXMixInfoEx_Size = sizeof(MixInfoEx),                             /**< MixInfoEx.size. */
  HXDistanceMapping_Size = sizeof(DistanceMapping),                 /**< DistanceMapping.size. */
  HXDistanceMapping_ShortSize = offsetof(DistanceMapping, rolloff), /**< Without rolloff (then 1.0). */
  HXMixPlayRecord_Size = sizeof(MixPlayRecord),                     /**< MixPlayRecord.size with rightWave. */
  HXMixPlayRecord_ShortSize = offsetof(MixPlayRecord, rightWave),   /**< Without rightWave. */
  HXMixPlayParams_Size = sizeof(MixPlayParams),                     /**< MixPlayParams.size. */
  HXMixPlayParams_ShortSize = offsetof(MixPlayParams, start)        /**< Without start .. end. */
};

/** Limits of a session. */
enum {
  HXMix_MaxChannels = 256 /**< Most channels a session can have (MixConfig.channelCount). */
};

/* ---------------------------------------------------------------------- */
/* Library information. */

/** Fills the library's version record.
 * \param info a record whose size field is 20
 * \return 0, or 20 (and nothing written) when the record cannot be written or its
 *         size is not 20 */
uint16_t HXWINAPI HXWaveMixGetInfo(MixInfo *info);
/** Fills the library's version numbers: 2, 24, build 12.
 * \param info a record whose size field is 16
 * \return 0, or 16 (and nothing written) when the record cannot be written or its
 *         size is not 16 */
uint32_t HXWINAPI HXWaveMixGetInfoEx(MixInfoEx *info);
/** The number of the most recent failure, which it then clears.
 * \return an HXMixError_ number; 0 when none failed since the last call */
uint32_t HXWINAPI HXWaveMixGetLastError(void);
/** The text of a last-error number. On Linux the texts of
 * HXMixError_NoWaveOutDevice, HXMixError_WaveOutOpen and HXMixError_NoDriver
 * go on to name the ALSA device that the last session's creation or
 * activation could not use, and ALSA's reason.
 * \param number an HXMixError_ number
 * \param buffer where the text goes, cut to fit and always terminated
 * \param size bytes at buffer, the terminating zero included
 * \return 0; 11 with a general text when the number has none; 11 for a null
 *         buffer or a size below 1 */
uint32_t HXWINAPI HXWaveMixGetErrorText(int number, char *buffer, int size);

/* ---------------------------------------------------------------------- */
/* Sessions. */

/** HXWaveMixInitEx with a record of zeros: the configuration file's values,
 * or 11025 Hz, 8 channels, DirectSound first.
 * \return the session, or null (see HXWaveMixGetLastError) */
HXSESSION HXWINAPI HXWaveMixInit(void);
/** Creates a session: its output device, arithmetic, channels (all closed)
 * and the speaker stage. It is silent until HXWaveMixActivate.
 * \param config how to build it; zeros take the configuration file's values;
 *        null is the same as HXWaveMixInit
 * \return the session, or null with last error 4, 6, 8, 33, a DirectSound
 *         (19 .. 35) or waveOut (29) number, or 41, 42 for HXWAVEMIX_AUDIO */
HXSESSION HXWINAPI HXWaveMixInitEx(const MixConfig *config);
/** Creates a session from the older record (see LegacyMixConfig).
 * \param config the older record
 * \return as HXWaveMixInitEx */
HXSESSION HXWINAPI HXWaveMixConfigureInit(const LegacyMixConfig *config);
/** Switches the session's output on or off. Only one session can be on
 * (active) at a time; HXWaveMixPump drives it.
 * \param session the session
 * \param activate 1 on, 0 off
 * \return 0; 1 when the device would not open or close (last error 29, 31 or
 *         a DirectSound number), or, switching off a recording back end
 *         (file:, offline:), when some of the recording could not be
 *         written (last error 41; the session is off all the same); 4 when
 *         another session is active (last error 9); 5 */
uint32_t HXWINAPI HXWaveMixActivate(HXSESSION session, int activate);
/** Switches the session off and destroys it, its channels and their queues
 * (without notifications). Waves stay open. The handle is refused (5) from
 * then on. A close on another thread waits for the calls in flight on the
 * session; a close from one of its callbacks, or from a callback of another
 * session, returns 0 at once and the session goes when the outermost call
 * into it has returned. Of two closes racing on different threads one
 * returns 0 and the other 5 (last error HXMixError_BadHandle) without
 * waiting.
 * \param session the session
 * \return 0, or 5 */
uint32_t HXWINAPI HXWaveMixCloseSession(HXSESSION session);
/** Mixes whatever the active session's sound card has room for and delivers
 * due notifications, on the calling thread. Sessions with HXMix_ManualPump
 * need it every 10 to 20 ms; on the offline: back end each call renders one
 * latency of sound. Does nothing when no session is active. */
void HXWINAPI HXWaveMixPump(void);
/** Changes option bits: options = (options & ~mask) | (values & mask).
 * \param session the session
 * \param values new values of the bits in mask (HXMixOption_ bits)
 * \param mask the bits to change
 * \return 0, or 5 */
uint32_t HXWINAPI HXWaveMixSetOptions(HXSESSION session, uint32_t values, uint32_t mask);
/** Reads the option bits.
 * \param session the session
 * \param options receives the HXMixOption_ bits
 * \return 0, or 5 */
uint32_t HXWINAPI HXWaveMixGetOptions(HXSESSION session, uint32_t *options);
/** Chooses the output stage; every channel keeps its settings and position.
 * \param session the session
 * \param placement an HXMixPlacement_ value
 * \return 0; 8 when the placement is unknown (last error 33) or cannot be
 *         built (4); 5 */
uint32_t HXWINAPI HXWaveMixSetSpeakerPlacement(HXSESSION session, int placement);
/** Reads the output stage.
 * \param session the session
 * \param placement receives the HXMixPlacement_ value
 * \return 0; 11 for a null pointer, before the handle test and with no last
 *         error; 5 */
uint32_t HXWINAPI HXWaveMixGetSpeakerPlacement(HXSESSION session, int *placement);
/** The DirectSound object of a DirectSound session (no reference added).
 * \param session the session
 * \param directSound receives the object, or null for a waveOut session
 * \return 0, or 5 */
uint32_t HXWINAPI HXWaveMixGetDirectSound(HXSESSION session, void **directSound);
/** Starts counting the time the session's pumps take (MixProfile).
 * \param session the session
 * \return 0, or 5 */
uint32_t HXWINAPI HXWaveMixStartProfile(HXSESSION session);
/** Stops counting and reads the counters.
 * \param session the session
 * \param profile receives the counters
 * \param ignored not used; pass 0
 * \return 0, or 5 */
uint32_t HXWINAPI HXWaveMixStopProfile(HXSESSION session, MixProfile *profile, uint32_t ignored);

/* ---------------------------------------------------------------------- */
/* Waves. */

/** Opens a wave. Waves belong to no session: one may play on many channels
 * of many sessions at once. Formats: PCM of 8 or 16 bits and 32-bit float,
 * mono or stereo, any rate; compressed formats are converted as they play.
 * \param session not used (a wave belongs to no session)
 * \param name by kind: a file name, a resource name or number, an MMIOINFO,
 *        a WaveMemoryDesc or a WaveStreamDesc
 * \param module the module that holds a resource (HXWaveOpen_Resource), else null
 * \param kind an HXWaveOpen_ value in the low byte
 * \return the wave, or null with last error 4, 15, 16, 17, 33, or
 *         HXMixError_BadValue for a format of more than 384000 samples per
 *         second; a null name gives null and leaves the last error alone; a
 *         name, descriptor, format or sample range that cannot be read gives
 *         null with HXMixError_BadPointer */
WaveData *HXWINAPI HXWaveMixOpenWave(HXSESSION session, const void *name, void *module, uint32_t kind);
/** Frees a wave after removing it (without notifications) from every queue
 * of the session. A handle is valid from its open to its free: a freed or
 * foreign handle is refused, a second free included. A wave freed without
 * naming the session that plays it lives, and plays, until the last entry
 * that plays it ends.
 * \param session the session it plays on, or null
 * \param wave the wave, or null (nothing happens)
 * \return 0; 11 for a freed or foreign wave (last error 39); 5 */
uint32_t HXWINAPI HXWaveMixFreeWave(HXSESSION session, WaveData *wave);

/* ---------------------------------------------------------------------- */
/* Channels and the play queue. Channel numbers run from 0 to the channel
 * count - 1; a bad number gives 11 with last error 10. */

/** Opens channels: only open channels are mixed.
 * \param session the session
 * \param channel the channel (HXMixOpen_Channel) or a count N (HXMixOpen_First)
 * \param type an HXMixOpen_ value
 * \return 0; the channel's number (HXMixOpen_Free); 1 when all are open (last
 *         error 14); 10 for an unknown type (last error 11); 11 (last error
 *         10); 5 */
uint32_t HXWINAPI HXWaveMixOpenChannel(HXSESSION session, int channel, int type);
/** Closes a channel after flushing its queue (without notifications).
 * \param session the session
 * \param channel the channel
 * \param flags HXMix_AllChannels, or 0
 * \return 0, 11 or 5 */
uint32_t HXWINAPI HXWaveMixCloseChannel(HXSESSION session, int channel, uint32_t flags);
/** Finds an open channel for the next play call and reserves it against
 * HXMixPlay_PickChannel until something is queued on it.
 * \param session the session
 * \param mode an HXMixFind_ rule, optionally with HXMixFind_NoReserve
 * \param ignored not used; pass 0
 * \return the channel, or -1 (none, or a bad handle) */
int HXWINAPI HXWaveMixFindChannel(HXSESSION session, int mode, uint32_t ignored);
/** Queues a wave from the older record; its volume, pan or position hold for
 * this wave only. With HXMixPlay_PickChannel the chosen channel is written
 * back only into a record whose size covers the channel field.
 * \param record what to play
 * \return 0; 5; 7 (no memory); 11 for a refused entry (last error 10, 14,
 *         18, 37) */
uint32_t HXWINAPI HXWaveMixPlay(MixPlayRecord *record);
/** Queues a wave on a channel and, unless held by HXMixPlay_Wait, mixes the
 * first blocks at once. The channel need not be open: the entry then waits.
 * \param session the session
 * \param channel the channel (ignored with HXMixPlay_PickChannel)
 * \param flags HXMixPlay_ bits
 * \param wave the wave (the left one of a pair)
 * \param loops further passes after the first, or HXMixLoop_Forever (every
 *        negative number plays forever)
 * \param params a second wave, a notification and loop points, or null
 * \return 0; 5; 7 (no memory); 11 for a null wave or frames outside the wave,
 *         or a refused entry (last error 10, 14, 18, 37). With HXMixPlay_Wait
 *         the channel is checked at the call (11, HXMixError_BadChannel). The
 *         result is that of this call's own entry: an entry held by an
 *         earlier Wait that finds no channel to pick is dropped and its
 *         number left in the last error. */
uint32_t HXWINAPI HXWaveMixPlayEx(HXSESSION session, int channel, uint32_t flags, WaveData *wave, int loops,
                                  const MixPlayParams *params);
/** Drops the wave that plays, without a notification; the next one starts.
 * \param session the session
 * \param channel the channel
 * \param flags HXMix_AllChannels; HXMix_AtLoopEnd lets the wave play to its end instead
 * \return 0, 11 or 5 */
uint32_t HXWINAPI HXWaveMixStopChannel(HXSESSION session, int channel, uint32_t flags);
/** Drops every queued wave, without notifications.
 * \param session the session
 * \param channel the channel
 * \param flags HXMix_AllChannels (open channels only), or 0
 * \return 0, 11 or 5 */
uint32_t HXWINAPI HXWaveMixFlushChannel(HXSESSION session, int channel, uint32_t flags);
/** Holds a channel where it is; it mixes nothing until restarted.
 * \param session the session
 * \param channel the channel
 * \param flags HXMix_AllChannels, or 0
 * \return 0, 11 or 5 */
uint32_t HXWINAPI HXWaveMixPauseChannel(HXSESSION session, int channel, uint32_t flags);
/** Resumes a paused channel where it stopped, and mixes at once.
 * \param session the session
 * \param channel the channel
 * \param flags HXMix_AllChannels, or 0
 * \return 0, 11 or 5 */
uint32_t HXWINAPI HXWaveMixRestartChannel(HXSESSION session, int channel, uint32_t flags);
/** Whether a channel's queue is empty.
 * \param session the session
 * \param channel the channel
 * \return 1 empty, 0 playing or queued; 11 or 5 */
uint32_t HXWINAPI HXWaveMixIsChannelDone(HXSESSION session, int channel);
/** The wave that plays on a channel and how far the mixer has got into it
 * (one latency ahead of what is heard; a stream counts within its buffer).
 * \param session the session
 * \param channel the channel
 * \param wave receives the wave, or null when the channel is idle
 * \param position receives the position, or 0 when idle
 * \param units an HXMixUnits_ value
 * \return 0, 11 or 5 */
uint32_t HXWINAPI HXWaveMixGetPlayPosition(HXSESSION session, int channel, WaveData **wave, uint32_t *position,
                                           int units);

/* ---------------------------------------------------------------------- */
/* Channel settings. The setters take HXMix_AllChannels, HXMix_AfterCurrent
 * and HXMix_UseOnce in their flags; changes glide over the pan rate. */

/** Sets the enable bits of every channel: HXWaveMixEnableChannel with
 * HXMix_AllChannels.
 * \param session the session
 * \param enable HXMixEnable_ bits
 * \return 0 or 5 */
uint32_t HXWINAPI HXWaveMixEnable(HXSESSION session, int enable);
/** Sets a channel's enable bits (HXMixEnable_Positioning at creation).
 * \param session the session
 * \param channel the channel
 * \param flags HXMix_ channel flags
 * \param enable HXMixEnable_ bits
 * \return 0, 11 or 5 */
uint32_t HXWINAPI HXWaveMixEnableChannel(HXSESSION session, int channel, uint32_t flags, int enable);
/** Sets a channel's volume.
 * \param session the session
 * \param channel the channel
 * \param flags HXMix_ channel flags
 * \param volume 0 silent .. HXMixVolume_Full full scale; more plays at full
 *        scale, less is silent; HXWaveMixGetVolume reports it as given
 * \return 0, 11 or 5 */
uint32_t HXWINAPI HXWaveMixSetVolume(HXSESSION session, int channel, uint32_t flags, int volume);
/** Reads a channel's volume as set (HXMixVolume_Default at creation).
 * \param session the session
 * \param channel the channel
 * \param volume receives it
 * \return 0, 11 or 5 */
uint32_t HXWINAPI HXWaveMixGetVolume(HXSESSION session, int channel, int *volume);
/** Sets a channel's playback rate; the pitch glides there over the pan rate.
 * \param session the session
 * \param channel the channel
 * \param flags HXMix_ channel flags
 * \param hertz the rate the wave plays at, held to 100 .. 200000, or
 *        HXMixFrequency_Original
 * \return 0, 11 or 5 */
uint32_t HXWINAPI HXWaveMixSetFrequency(HXSESSION session, int channel, uint32_t flags, int hertz);
/** Reads a channel's playback rate as set.
 * \param session the session
 * \param channel the channel
 * \param hertz receives it, or HXMixFrequency_Original
 * \return 0, 11 or 5 */
uint32_t HXWINAPI HXWaveMixGetFrequency(HXSESSION session, int channel, int *hertz);
/** Sets how long position and pitch changes glide.
 * \param session the session
 * \param channel the channel
 * \param flags HXMix_ channel flags
 * \param milliseconds the glide, held to 0 .. 60000; 0 jumps
 *        (HXMixPanRate_Default at creation)
 * \return 0, 11 or 5 */
uint32_t HXWINAPI HXWaveMixSetPanRate(HXSESSION session, int channel, uint32_t flags, int milliseconds);
/** Reads a channel's pan rate.
 * \param session the session
 * \param channel the channel
 * \param milliseconds receives it
 * \return 0, 11 or 5 */
uint32_t HXWINAPI HXWaveMixGetPanRate(HXSESSION session, int channel, int *milliseconds);

/* ---------------------------------------------------------------------- */
/* Positions of the sources. A channel is placed by the last of a pan step,
 * a room position, a polar position or a world position it was given. */

/** Places a channel by pan step (the range stays).
 * \param session the session
 * \param channel the channel
 * \param flags HXMix_ channel flags
 * \param pan HXMixPan_Min .. HXMixPan_Max: azimuth = pan x 6 - 90
 * \return 0; 11 (outside the steps: last error HXMixError_BadPan, before the
 *         handle test); 5 */
uint32_t HXWINAPI HXWaveMixSetPan(HXSESSION session, int channel, uint32_t flags, int pan);
/** Reads a channel's direction as the nearest pan step.
 * \param session the session
 * \param channel the channel
 * \param pan receives HXMixPan_Min .. HXMixPan_Max
 * \return 0, 11 or 5 */
uint32_t HXWINAPI HXWaveMixGetPan(HXSESSION session, int channel, int *pan);
/** Places a channel by the older integer position.
 * \param session the session
 * \param channel the channel
 * \param flags HXMix_ channel flags
 * \param position azimuth, range as a fraction of the room size, elevation
 * \return 0, 11 or 5 */
uint32_t HXWINAPI HXWaveMixSetPosition(HXSESSION session, int channel, uint32_t flags, const RoomPosition *position);
/** Reads a channel's position in the older integer form, rounded; each
 * number held to the range of int32_t.
 * \param session the session
 * \param channel the channel
 * \param position receives it
 * \return 0, 11 or 5 */
uint32_t HXWINAPI HXWaveMixGetPosition(HXSESSION session, int channel, RoomPosition *position);
/** Places a channel around the listener.
 * \param session the session
 * \param channel the channel
 * \param flags HXMix_ channel flags
 * \param position azimuth, range, elevation
 * \return 0, 11 or 5 */
uint32_t HXWINAPI HXWaveMixSetPolarPosition(HXSESSION session, int channel, uint32_t flags,
                                            const PolarPosition *position);
/** Reads where a channel lies around the listener, derived from world
 * positions when it was placed by them.
 * \param session the session
 * \param channel the channel
 * \param position receives it
 * \return 0; 11 (a null record: before the handle test, with no last error); 5 */
uint32_t HXWINAPI HXWaveMixGetPolarPosition(HXSESSION session, int channel, PolarPosition *position);
/** Places a channel at a point of the world: the library derives its
 * direction and range from the listener, and applies Doppler, cone and
 * distance mapping.
 * \param session the session
 * \param channel the channel
 * \param flags HXMix_ channel flags
 * \param position metres
 * \return 0, 11 or 5 */
uint32_t HXWINAPI HXWaveMixSetSourcePosition(HXSESSION session, int channel, uint32_t flags, const Vector3 *position);
/** Reads a channel's point in the world (derived from its polar position
 * when it was placed that way).
 * \param session the session
 * \param channel the channel
 * \param position receives it
 * \return 0, 11 or 5 */
uint32_t HXWINAPI HXWaveMixGetSourcePosition(HXSESSION session, int channel, Vector3 *position);
/** Sets a source's velocity for the Doppler shift: pitch x 1 / (1 + v / c),
 * v the speed apart along the line to the listener, at most x 10.
 * \param session the session
 * \param channel the channel
 * \param flags HXMix_ channel flags
 * \param velocity metres per second
 * \return 0, 11 or 5 */
uint32_t HXWINAPI HXWaveMixSetSourceVelocity(HXSESSION session, int channel, uint32_t flags, const Vector3 *velocity);
/** Reads a source's velocity (as set, or as estimated with
 * HXMixEnable_SourceMotion).
 * \param session the session
 * \param channel the channel
 * \param velocity receives it
 * \return 0, 11 or 5 */
uint32_t HXWINAPI HXWaveMixGetSourceVelocity(HXSESSION session, int channel, Vector3 *velocity);
/** Gives a source a directivity cone: a listener more than angle / 2 off
 * its axis hears it outsideAttenuation dB quieter.
 * \param session the session
 * \param channel the channel
 * \param flags HXMix_ channel flags
 * \param orientation the cone's axis ((0, 1, 0) at creation)
 * \param angle the cone's full angle in degrees; 360 (at creation) is no cone
 * \param outsideAttenuation decibels outside the cone, held to 0 .. 100 (20
 *        at creation)
 * \return 0, 11 or 5 */
uint32_t HXWINAPI HXWaveMixSetSourceCone(HXSESSION session, int channel, uint32_t flags, const Vector3 *orientation,
                                         float angle, float outsideAttenuation);
/** Reads a source's cone; each pointer may be null.
 * \param session the session
 * \param channel the channel
 * \param orientation receives the axis
 * \param angle receives the angle
 * \param outsideAttenuation receives the decibels
 * \return 0, 11 or 5 */
uint32_t HXWINAPI HXWaveMixGetSourceCone(HXSESSION session, int channel, Vector3 *orientation, float *angle,
                                         float *outsideAttenuation);
/** Sets how a source's level falls with its range: full up to minDistance,
 * then minDistance / range with rolloff 1, 1 / ((range / minDistance - 1) x
 * rolloff + 1) otherwise; silent beyond maxDistance.
 * \param session the session
 * \param channel the channel
 * \param flags HXMix_ channel flags
 * \param mapping the record, its size set; rolloff outside 0 .. 10 counts as 1
 * \return 0; 11 (a null record, with no last error); 5 */
uint32_t HXWINAPI HXWaveMixSetDistanceMapping(HXSESSION session, int channel, uint32_t flags,
                                              const DistanceMapping *mapping);
/** Reads a source's distance mapping (the size field is left alone).
 * \param session the session
 * \param channel the channel
 * \param mapping receives the three distances
 * \return 0, 11 or 5 */
uint32_t HXWINAPI HXWaveMixGetDistanceMapping(HXSESSION session, int channel, DistanceMapping *mapping);

/* ---------------------------------------------------------------------- */
/* The listener. */

/** Moves the listener.
 * \param session the session
 * \param position metres ((0, 0, 0) at creation)
 * \param ignored not used; pass 0
 * \return 0, or 5 */
uint32_t HXWINAPI HXWaveMixSetListenerPosition(HXSESSION session, const Vector3 *position, uint32_t ignored);
/** Reads the listener's position.
 * \param session the session
 * \param position receives it
 * \return 0, or 5 */
uint32_t HXWINAPI HXWaveMixGetListenerPosition(HXSESSION session, Vector3 *position);
/** Sets the listener's velocity for the Doppler shift.
 * \param session the session
 * \param velocity metres per second
 * \param ignored not used; pass 0
 * \return 0, or 5 */
uint32_t HXWINAPI HXWaveMixSetListenerVelocity(HXSESSION session, const Vector3 *velocity, uint32_t ignored);
/** Reads the listener's velocity (as set, or as estimated with
 * HXMixOption_ListenerMotion).
 * \param session the session
 * \param velocity receives it
 * \return 0, or 5 */
uint32_t HXWINAPI HXWaveMixGetListenerVelocity(HXSESSION session, Vector3 *velocity);
/** Turns the listener: front is where azimuth 0 lies, up where elevation 90
 * lies; up is made perpendicular to front.
 * \param session the session
 * \param front the direction ahead ((0, 1, 0) at creation)
 * \param up the direction up ((0, 0, 1) at creation)
 * \param ignored not used; pass 0
 * \return 0; 11 when front or up is of zero length (HXMixError_BadValue); 5 */
uint32_t HXWINAPI HXWaveMixSetListenerOrientation(HXSESSION session, const Vector3 *front, const Vector3 *up,
                                                  uint32_t ignored);
/** Reads the listener's orientation.
 * \param session the session
 * \param front receives the unit vector ahead
 * \param up receives the unit vector up
 * \return 0, or 5 */
uint32_t HXWINAPI HXWaveMixGetListenerOrientation(HXSESSION session, Vector3 *front, Vector3 *up);
/** Sets the speed of sound of the Doppler shift.
 * \param session the session
 * \param metresPerSecond 331.36 at creation; 0 turns the Doppler shift off
 * \param ignored not used; pass 0
 * \return 0, or 5 */
uint32_t HXWINAPI HXWaveMixSetSpeedOfSound(HXSESSION session, float metresPerSecond, uint32_t ignored);
/** Reads the speed of sound.
 * \param session the session
 * \param metresPerSecond receives it
 * \return 0, or 5 */
uint32_t HXWINAPI HXWaveMixGetSpeedOfSound(HXSESSION session, float *metresPerSecond);
/** Sets the room: the scale of room positions and, for headphones with
 * HXMixEnable_Range, the size of the reflections.
 * \param session the session
 * \param metres 100 at creation
 * \param ignored not used; pass 0
 * \return 0, or 5 */
uint32_t HXWINAPI HXWaveMixSetRoomSize(HXSESSION session, float metres, uint32_t ignored);
/** Reads the room size.
 * \param session the session
 * \param metres receives it
 * \return 0, or 5 */
uint32_t HXWINAPI HXWaveMixGetRoomSize(HXSESSION session, float *metres);

#ifdef __cplusplus
}
#endif

#endif /* HXWAVEMIX_H */
