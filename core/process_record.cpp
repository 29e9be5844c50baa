#include "core/process_record.h"

#include <algorithm>
#include <cstring>
#include <new>

int32_t processCount = 0;
ProcessRecord inputTable[MAX_PROCESSES];
int32_t typedSlots[MAX_PROCESSES];

void ProcessName::assignElsewhere(std::string_view bytes) {
  if (bytes.empty()) {
    release();
    return;
  }
  // Long names are given whole pages, so that a name a little longer than
  // the one before it still fits: one of 65,536 bytes where one of 65,535
  // was. Every name is given room for MOVE_BYTES at least.
  const size_t granule = bytes.size() >= 2048 ? 4096 : 16;
  const size_t room = std::max(bytes.size(), MOVE_BYTES);
  const size_t block = (sizeof(Held) + room + granule - 1) / granule * granule;
  Held* fresh = static_cast<Held*>(::operator new(block));
  fresh->sharers = 1;
  fresh->size = static_cast<uint32_t>(bytes.size());
  fresh->capacity = block - sizeof(Held);
  std::memcpy(bytesOf(fresh), bytes.data(), bytes.size());
  std::memset(bytesOf(fresh) + bytes.size(), 0, fresh->capacity - bytes.size());
  release();
  held_ = fresh;
}

void ProcessName::freeHeld(Held* held) noexcept { ::operator delete(held); }
