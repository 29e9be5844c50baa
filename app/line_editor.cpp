#include "app/line_editor.h"

#ifdef SCHED_HAVE_LIBEDIT

#include <dlfcn.h>
#include <histedit.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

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
  lib.record(typed, &event, H_SETSIZE, 1000);
  lib.record(typed, &event, H_SETUNIQUE, 1);
  lib.set(editor, EL_EDITOR, "emacs");
  lib.set(editor, EL_PROMPT, noPrompt);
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
// not worth it.
void remember(const std::string& line) {
  std::string entry = line;
  while (!entry.empty() && (entry.back() == '\n' || entry.back() == '\r')) {
    entry.pop_back();
  }
  if (entry.find_first_not_of(" \t") == std::string::npos) return;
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
    {
      const EditingCharacters characters;
      line = lib.gets(editor, &count);
    }
    if (line == nullptr || count <= 0) {
      if (count < 0 && errno == EINTR) continue;
      return count < 0 ? -1 : 0;
    }
    pending.assign(line, static_cast<size_t>(count));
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
