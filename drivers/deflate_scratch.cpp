#include "drivers/deflate_scratch.h"

#include "kernel/context.h"

#include <zlib.h>

#include <cstdlib>
#include <new>

namespace veltra {

namespace {

// What deflateInit at the default level and window asks for, with room
// for alignment; other demands simply go to the heap.
constexpr size_t kScratchSize = 288 * 1024;
constexpr size_t kAlignment = 16;

bool in_block(const DeflateScratch& s, const void* p) {
  const auto* byte = static_cast<const unsigned char*>(p);
  return s.block && byte >= s.block.get() && byte < s.block.get() + s.size;
}

voidpf scratch_alloc(voidpf opaque, uInt items, uInt size) {
  auto& s = *static_cast<DeflateScratch*>(opaque);
  const size_t bytes = (size_t(items) * size + kAlignment - 1) / kAlignment * kAlignment;
  if (s.block && s.used + bytes <= s.size) {
    void* p = s.block.get() + s.used;
    s.used += bytes;
    return p;
  }
  return std::malloc(size_t(items) * size);
}

void scratch_free(voidpf opaque, voidpf address) {
  auto& s = *static_cast<DeflateScratch*>(opaque);
  if (!in_block(s, address)) std::free(address);  // the block is reset as a whole
}

}  // namespace

void use_scratch(z_stream& z, DeflateScratch& scratch) {
  if (scratch.busy) return;  // zlib's own allocator
  if (!scratch.block) {
    scratch.block.reset(new (std::nothrow) unsigned char[kScratchSize]);
    scratch.size = scratch.block ? kScratchSize : 0;
  }
  scratch.used = 0;
  scratch.busy = true;
  z.zalloc = scratch_alloc;
  z.zfree = scratch_free;
  z.opaque = &scratch;
}

void release_scratch(z_stream& z) {
  if (z.zalloc != scratch_alloc) return;
  auto& s = *static_cast<DeflateScratch*>(z.opaque);
  s.used = 0;
  s.busy = false;
}

namespace {
const ContextSlot<DeflateScratch> deflate_scratch_slot;
}  // namespace

DeflateScratch& shared_deflate_scratch() { return deflate_scratch_slot.get(); }

}  // namespace veltra
