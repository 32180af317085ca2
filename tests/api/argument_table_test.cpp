/*
 * Drives the library through one shared table whose rows pair a function with a callable and the
 * outcome expected for each of its pointer arguments. A test walks the rows and hands the callable
 * a session handle, a set of valid targets and a selector that swaps one argument for a bad
 * address; the fixture then compares the result and the last error. Further tests build their own
 * calls for what the table does not reach, such as pointers inside descriptors and buffers that
 * end at an inaccessible page. The rows of one test run on the same session and targets, so a row
 * must leave both fit for the next.
 */
#include "hxwavemix.h"
#include "tests/api/offline_session.h"
#include "tests/support/test_pages.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

// Every exported function with each of its pointer arguments broken in turn,
// and each function with a session argument called with handles that are not
// sessions: no fault, and the documented result and last error.
namespace hx::test {
namespace {

// Valid arguments for every kind of pointer the functions take; a case
// replaces one of them by the broken address.
struct Targets {
  // The second vector is of unit length because it serves as the cone axis and as the listener's
  // up direction.
  Vector3 v{}, w{0, 0, 1};
  PolarPosition polar{};
  RoomPosition room{};
  DistanceMapping mapping{HXDistanceMapping_Size, 1, 100, 1};
  MixProfile profile{};
  MixInfo info{HXMixInfo_Size, 0, {}, 0};
  MixInfoEx infoEx{HXMixInfoEx_Size, 0, 0, 0};
  MixConfig config{};
  LegacyMixConfig legacy{};
  MixPlayRecord record{};
  MixPlayParams params{};
  WaveMemoryDesc memory{};
  uint32_t u32 = 0;
  int number = 0;
  float real = 0;
  void *object = nullptr;
  WaveData *wavePointer = nullptr;
  char text[64] = {};
  WaveData *wave = nullptr;
};

// Hands out the valid pointers of a call, except the one the case breaks.
class Pointers {
public:
  // An index of -1 matches no argument, so the whole call stays valid; the test of bad handles
  // relies on that.
  Pointers(int broken, const void *brokenAddress) : broken_(broken), address_(brokenAddress) {}
  // T is deduced from the valid pointer, so the bad address takes on the type the function
  // expects. The index is the argument's place in the row's pointer list, not in the function's
  // signature.
  template <class T> T *operator()(int index, T *valid) const {
    return index == broken_ ? static_cast<T *>(const_cast<void *>(address_)) : valid;
  }

private:
  int broken_;
  // Held as const because it may point into a read-only page; operator() casts that away to fit
  // output parameters.
  const void *address_;
};

// The result is 64 bits wide and signed so that one type holds unsigned result codes, the -1 of
// FindChannel and the 1 or 0 that stands for a created object.
struct Outcome {
  int64_t result;
  uint32_t lastError;
};

// The result code and the last error are separate answers: some rows expect 11 with a last error
// of 0.
constexpr Outcome refusedPointer{11, HXMixError_BadPointer};
constexpr Outcome refusedHandle{5, HXMixError_BadHandle};

using Call = std::function<int64_t(HXSESSION, Targets &, const Pointers &)>;

// What a null and what an unreadable address in one pointer argument give;
// wave marks the wave handles, for the cases of freed and forged waves.
struct PointerCase {
  Outcome null;
  Outcome unreadable;
  bool wave = false;
  bool written = false; // the function writes through it: read-only memory is refused too
};

// Functions that create objects answer null (0 here) with the last error.
constexpr Outcome refusedCreation{0, HXMixError_BadPointer};
// A null is refused just as an unreadable address is.
constexpr PointerCase checked{refusedPointer, refusedPointer};
// As above, and the argument is also tried with a freed and a forged wave.
constexpr PointerCase checkedWave{refusedPointer, refusedPointer, true};
// A null that the function's own rules answer (or accept), where an
// unreadable address is refused all the same.
constexpr PointerCase nullAnswered(Outcome null) { return {null, refusedPointer}; }
// Besides null and unreadable addresses, the argument is tried with a read-only page. That test
// expects refusedPointer whatever the two outcomes here say, so mark a case as written only if it
// answers so.
constexpr PointerCase written{refusedPointer, refusedPointer, false, true};
constexpr PointerCase writtenUnlessNull(Outcome null) { return {null, refusedPointer, false, true}; }

// One function of the table. The callable must draw each pointer listed in the row through the
// selector, with indexes counting from 0 in the same order; otherwise a case would run with
// nothing broken.
struct Row {
  const char *name;
  Call call;
  // The pointer arguments in order.
  std::vector<PointerCase> pointers;
  // When false, the test of bad handles passes over the row.
  bool takesSession = true;
  Outcome badHandle = refusedHandle;
};

// Reduces a pointer to a number that an Outcome can hold. It looks at the address alone, so it may
// be used after the object is gone.
int64_t of(const void *object) { return object ? 1 : 0; }

// A session a case made is closed again at once.
int64_t created(HXSESSION session) {
  // The test for null matters: closing a null session sets the last error to BadHandle, which
  // would hide the error of the refused creation that the caller is about to check.
  if (session)
    HXWaveMixCloseSession(session);
  return of(session);
}

const std::vector<Row> &rows() {
  // Built on first use and then shared by the tests. The row callables capture nothing and get the
  // session and targets as arguments, so the table holds no state of a particular fixture.
  static const std::vector<Row> table = [] {
    std::vector<Row> rows;
    // Session functions; those without one; those whose bad handle gives
    // another answer than 5.
    auto add = [&rows](const char *name, std::vector<PointerCase> pointers, Call call) {
      rows.push_back(Row{name, std::move(call), std::move(pointers)});
    };
    // For functions whose answer does not hang on a session handle; the false here is
    // takesSession.
    auto sessionless = [&rows](const char *name, std::vector<PointerCase> pointers, Call call) {
      rows.push_back(Row{name, std::move(call), std::move(pointers), false});
    };
    // FreeWave with a null wave succeeds whatever the handle is, and FindChannel answers -1; both
    // state their own outcome here.
    auto answering = [&rows](const char *name, Outcome badHandle, std::vector<PointerCase> pointers, Call call) {
      rows.push_back(Row{name, std::move(call), std::move(pointers), true, badHandle});
    };
    // Neither null nor unreadable counts as an error here: both answer the record's size and leave
    // the last error at 0. The inner braces hold those two outcomes of a single pointer.
    sessionless("GetInfo", {{{HXMixInfo_Size, 0}, {HXMixInfo_Size, 0}}},
                [](HXSESSION, Targets &t, const Pointers &p) { return int64_t(HXWaveMixGetInfo(p(0, &t.info))); });
    sessionless("GetInfoEx", {{{HXMixInfoEx_Size, 0}, {HXMixInfoEx_Size, 0}}},
                [](HXSESSION, Targets &t, const Pointers &p) { return int64_t(HXWaveMixGetInfoEx(p(0, &t.infoEx))); });
    sessionless("GetLastError", {},
                [](HXSESSION, Targets &, const Pointers &) { return int64_t(HXWaveMixGetLastError()); });
    sessionless("GetErrorText", {written}, [](HXSESSION, Targets &t, const Pointers &p) {
      return int64_t(HXWaveMixGetErrorText(2, p(0, t.text), sizeof t.text));
    });
    sessionless("Init", {}, [](HXSESSION, Targets &, const Pointers &) { return created(HXWaveMixInit()); });
    // A null configuration is accepted and yields a session, hence 1 with no error; created()
    // closes it again. ConfigureInit below refuses null instead.
    sessionless("InitEx", {{{1, 0}, refusedCreation}},
                [](HXSESSION, Targets &t, const Pointers &p) { return created(HXWaveMixInitEx(p(0, &t.config))); });
    sessionless("ConfigureInit", {{refusedCreation, refusedCreation}}, [](HXSESSION, Targets &t, const Pointers &p) {
      return created(HXWaveMixConfigureInit(p(0, &t.legacy)));
    });
    add("Activate", {}, [](HXSESSION s, Targets &, const Pointers &) { return int64_t(HXWaveMixActivate(s, 0)); });
    // With no pointer cases this row is called just by the test of bad handles, so the fixture's
    // own session is never closed through it.
    add("CloseSession", {}, [](HXSESSION s, Targets &, const Pointers &) { return int64_t(HXWaveMixCloseSession(s)); });
    sessionless("Pump", {}, [](HXSESSION, Targets &, const Pointers &) {
      HXWaveMixPump();
      return int64_t(0);
    });
    add("SetOptions", {},
        [](HXSESSION s, Targets &, const Pointers &) { return int64_t(HXWaveMixSetOptions(s, 0, 0)); });
    add("GetOptions", {written},
        [](HXSESSION s, Targets &t, const Pointers &p) { return int64_t(HXWaveMixGetOptions(s, p(0, &t.u32))); });
    add("SetSpeakerPlacement", {},
        [](HXSESSION s, Targets &, const Pointers &) { return int64_t(HXWaveMixSetSpeakerPlacement(s, 0)); });
    // A null gives result 11 but leaves the last error at 0, whereas an unreadable address also
    // sets BadPointer. GetPolarPosition and SetDistanceMapping make the same distinction.
    add("GetSpeakerPlacement", {writtenUnlessNull({11, 0})}, [](HXSESSION s, Targets &t, const Pointers &p) {
      return int64_t(HXWaveMixGetSpeakerPlacement(s, p(0, &t.number)));
    });
    add("GetDirectSound", {written}, [](HXSESSION s, Targets &t, const Pointers &p) {
      return int64_t(HXWaveMixGetDirectSound(s, p(0, &t.object)));
    });
    add("StartProfile", {}, [](HXSESSION s, Targets &, const Pointers &) { return int64_t(HXWaveMixStartProfile(s)); });
    add("StopProfile", {written}, [](HXSESSION s, Targets &t, const Pointers &p) {
      return int64_t(HXWaveMixStopProfile(s, p(0, &t.profile), 0));
    });
    sessionless("OpenWave", {{{0, 0}, refusedCreation}}, [](HXSESSION s, Targets &t, const Pointers &p) {
      WaveData *wave = HXWaveMixOpenWave(s, p(0, &t.memory), nullptr, HXWaveOpen_Memory);
      // For a refused wave this frees null, which has to leave the last error alone, since
      // expectOutcome reads it after the callable returns.
      HXWaveMixFreeWave(nullptr, wave);
      return of(wave);
    });
    answering("FreeWave", {0, 0}, {},
              [](HXSESSION s, Targets &, const Pointers &) { return int64_t(HXWaveMixFreeWave(s, nullptr)); });
    add("OpenChannel", {},
        [](HXSESSION s, Targets &, const Pointers &) { return int64_t(HXWaveMixOpenChannel(s, 1, 0)); });
    add("CloseChannel", {},
        [](HXSESSION s, Targets &, const Pointers &) { return int64_t(HXWaveMixCloseChannel(s, 1, 0)); });
    answering("FindChannel", {-1, HXMixError_BadHandle}, {},
              [](HXSESSION s, Targets &, const Pointers &) { return int64_t(HXWaveMixFindChannel(s, 0, 0)); });
    // Play has no session parameter: the handle travels inside the record, so a bad handle is
    // tested through that field. Pointer 0 is the record itself and pointer 1 the wave it carries.
    add("Play", {checked, checkedWave}, [](HXSESSION s, Targets &t, const Pointers &p) {
      // Filled anew for each call, so that nothing a previous case left in the record carries
      // over.
      t.record = MixPlayRecord{HXMixPlayRecord_ShortSize, s, 0, t.wave, nullptr, 0, 0, -1, -1, nullptr, {}};
      t.record.wave = p(1, t.wave);
      return int64_t(HXWaveMixPlay(p(0, &t.record)));
    });
    // Null parameters are accepted, so that case really starts the wave on channel 0.
    add("PlayEx", {checkedWave, nullAnswered({0, 0})}, [](HXSESSION s, Targets &t, const Pointers &p) {
      t.params = MixPlayParams{HXMixPlayParams_Size, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0};
      return int64_t(HXWaveMixPlayEx(s, 0, 0, p(0, t.wave), 0, p(1, &t.params)));
    });
    add("StopChannel", {},
        [](HXSESSION s, Targets &, const Pointers &) { return int64_t(HXWaveMixStopChannel(s, 0, 0)); });
    add("FlushChannel", {},
        [](HXSESSION s, Targets &, const Pointers &) { return int64_t(HXWaveMixFlushChannel(s, 0, 0)); });
    add("PauseChannel", {},
        [](HXSESSION s, Targets &, const Pointers &) { return int64_t(HXWaveMixPauseChannel(s, 0, 0)); });
    add("RestartChannel", {},
        [](HXSESSION s, Targets &, const Pointers &) { return int64_t(HXWaveMixRestartChannel(s, 0, 0)); });
    add("IsChannelDone", {},
        [](HXSESSION s, Targets &, const Pointers &) { return int64_t(HXWaveMixIsChannelDone(s, 0)); });
    add("GetPlayPosition", {written, written}, [](HXSESSION s, Targets &t, const Pointers &p) {
      return int64_t(HXWaveMixGetPlayPosition(s, 0, p(0, &t.wavePointer), p(1, &t.u32), 0));
    });
    add("Enable", {}, [](HXSESSION s, Targets &, const Pointers &) { return int64_t(HXWaveMixEnable(s, 1)); });
    add("EnableChannel", {},
        [](HXSESSION s, Targets &, const Pointers &) { return int64_t(HXWaveMixEnableChannel(s, 0, 0, 1)); });
    add("SetVolume", {},
        [](HXSESSION s, Targets &, const Pointers &) { return int64_t(HXWaveMixSetVolume(s, 0, 0, 100)); });
    add("GetVolume", {written},
        [](HXSESSION s, Targets &t, const Pointers &p) { return int64_t(HXWaveMixGetVolume(s, 0, p(0, &t.number))); });
    add("SetFrequency", {},
        [](HXSESSION s, Targets &, const Pointers &) { return int64_t(HXWaveMixSetFrequency(s, 0, 0, 11025)); });
    add("GetFrequency", {written}, [](HXSESSION s, Targets &t, const Pointers &p) {
      return int64_t(HXWaveMixGetFrequency(s, 0, p(0, &t.number)));
    });
    add("SetPanRate", {},
        [](HXSESSION s, Targets &, const Pointers &) { return int64_t(HXWaveMixSetPanRate(s, 0, 0, 33)); });
    add("GetPanRate", {written},
        [](HXSESSION s, Targets &t, const Pointers &p) { return int64_t(HXWaveMixGetPanRate(s, 0, p(0, &t.number))); });
    add("SetPan", {}, [](HXSESSION s, Targets &, const Pointers &) { return int64_t(HXWaveMixSetPan(s, 0, 0, 30)); });
    add("GetPan", {written},
        [](HXSESSION s, Targets &t, const Pointers &p) { return int64_t(HXWaveMixGetPan(s, 0, p(0, &t.number))); });
    add("SetPosition", {checked}, [](HXSESSION s, Targets &t, const Pointers &p) {
      return int64_t(HXWaveMixSetPosition(s, 0, 0, p(0, &t.room)));
    });
    add("GetPosition", {written},
        [](HXSESSION s, Targets &t, const Pointers &p) { return int64_t(HXWaveMixGetPosition(s, 0, p(0, &t.room))); });
    add("SetPolarPosition", {checked}, [](HXSESSION s, Targets &t, const Pointers &p) {
      return int64_t(HXWaveMixSetPolarPosition(s, 0, 0, p(0, &t.polar)));
    });
    add("GetPolarPosition", {writtenUnlessNull({11, 0})}, [](HXSESSION s, Targets &t, const Pointers &p) {
      return int64_t(HXWaveMixGetPolarPosition(s, 0, p(0, &t.polar)));
    });
    add("SetSourcePosition", {checked}, [](HXSESSION s, Targets &t, const Pointers &p) {
      return int64_t(HXWaveMixSetSourcePosition(s, 0, 0, p(0, &t.v)));
    });
    add("GetSourcePosition", {written}, [](HXSESSION s, Targets &t, const Pointers &p) {
      return int64_t(HXWaveMixGetSourcePosition(s, 0, p(0, &t.v)));
    });
    add("SetSourceVelocity", {checked}, [](HXSESSION s, Targets &t, const Pointers &p) {
      return int64_t(HXWaveMixSetSourceVelocity(s, 0, 0, p(0, &t.v)));
    });
    add("GetSourceVelocity", {written}, [](HXSESSION s, Targets &t, const Pointers &p) {
      return int64_t(HXWaveMixGetSourceVelocity(s, 0, p(0, &t.v)));
    });
    add("SetSourceCone", {checked}, [](HXSESSION s, Targets &t, const Pointers &p) {
      return int64_t(HXWaveMixSetSourceCone(s, 0, 0, p(0, &t.w), 90, 20));
    });
    // Each output may be null on its own, which succeeds with no error. Pointers 1 and 2 share one
    // float because just the result and the last error are compared, not the values written.
    add("GetSourceCone", {writtenUnlessNull({0, 0}), writtenUnlessNull({0, 0}), writtenUnlessNull({0, 0})},
        [](HXSESSION s, Targets &t, const Pointers &p) {
          return int64_t(HXWaveMixGetSourceCone(s, 0, p(0, &t.v), p(1, &t.real), p(2, &t.real)));
        });
    add("SetDistanceMapping", {nullAnswered({11, 0})}, [](HXSESSION s, Targets &t, const Pointers &p) {
      return int64_t(HXWaveMixSetDistanceMapping(s, 0, 0, p(0, &t.mapping)));
    });
    add("GetDistanceMapping", {written}, [](HXSESSION s, Targets &t, const Pointers &p) {
      return int64_t(HXWaveMixGetDistanceMapping(s, 0, p(0, &t.mapping)));
    });
    add("SetListenerPosition", {checked}, [](HXSESSION s, Targets &t, const Pointers &p) {
      return int64_t(HXWaveMixSetListenerPosition(s, p(0, &t.v), 0));
    });
    add("GetListenerPosition", {written}, [](HXSESSION s, Targets &t, const Pointers &p) {
      return int64_t(HXWaveMixGetListenerPosition(s, p(0, &t.v)));
    });
    add("SetListenerVelocity", {checked}, [](HXSESSION s, Targets &t, const Pointers &p) {
      return int64_t(HXWaveMixSetListenerVelocity(s, p(0, &t.v), 0));
    });
    add("GetListenerVelocity", {written}, [](HXSESSION s, Targets &t, const Pointers &p) {
      return int64_t(HXWaveMixGetListenerVelocity(s, p(0, &t.v)));
    });
    add("SetListenerOrientation", {checked, checked}, [](HXSESSION s, Targets &t, const Pointers &p) {
      // At right angles to the up vector {0, 0, 1}, so with one of the two pointers broken the
      // other still holds a sensible direction.
      Vector3 front{0, 1, 0};
      return int64_t(HXWaveMixSetListenerOrientation(s, p(0, &front), p(1, &t.w), 0));
    });
    add("GetListenerOrientation", {written, written}, [](HXSESSION s, Targets &t, const Pointers &p) {
      return int64_t(HXWaveMixGetListenerOrientation(s, p(0, &t.v), p(1, &t.w)));
    });
    add("SetSpeedOfSound", {},
        [](HXSESSION s, Targets &, const Pointers &) { return int64_t(HXWaveMixSetSpeedOfSound(s, 340, 0)); });
    add("GetSpeedOfSound", {written},
        [](HXSESSION s, Targets &t, const Pointers &p) { return int64_t(HXWaveMixGetSpeedOfSound(s, p(0, &t.real))); });
    add("SetRoomSize", {},
        [](HXSESSION s, Targets &, const Pointers &) { return int64_t(HXWaveMixSetRoomSize(s, 10, 0)); });
    add("GetRoomSize", {written},
        [](HXSESSION s, Targets &t, const Pointers &p) { return int64_t(HXWaveMixGetRoomSize(s, p(0, &t.real))); });
    return rows;
  }();
  return table;
}

// Memory whose 16-bit fields all hold the session signature.
std::vector<uint16_t> forgedSession(4096, 0x5432);

// Gives each test a fresh session with channel 0 open, the channel that most rows address, and
// targets that can be used as they stand.
class ArgumentTable : public OfflineSession {
protected:
  void SetUp() override {
    OfflineSession::SetUp();
    s = open();
    ASSERT_TRUE(s);
    HXWaveMixOpenChannel(s, 0, 0);
    t.wave = rampWave(100);
    t.memory = WaveMemoryDesc{nullptr, nullptr, 0, 1}; // no format: a refusal that faults nothing
    // The size and the manual pump flag make this a usable configuration, which a test can copy
    // and then break in one field, as the device identifier case does.
    t.config.size = HXMixConfig_Size;
    t.config.flags = HXMix_ManualPump;
    t.legacy.size = HXLegacyMixConfig_Size;
    t.legacy.flags = HXMixLegacy_ManualPump;
  }

  // Makes one call of a row and checks both answers. The text in what names the broken argument,
  // since many cases report from this same place.
  void expectOutcome(const Row &row, HXSESSION handle, const Pointers &pointers, Outcome expected,
                     const std::string &what) {
    // Reading the last error also clears it. Without this a case that expects 0 would see the
    // error of the case before it.
    HXWaveMixGetLastError();
    int64_t result = row.call(handle, t, pointers);
    EXPECT_EQ(result, expected.result) << row.name << ": " << what;
    // Read once and after the call, because the read resets the value.
    EXPECT_EQ(HXWaveMixGetLastError(), expected.lastError) << row.name << ": " << what;
  }

  HXSESSION s = nullptr;
  Targets t;
};

TEST_F(ArgumentTable, ListsEveryFunctionOnce) {
  std::set<std::string> names;
  for (const Row &row : rows())
    names.insert(row.name);
  // The set merges equal names, so a row entered twice in place of another brings the count down
  // to 61. A new function needs both a row and a higher number here.
  EXPECT_EQ(names.size(), 62u);
}

TEST_F(ArgumentTable, NullAndUnreadablePointersAreRefused) {
  // Not null, so it passes a plain null test, yet it lies in the lowest 64 KB of the address
  // space, which Windows keeps unmapped.
  const void *unreadable = reinterpret_cast<const void *>(uintptr_t(0x10));
  // Breaks one argument at a time while the others stay valid, so a refusal can be traced to that
  // argument. GetSourceCone with three pointers makes six calls; a row without pointers makes
  // none.
  for (const Row &row : rows())
    for (int i = 0; i < int(row.pointers.size()); ++i) {
      const PointerCase &c = row.pointers[size_t(i)];
      expectOutcome(row, s, Pointers(i, nullptr), c.null, "null pointer " + std::to_string(i));
      expectOutcome(row, s, Pointers(i, unreadable), c.unreadable, "unreadable pointer " + std::to_string(i));
    }
}

// Output records on a read-only page: refused before the call writes (a
// write there would fault), the page untouched.
TEST_F(ArgumentTable, ReadOnlyOutputRecordsAreRefused) {
  TestPages page(1);
  ASSERT_TRUE(page.bytes() && page.protect(0, TestPages::ReadOnly));
  const uint8_t *readOnly = page.bytes();
  for (const Row &row : rows())
    for (int i = 0; i < int(row.pointers.size()); ++i)
      if (row.pointers[size_t(i)].written)
        expectOutcome(row, s, Pointers(i, readOnly), refusedPointer, "read-only pointer " + std::to_string(i));
  // The page is never filled, so it still holds the zeros it began with; a count of zeros equal to
  // its size means that no byte has changed.
  EXPECT_EQ(std::count(readOnly, readOnly + page.size(), 0), std::ptrdiff_t(page.size()));
}

// A play record whose chosen channel would be written back into read-only
// memory is refused before anything plays; the same record in writable
// memory plays and learns its channel.
TEST_F(ArgumentTable, APlayRecordThatCannotTakeItsChannelIsRefused) {
  TestPages page(1);
  ASSERT_TRUE(page.bytes());
  // Channel 7 is a mark, not a request: with PickChannel the function chooses, and the fixture has
  // opened just channel 0. Reading 0 afterwards therefore proves that the field was written.
  const MixPlayRecord picking{
      HXMixPlayRecord_Size, s, 7, t.wave, nullptr, HXMixPlay_PickChannel, 0, -1, -1, nullptr, {}};
  // The copy has to come before the page is made read-only.
  std::memcpy(page.bytes(), &picking, sizeof picking);
  ASSERT_TRUE(page.protect(0, TestPages::ReadOnly));
  auto *readOnly = reinterpret_cast<MixPlayRecord *>(page.bytes());
  HXWaveMixGetLastError();
  EXPECT_EQ(HXWaveMixPlay(readOnly), 11u);
  EXPECT_EQ(HXWaveMixGetLastError(), uint32_t(HXMixError_BadPointer));
  // Channel 0 still counts as done, so the refused call started nothing.
  EXPECT_EQ(HXWaveMixIsChannelDone(s, 0), 1u);
  MixPlayRecord writable = picking;
  EXPECT_EQ(HXWaveMixPlay(&writable), 0u);
  const int picked = writable.channel;
  EXPECT_EQ(picked, 0);
  // The same question now answers 0, because the accepted record is playing.
  EXPECT_EQ(HXWaveMixIsChannelDone(s, 0), 0u);
}

// A caller's format is read as far as its tag and extra count take the copy,
// and a memory wave's samples wherever the mixer will read them: each is
// refused when any page of it cannot be read, and accepted when what is read
// can be, up to the edge of an inaccessible page.
TEST_F(ArgumentTable, FormatsAndSamplesAreProbedAsFarAsTheyAreRead) {
  // Pages 0, 2 and 4 stay usable, so a block can end exactly where an inaccessible page begins, or
  // start right after one.
  TestPages pages(6); // every odd page inaccessible
  ASSERT_TRUE(pages.bytes());
  const Bytes pcm = formatBody(1, 1, 22050, 16);
  Bytes ima = formatBody(0x11, 1, 22050, 4);
  // The 16-byte body gains the two-byte extra count, making 18. With the count set to 2 the
  // complete format would be 20 bytes long.
  ima.resize(18);
  ima[16] = 2; // two extra bytes: the frames per block
  // Each format ends at an odd page. PCM needs its 16 bytes and no more, so it fits. The first
  // ADPCM copy stops after the extra count, leaving its two extra bytes on page 3; the second
  // stops before the count, which then falls on page 5.
  uint8_t *pcmAtEdge = pages.page(1) - 16, *imaAtEdge = pages.page(3) - 18, *imaTagAtEdge = pages.page(5) - 16;
  std::memcpy(pcmAtEdge, pcm.data(), 16);
  std::memcpy(imaAtEdge, ima.data(), 18);
  std::memcpy(imaTagAtEdge, ima.data(), 16);
  for (std::size_t page : {1, 3, 5})
    ASSERT_TRUE(pages.protect(page, TestPages::NoAccess));
  const uint32_t page = uint32_t(TestPages::pageBytes);
  // The opens field holds for the memory wave and, where the format is the thing under test, for
  // the stream as well.
  struct Case {
    const char *what;
    const void *format;
    const void *data;
    uint32_t bytes;
    bool opens;
  };
  // The sample cases are measured from page 2, which is readable between two inaccessible
  // neighbours. A full page from its start fits exactly, and two bytes more reach into page 3. The
  // block of page + 128 bytes begins 64 before page 1 and ends 64 into page 2, so its first and
  // last bytes are readable and just the middle is not.
  const Case cases[] = {
      {"PCM format against the edge", pcmAtEdge, pages.page(2), 64, true},
      {"ADPCM format whose extra bytes lie beyond it", imaAtEdge, pages.page(2), 64, false},
      {"ADPCM format whose extra count lies beyond it", imaTagAtEdge, pages.page(2), 64, false},
      {"samples up to the edge", pcm.data(), pages.page(2), page, true},
      {"samples across an inaccessible page", pcm.data(), pages.page(1) - 64, page + 128, false},
      {"a size that claims more than is mapped", pcm.data(), pages.page(2), page + 2, false},
  };
  for (const Case &c : cases) {
    HXWaveMixGetLastError();
    WaveMemoryDesc memory{c.format, c.data, c.bytes, 1};
    WaveData *wave = HXWaveMixOpenWave(nullptr, &memory, nullptr, HXWaveOpen_Memory);
    EXPECT_EQ(wave != nullptr, c.opens) << c.what;
    EXPECT_EQ(HXWaveMixGetLastError(), c.opens ? 0u : uint32_t(HXMixError_BadPointer)) << c.what;
    // Also runs for a refused wave, as freeing null is accepted.
    HXWaveMixFreeWave(nullptr, wave);
    // These cases vary the samples alone. A stream descriptor holds a format but no samples, so
    // there is nothing to repeat for them.
    if (c.format == pcm.data())
      continue;
    WaveStreamDesc stream{c.format, 4096, nullptr, 0, 1};
    wave = HXWaveMixOpenWave(nullptr, &stream, nullptr, HXWaveOpen_Stream);
    EXPECT_EQ(wave != nullptr, c.opens) << c.what << " (stream)";
    EXPECT_EQ(HXWaveMixGetLastError(), c.opens ? 0u : uint32_t(HXMixError_BadPointer)) << c.what;
    HXWaveMixFreeWave(nullptr, wave);
  }
}

// Pointers that records and names carry are checked as the arguments are.
TEST_F(ArgumentTable, PointersInsideRecordsAndNamesAreRefused) {
  const void *unreadable = reinterpret_cast<const void *>(uintptr_t(0x10));
  WaveData *wave = t.wave;
  // Turns a refusal into 0 and frees a wave that was opened against expectation, so a failing case
  // leaves nothing behind.
  auto openedNothing = [](WaveData *opened) {
    HXWaveMixFreeWave(nullptr, opened);
    return of(opened);
  };
  // Readable and long enough for the extra count, which is zero. In the samples case the format
  // pointer is therefore good, and the refusal has to come from the sample pointer.
  std::vector<uint8_t> format(18, 0);
  format[0] = 1; // PCM
  // Every callable here returns 0 when the call was refused as expected, whichever way the
  // function itself reports it, so one loop can check them all.
  const std::pair<const char *, std::function<int64_t()>> calls[] = {
      {"file name", [&] { return openedNothing(HXWaveMixOpenWave(nullptr, unreadable, nullptr, HXWaveOpen_File)); }},
      {"mapped file name",
       [&] { return openedNothing(HXWaveMixOpenWave(nullptr, unreadable, nullptr, HXWaveOpen_MappedFile)); }},
      {"memory format",
       [&] {
         WaveMemoryDesc desc{unreadable, format.data(), 4, 1};
         return openedNothing(HXWaveMixOpenWave(nullptr, &desc, nullptr, HXWaveOpen_Memory));
       }},
      {"memory samples",
       [&] {
         WaveMemoryDesc desc{format.data(), unreadable, 400, 1};
         return openedNothing(HXWaveMixOpenWave(nullptr, &desc, nullptr, HXWaveOpen_Memory));
       }},
      {"stream format",
       [&] {
         WaveStreamDesc desc{unreadable, 4096, nullptr, 0, 1};
         return openedNothing(HXWaveMixOpenWave(nullptr, &desc, nullptr, HXWaveOpen_Stream));
       }},
      {"device identifier",
       [&] {
         // A copy, so the shared configuration keeps its own device field for later use.
         MixConfig config = t.config;
         config.deviceGuid = unreadable;
         return created(HXWaveMixInitEx(&config));
       }},
      {"play record's right wave",
       [&] {
         MixPlayRecord record{HXMixPlayRecord_Size,
                              s,
                              0,
                              wave,
                              nullptr,
                              0,
                              0,
                              -1,
                              -1,
                              static_cast<WaveData *>(const_cast<void *>(unreadable)),
                              {}};
         // Play reports a refusal as 11, which is mapped to the 0 that the loop expects; a result
         // other than 11 shows up as 1.
         return int64_t(HXWaveMixPlay(&record)) == 11 ? 0 : 1;
       }},
      {"play parameters' right wave",
       [&] {
         MixPlayParams params{HXMixPlayParams_ShortSize,
                              static_cast<WaveData *>(const_cast<void *>(unreadable)),
                              nullptr,
                              nullptr,
                              0,
                              0,
                              0,
                              0,
                              0};
         return int64_t(HXWaveMixPlayEx(s, 0, 0, wave, 0, &params)) == 11 ? 0 : 1;
       }},
  };
  for (const auto &[what, call] : calls) {
    HXWaveMixGetLastError();
    // The call has to run before the last error is read, as it is what sets it.
    EXPECT_EQ(call(), 0) << what;
    EXPECT_EQ(HXWaveMixGetLastError(), uint32_t(HXMixError_BadPointer)) << what;
  }
  // The left wave of both play cases is valid, so this shows that a bad right wave stops the whole
  // call and not just its own half.
  EXPECT_EQ(HXWaveMixIsChannelDone(s, 0), 1u);
  // A resource number is no pointer: it is looked up, not probed.
  EXPECT_EQ(HXWaveMixOpenWave(nullptr, reinterpret_cast<const void *>(uintptr_t(5)), nullptr, HXWaveOpen_Resource),
            nullptr);
  // As an address 5 is as unreadable as 0x10, so probing it would have given BadPointer instead.
  EXPECT_EQ(HXWaveMixGetLastError(), uint32_t(HXMixError_ResourceNotFound));
}

TEST_F(ArgumentTable, HandlesThatAreNoSessionsAreRefused) {
  // A handle that was once valid, unlike the other four. For the CloseSession row it amounts to
  // closing a session twice.
  HXSESSION closed = open();
  ASSERT_TRUE(closed);
  this->close(closed);
  // The handles fail in different ways: no address, an address that cannot be read, readable text
  // without a session, a session that has ended, and 8192 readable bytes in which the signature
  // stands at every even offset. The last shows that a matching signature alone does not make a
  // session.
  const std::pair<const char *, HXSESSION> handles[] = {
      {"null", nullptr},
      {"forged", reinterpret_cast<HXSESSION>(forgedSession.data())},
      {"unmapped", reinterpret_cast<HXSESSION>(uintptr_t(0x10))},
      {"read-only", reinterpret_cast<HXSESSION>(const_cast<char *>("read-only text"))},
      {"closed", closed},
  };
  for (const Row &row : rows()) {
    // No handle reaches these functions, or it does not decide their answer, so there is no
    // refusal to expect.
    if (!row.takesSession)
      continue;
    for (const auto &[name, handle] : handles)
      expectOutcome(row, handle, Pointers(-1, nullptr), row.badHandle, name);
  }
}

// The wave arguments of the table's functions given a wave that was freed,
// or one the library never made: refused as bad waves, nothing read behind.
TEST_F(ArgumentTable, WaveHandlesThatAreNoWavesAreRefused) {
  WaveData *freed = rampWave(100);
  // The variable keeps the old address, which is exactly what the loop below passes in.
  freeWave(s, freed);
  WaveData forged{};
  // The record is readable and its source is not null, so neither a null test nor a probe of the
  // memory would turn it away.
  forged.source = &forged;
  for (WaveData *bad : {freed, &forged}) {
    const std::string what = bad == freed ? "freed wave" : "forged wave";
    for (const Row &row : rows())
      for (int i = 0; i < int(row.pointers.size()); ++i)
        if (row.pointers[size_t(i)].wave)
          expectOutcome(row, s, Pointers(i, bad), {11, HXMixError_BadWave}, what);
    // The FreeWave row of the table passes a null wave, so a bad one is tried here. It is refused
    // alike with a live session and with none.
    for (HXSESSION session : {s, HXSESSION(nullptr)}) {
      EXPECT_EQ(HXWaveMixFreeWave(session, bad), 11u) << what;
      EXPECT_EQ(HXWaveMixGetLastError(), uint32_t(HXMixError_BadWave)) << what;
    }
  }
  // None of the refused plays has left anything running on channel 0.
  EXPECT_EQ(HXWaveMixIsChannelDone(s, 0), 1u);
}

} // namespace
} // namespace hx::test
