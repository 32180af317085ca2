#include "mixer/platform/memory_probe.h"

#include "tests/support/test_pages.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <ucontext.h>
#endif

namespace hx {
namespace {

const char readOnlyText[64] = "constant data lives in a read-only section";

TEST(MemoryProbe, TellsWritableFromOtherMemory) {
  int onStack[4] = {};
  std::vector<char> onHeap(1 << 16);
  EXPECT_TRUE(isWritableMemory(onStack, sizeof onStack));
  EXPECT_TRUE(isWritableMemory(onHeap.data(), onHeap.size()));
  EXPECT_FALSE(isWritableMemory(nullptr, 4));
  EXPECT_FALSE(isWritableMemory(readOnlyText, sizeof readOnlyText));
  EXPECT_FALSE(isWritableMemory(reinterpret_cast<const void *>(0x10), 4));
  EXPECT_FALSE(isWritableMemory(onStack, ~std::size_t(0))); // wraps around
}

TEST(MemoryProbe, TellsReadableFromUnmappedMemory) {
  int onStack[4] = {};
  std::vector<char> onHeap(1 << 16);
  EXPECT_TRUE(isReadableMemory(onStack, sizeof onStack));
  EXPECT_TRUE(isReadableMemory(onHeap.data(), onHeap.size()));
  EXPECT_TRUE(isReadableMemory(readOnlyText, sizeof readOnlyText));
  EXPECT_FALSE(isReadableMemory(nullptr, 4));
  EXPECT_FALSE(isReadableMemory(reinterpret_cast<const void *>(0x10), 4));
  EXPECT_FALSE(isReadableMemory(onStack, ~std::size_t(0)));
}

// Records on the calling thread's own stack are answered without asking the
// system; a range that starts there but runs past the stack's top is not.
TEST(MemoryProbe, AnswersForTheCallersOwnStack) {
  auto probe = [] {
    int record[4] = {};
    EXPECT_TRUE(isReadableMemory(record, sizeof record));
    EXPECT_TRUE(isWritableMemory(record, sizeof record));
    const std::size_t farPastTheTop = std::size_t(1) << (sizeof(void *) == 8 ? 40 : 30);
    EXPECT_FALSE(isReadableMemory(record, farPastTheTop));
    EXPECT_FALSE(isWritableMemory(record, farPastTheTop));
  };
  probe();
  std::thread(probe).join();
}

// The program's own data: its writable part, its constants, and the part
// the loader made read-only once relocated (a constant pointer of a
// position-independent program lives there).
char writableData[64];
const char *const relocatedConstant = readOnlyText;

TEST(MemoryProbe, TellsTheProgramsOwnDataApart) {
  EXPECT_TRUE(isWritableMemory(writableData, sizeof writableData));
  EXPECT_TRUE(isReadableMemory(writableData, sizeof writableData));
  EXPECT_FALSE(isWritableMemory(&relocatedConstant, sizeof relocatedConstant));
  EXPECT_TRUE(isReadableMemory(&relocatedConstant, sizeof relocatedConstant));
  EXPECT_FALSE(isWritableMemory(readOnlyText, sizeof readOnlyText));
  EXPECT_TRUE(isReadableMemory(readOnlyText, sizeof readOnlyText));
}

// Every page a range touches is asked about, not only its ends.
TEST(MemoryProbe, AHoleInTheMiddleOfARangeIsFound) {
  test::TestPages pages(5);
  ASSERT_TRUE(pages.bytes() && pages.protect(2, test::TestPages::NoAccess));
  EXPECT_TRUE(isReadableMemory(pages.page(0), 2 * test::TestPages::pageBytes));
  EXPECT_FALSE(isReadableMemory(pages.page(1) + 8, 2 * test::TestPages::pageBytes));
  EXPECT_FALSE(isReadableMemory(pages.page(0), pages.size()));
  EXPECT_FALSE(isWritableMemory(pages.page(0), pages.size()));
  EXPECT_TRUE(isReadableMemory(pages.page(3), 2 * test::TestPages::pageBytes));
}

#ifndef _WIN32
// On a stack of the program's own (a fiber) the probe cannot vouch for the
// memory between its frame and the thread's stack top: an inaccessible page
// there is refused as it is on the thread's stack.
struct FiberProbe {
  test::TestPages *pages = nullptr;
  bool readable = true, writable = true, ownRecordReadable = false;
};
FiberProbe fiberProbe;
ucontext_t threadContext, fiberContext;

void probeOnFiber() {
  int record[4] = {};
  fiberProbe.ownRecordReadable = isReadableMemory(record, sizeof record) && isWritableMemory(record, sizeof record);
  const uint8_t *hole = fiberProbe.pages->page(fiberProbe.pages->size() / test::TestPages::pageBytes - 1);
  fiberProbe.readable = isReadableMemory(hole, 4);
  fiberProbe.writable = isWritableMemory(hole, 4);
}

TEST(MemoryProbe, AFiberStackIsNotTakenForTheThreadsOwn) {
  constexpr std::size_t stackPages = 64;
  test::TestPages pages(stackPages + 1); // the stack, then an inaccessible page above it
  ASSERT_TRUE(pages.bytes() && pages.protect(stackPages, test::TestPages::NoAccess));
  int here = 0;
  ASSERT_LT(reinterpret_cast<uintptr_t>(pages.bytes()), reinterpret_cast<uintptr_t>(&here))
      << "the fiber's stack must lie below the thread's for the hole to lie between";
  fiberProbe = FiberProbe{&pages};
  ASSERT_EQ(getcontext(&fiberContext), 0);
  fiberContext.uc_stack.ss_sp = pages.bytes();
  fiberContext.uc_stack.ss_size = stackPages * test::TestPages::pageBytes;
  fiberContext.uc_link = &threadContext;
  makecontext(&fiberContext, probeOnFiber, 0);
  ASSERT_EQ(swapcontext(&threadContext, &fiberContext), 0);
  EXPECT_TRUE(fiberProbe.ownRecordReadable);
  EXPECT_FALSE(fiberProbe.readable);
  EXPECT_FALSE(fiberProbe.writable);
}
#endif

} // namespace
} // namespace hx
