// The process record, and the input table of the current cycle with its
// count, which each discipline copies into a table of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

constexpr int32_t MAX_PROCESSES = 100;

// The longest name taken, in bytes; a longer one is refused, so that memory
// stays bounded whatever the input.
constexpr size_t MAX_NAME_BYTES = 65536;

// The first and the last W bytes of n, W <= n <= 2 W, which between them
// cover all n: both read before either is written, so the two ranges may
// overlap.
template <size_t W>
inline void moveEnds(char* to, const char* from, size_t n) {
  char head[W];
  char tail[W];
  std::memcpy(head, from, W);
  std::memcpy(tail, from + n - W, W);
  std::memcpy(to, head, W);
  std::memcpy(to + n - W, tail, W);
}

// `n` bytes from `from` to `to`, which may overlap. Most names are short: up
// to 16 bytes they are loaded whole before any is stored, in moves of a fixed
// size, without a call.
inline void moveNameBytes(char* to, const char* from, size_t n) {
  if (n < 4) {
    if (n == 0) return;
    const char first = from[0];
    const char middle = from[n / 2];
    const char last = from[n - 1];
    to[0] = first;
    to[n / 2] = middle;
    to[n - 1] = last;
  } else if (n < 8) {
    moveEnds<4>(to, from, n);
  } else if (n <= 16) {
    moveEnds<8>(to, from, n);
  } else {
    std::memmove(to, from, n);
  }
}

// A process name: any bytes, of any length up to the limit, held once
// however many records carry the name. Copying a name shares its bytes (a
// cycle's records are copied into every working table and queue, and its
// names would otherwise be held seven times over); giving a name new bytes
// reuses its storage when no other name shares it and the bytes fit, so that
// reading a cycle allocates nothing once a cycle of names as long has been
// read. One thread only: the count of sharers is a plain integer.
class ProcessName {
 public:
  ProcessName() = default;
  explicit ProcessName(std::string_view bytes) { assign(bytes); }
  ProcessName(const ProcessName& other) noexcept : held_(other.held_) {
    if (held_ != nullptr) ++held_->sharers;
  }
  ProcessName(ProcessName&& other) noexcept : held_(other.held_) {
    other.held_ = nullptr;
  }
  ProcessName& operator=(const ProcessName& other) noexcept {
    if (other.held_ != nullptr) ++other.held_->sharers;
    release();
    held_ = other.held_;
    return *this;
  }
  ProcessName& operator=(ProcessName&& other) noexcept {
    if (this != &other) {
      release();
      held_ = other.held_;
      other.held_ = nullptr;
    }
    return *this;
  }
  ProcessName& operator=(std::string_view bytes) {
    assign(bytes);
    return *this;
  }
  ~ProcessName() { release(); }

  std::string_view view() const {
    return held_ == nullptr ? std::string_view()
                            : std::string_view(bytesOf(held_), held_->size);
  }
  operator std::string_view() const { return view(); }
  size_t size() const { return held_ == nullptr ? 0 : held_->size; }
  bool empty() const { return size() == 0; }

  // Lets go of the bytes: the name is empty and shares nothing.
  void clear() noexcept { release(); }

  // A name of at most this many bytes can be copied in one move of this
  // many from its storage, which always holds at least as many, those past
  // the name's end being zero or left from a longer name.
  static constexpr size_t MOVE_BYTES = 16;
  // That storage, the name's bytes first; null when the name holds none.
  const char* storage() const {
    return held_ == nullptr ? nullptr : bytesOf(held_);
  }

 private:
  // The bytes follow the header in the same block.
  struct Held {
    uint32_t sharers;
    uint32_t size;
    size_t capacity;
  };
  static char* bytesOf(Held* held) { return reinterpret_cast<char*>(held + 1); }
  // Inline where the bytes fit in storage of its own, as a cycle's names do
  // once a cycle of names as long has been read.
  void assign(std::string_view bytes) {
    if (held_ != nullptr && held_->sharers == 1 &&
        held_->capacity >= bytes.size()) {
      // Moved: the bytes may be this name's own.
      moveNameBytes(bytesOf(held_), bytes.data(), bytes.size());
      held_->size = static_cast<uint32_t>(bytes.size());
      return;
    }
    assignElsewhere(bytes);
  }
  // Where they do not: other storage, or none for no bytes.
  void assignElsewhere(std::string_view bytes);
  void release() noexcept {
    if (held_ != nullptr && --held_->sharers == 0) freeHeld(held_);
    held_ = nullptr;
  }
  static void freeHeld(Held* held) noexcept;

  Held* held_ = nullptr;
};

inline std::string operator+(const ProcessName& name, std::string_view more) {
  std::string text(name.view());
  text.append(more);
  return text;
}

inline std::string operator+(std::string_view before, const ProcessName& name) {
  std::string text(before);
  text.append(name.view());
  return text;
}

// One simulated process.
struct ProcessRecord {
  ProcessName name;
  int32_t remaining = 0;  // service time still to run
  int32_t arrival = 0;
  int32_t finish = 0;
  int32_t priority = 0;  // smaller is more urgent; read when asked for
  bool taken = false;    // meaning owned by the simulation that owns the table
  // The record's place in the sorted tables, set when a cycle is prepared;
  // what the run log knows a record by, whichever copy runs.
  int32_t slot = 0;
};

// The cycle as typed, then sorted by arrival; only entries 0 .. processCount
// - 1 are meaningful. Each discipline copies it into a table of its own.
extern int32_t processCount;
extern ProcessRecord inputTable[MAX_PROCESSES];
// The slots in the order the processes were typed, set with the slots: the
// k-th process typed (from 0) sits at typedSlots[k].
extern int32_t typedSlots[MAX_PROCESSES];

// Copies what a working table takes from the input: everything but `finish`,
// which every simulation writes before it prints a record. Inline: every
// working table of a cycle is filled with it.
inline void copyForWork(const ProcessRecord& from, ProcessRecord& to) {
  to.name = from.name;
  to.arrival = from.arrival;
  to.remaining = from.remaining;
  to.priority = from.priority;
  to.taken = from.taken;
  to.slot = from.slot;
}

// Fills a discipline's own table from the cycle's input, none of its records
// taken yet (the multilevel feedback queue, which may already have run, marks
// the input's own).
inline void copyInputFor(ProcessRecord* table) {
  for (int32_t i = 0; i < processCount; ++i) {
    copyForWork(inputTable[i], table[i]);
    table[i].taken = false;
  }
}

// Lets go of the names a table still shares with the input, so that the
// names of the cycle to be read can take their storage: a cycle's names are
// then held once, not once for that cycle and once for the last. The named
// entries are a prefix of the table, which is filled from its first entry.
// Inline: every table of every unit is let go of before each cycle is read.
inline void releaseNames(ProcessRecord* table) {
  for (int32_t i = 0; i < MAX_PROCESSES && table[i].name.storage() != nullptr;
       ++i) {
    table[i].name.clear();
  }
}
