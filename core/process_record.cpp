#include "core/process_record.h"

#include <algorithm>
#include <cstring>
#include <new>

int32_t processCount = 0;
ProcessRecord inputTable[MAX_PROCESSES];
ProcessRecord mlfqFinished[MAX_PROCESSES];
ProcessRecord sjfTable[MAX_PROCESSES];
ProcessRecord fcfsTable[MAX_PROCESSES];
ProcessRecord rrTable[MAX_PROCESSES];
ProcessRecord frrTable[MAX_PROCESSES];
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

namespace {

// The tables of the disciplines' own, as they name them; a plain array and
// count, ready before any initializer runs.
constexpr int32_t MOST_OWN_TABLES = 32;
ProcessRecord* ownTables[MOST_OWN_TABLES];
int32_t ownTableCount = 0;

// The named entries are a prefix of a table: a table is filled from its first
// entry, and its names let go of here each cycle.
void releaseNames(ProcessRecord* table) {
  for (int32_t i = 0; i < MAX_PROCESSES && table[i].name.storage() != nullptr;
       ++i) {
    table[i].name.clear();
  }
}

}  // namespace

bool holdsWorkingCopies(ProcessRecord* table) {
  if (ownTableCount < MOST_OWN_TABLES) ownTables[ownTableCount++] = table;
  return true;
}

void releaseWorkingNames() {
  for (ProcessRecord* table :
       {mlfqFinished, sjfTable, fcfsTable, rrTable, frrTable}) {
    releaseNames(table);
  }
  for (int32_t t = 0; t < ownTableCount; ++t) releaseNames(ownTables[t]);
}
