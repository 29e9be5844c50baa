#include "app/line_editor.h"

#ifdef SCHED_HAVE_LIBEDIT

#include <dlfcn.h>
#include <histedit.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <type_traits>

namespace {

// libedit is loaded only once a terminal is to be edited: linked in, its
// libraries would be loaded by every run, doubling what a short run from a
// pipe costs. The functions of histedit.h the editor uses, from it.
struct Libedit {
  decltype(&el_init) init;
  decltype(&el_set) set;
  decltype(&el_gets) gets;
  decltype(&history_init) historyInit;
  decltype(&::history) record;
};
Libedit lib{};

template <typename Function>
bool found(void* library, const char* name, Function& function) {
  void* const address = dlsym(library, name);
  static_assert(sizeof address == sizeof function, "a function's address");
  std::memcpy(&function, &address, sizeof function);
  return address != nullptr;
}

// The library the build found, then the names it has where it is part of
// the system (Debian, macOS).
bool loadLibedit() {
  void* library = nullptr;
  for (const char* name : {SCHED_LIBEDIT_FILE, "libedit.so.2", "libedit.so",
                           "libedit.3.dylib", "libedit.dylib"}) {
    library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (library != nullptr) break;
  }
  return library != nullptr && found(library, "el_init", lib.init) &&
         found(library, "el_set", lib.set) &&
         found(library, "el_gets", lib.gets) &&
         found(library, "history_init", lib.historyInit) &&
         found(library, "history", lib.record);
}

EditLine* editor = nullptr;
History* typed = nullptr;
// The rest of a line longer than the reader asked for.
std::string pending;
// The last line read, which joins the lines to recall as the next is read,
// so that until then it can be changed.
std::string lastLine;
// The locale whose character type libedit works in while a line is edited.
std::string editingLocale;

// While one lives, LC_CTYPE is the editing locale; then as it was, so that
// nothing else the program reads or writes depends on the locale.
class EditingCharacters {
 public:
  EditingCharacters() {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    saved_ = current != nullptr ? current : "C";
    std::setlocale(LC_CTYPE, editingLocale.c_str());
  }
  ~EditingCharacters() { std::setlocale(LC_CTYPE, saved_.c_str()); }
  EditingCharacters(const EditingCharacters&) = delete;
  EditingCharacters& operator=(const EditingCharacters&) = delete;

 private:
  std::string saved_;
};

bool sameTerminal() {
  struct stat in {};
  struct stat out {};
  return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1 &&
         fstat(STDIN_FILENO, &in) == 0 && fstat(STDOUT_FILENO, &out) == 0 &&
         in.st_rdev == out.st_rdev;
}

bool plainAscii(const char* codeset) {
  for (const char* name : {"ANSI_X3.4-1968", "ASCII", "US-ASCII"}) {
    if (std::strcmp(codeset, name) == 0) return true;
  }
  return false;
}

// The user's locale when this machine has it. Where none is chosen (the C
// locale, plain ASCII) the program takes the terminal to be UTF-8, and so
// does the editor, through C.UTF-8. Empty when there is none to use: a
// locale this machine lacks would have the editor split its characters.
std::string localeForEditing() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current != nullptr ? current : "C";
  std::string chosen;
  if (const char* user = std::setlocale(LC_CTYPE, "")) {
    chosen = user;
    if (plainAscii(nl_langinfo(CODESET))) {
      chosen.clear();
      for (const char* utf8 : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
        if (std::setlocale(LC_CTYPE, utf8) != nullptr) {
          chosen = utf8;
          break;
        }
      }
    }
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  return chosen;
}

// The keys of the line being edited, counted as the editor takes them: past
// the bound, a key goes into no line (only Enter still does), so that a
// paste of any length costs the editor no more than a line at the bound;
// such a line is then refused whole.
struct LineKeys {
  size_t taken = 0;
  bool overrun = false;
};
LineKeys lineKeys;

// One byte of the terminal, waiting when its descriptor was left
// non-blocking and again after a signal (the editor's own handlers have
// done what a signal asks, a new size of the window say); 0 at the end, -1
// when reading failed.
int readByte(char& byte) {
  for (;;) {
    const ssize_t n = read(STDIN_FILENO, &byte, 1);
    if (n >= 0) return static_cast<int>(n);
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      pollfd p{STDIN_FILENO, POLLIN, 0};
      poll(&p, 1, -1);
    } else if (errno != EINTR) {
      return -1;
    }
  }
}

// The next key, as libedit's own reader gives it: a character of the
// editing locale (a byte that starts none is dropped, and one that cannot
// end a character begins the next), or a byte where libedit reads bytes.
template <typename Char>
int readKey(Char& key) {
  if constexpr (std::is_same_v<Char, char>) {
    return readByte(key);
  } else {
    char bytes[MB_LEN_MAX];
    size_t size = 0;
    for (;;) {
      const int n = readByte(bytes[size]);
      if (n <= 0) return n;
      ++size;
      std::mbstate_t state{};
      wchar_t wide = 0;
      const size_t length = std::mbrtowc(&wide, bytes, size, &state);
      if (length == static_cast<size_t>(-2)) {
        if (size < sizeof bytes) continue;
        size = 0;  // too long for any character: dropped
      } else if (length == static_cast<size_t>(-1)) {
        // The last byte may start a character of its own.
        if (size > 1) {
          bytes[0] = bytes[size - 1];
          size = 1;
          state = std::mbstate_t{};
          if (std::mbrtowc(&wide, bytes, 1, &state) <= 1) {
            key = static_cast<Char>(wide);
            return 1;
          }
        } else {
          size = 0;
        }
      } else {
        key = static_cast<Char>(wide);
        return 1;
      }
    }
  }
}

template <typename Function>
struct KeyReader;

// libedit's reader of keys is of its header's character type.
template <typename Char>
struct KeyReader<int (*)(EditLine*, Char*)> {
  static int read(EditLine*, Char* key) {
    for (;;) {
      const int n = readKey(*key);
      if (n <= 0) return n;
      if (*key == '\n' || *key == '\r') return n;
      if (lineKeys.taken < MOST_EDITED_LINE_BYTES) {
        ++lineKeys.taken;
        return n;
      }
      lineKeys.overrun = true;
    }
  }
};

// The program's prompts are lines of their own, written before a line is
// read: the editor adds none.
const char* noPrompt(EditLine*) { return ""; }

bool startEditor() {
  if (!sameTerminal()) return false;
  editingLocale = localeForEditing();
  if (editingLocale.empty() || !loadLibedit()) return false;
  const EditingCharacters characters;
  editor = lib.init("sched-compare", stdin, stdout, stderr);
  if (editor == nullptr) return false;
  typed = lib.historyInit();
  if (typed == nullptr) return false;
  HistEvent event;
  lib.record(typed, &event, H_SETSIZE, MOST_RECALLED_LINES);
  lib.record(typed, &event, H_SETUNIQUE, 1);
  lib.set(editor, EL_EDITOR, "emacs");
  lib.set(editor, EL_PROMPT, noPrompt);
  lib.set(editor, EL_GETCFN, KeyReader<el_rfunc_t>::read);
  lib.set(editor, EL_HIST, lib.record, typed);
  // A signal that stops or ends the program puts the terminal back first.
  lib.set(editor, EL_SIGNAL, 1);
  // The keys as a shell has them: Ctrl-U kills back to the start of the
  // line, Ctrl-W the word before the cursor. Ctrl-D, libedit's own way,
  // ends the input on an empty line and deletes under the cursor elsewhere.
  lib.set(editor, EL_BIND, "^U", "vi-kill-line-prev", nullptr);
  lib.set(editor, EL_BIND, "^W", "ed-delete-prev-word", nullptr);
  // Ctrl-V makes the next key a byte of the line, as the terminal's own
  // line editing does.
  lib.set(editor, EL_BIND, "^V", "ed-quoted-insert", nullptr);
  // Home, End and Delete as terminals send them, whatever the terminal
  // description says.
  struct Key {
    const char* sequence;
    const char* command;
  };
  constexpr Key KEYS[] = {
      {"\033[H", "ed-move-to-beg"},      {"\033OH", "ed-move-to-beg"},
      {"\033[1~", "ed-move-to-beg"},     {"\033[7~", "ed-move-to-beg"},
      {"\033[F", "ed-move-to-end"},      {"\033OF", "ed-move-to-end"},
      {"\033[4~", "ed-move-to-end"},     {"\033[8~", "ed-move-to-end"},
      {"\033[3~", "ed-delete-next-char"}};
  for (const Key& key : KEYS) {
    lib.set(editor, EL_BIND, key.sequence, key.command, nullptr);
  }
  return true;
}

// A line to recall with the up arrow, without its line feed; blank ones are
// not worth it, nor are very long ones worth their memory.
void remember(const std::string& line) {
  std::string entry = line;
  while (!entry.empty() && (entry.back() == '\n' || entry.back() == '\r')) {
    entry.pop_back();
  }
  if (entry.find_first_not_of(" \t") == std::string::npos) return;
  if (entry.size() > MOST_RECALLED_LINE_BYTES) return;
  HistEvent event;
  lib.record(typed, &event, H_ENTER, entry.c_str());
}

}  // namespace

bool lineEditorReady() {
  static const bool ready = startEditor();
  return ready;
}

long readEditedLine(char* data, size_t size) {
  while (pending.empty()) {
    remember(lastLine);
    lastLine.clear();
    int count = 0;
    const char* line = nullptr;
    lineKeys = LineKeys{};
    {
      const EditingCharacters characters;
      line = lib.gets(editor, &count);
    }
    if (line == nullptr || count <= 0) {
      if (count < 0 && errno == EINTR) continue;
      return count < 0 ? -1 : 0;
    }
    const auto size = static_cast<size_t>(count);
    const bool ended = line[size - 1] == '\n';
    if (lineKeys.overrun || size - (ended ? 1 : 0) > MOST_EDITED_LINE_BYTES) {
      return EDITED_LINE_REFUSED;
    }
    pending.assign(line, size);
    lastLine = pending;
  }
  const size_t n = std::min(size, pending.size());
  std::memcpy(data, pending.data(), n);
  pending.erase(0, n);
  return static_cast<long>(n);
}

void dropEditedLine() { pending.clear(); }

void recallInstead(const char* text, size_t size) {
  lastLine.assign(text, size);
}

#else

bool lineEditorReady() { return false; }

long readEditedLine(char*, size_t) { return -1; }

void dropEditedLine() {}

void recallInstead(const char*, size_t) {}

#endif
