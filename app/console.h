// The console as the platform has it: standard input, output and error as
// byte streams that wait rather than fail when a descriptor is not ready, and
// which encoding the terminal behind standard output or standard error wants
// for the fixed texts. The buffers are portable (app/console.cpp); what they
// ask of the platform is app/console_posix.cpp or app/console_win32.cpp.
#pragma once

#include <cstdint>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "core/line_writers.h"

enum class ConsoleStream { output, error };

// True only for a terminal that wants UTF-8: on POSIX one whose locale names
// UTF-8 or none at all (the C locale), not a GBK one nor another named
// codeset; on Windows a console on code page 65001, for the bytes written
// there as they are (the fixed texts go through consoleTextWriter). A pipe or
// a file gives false (GBK).
bool consoleWantsUtf8(ConsoleStream stream);

// Whether the stream is a terminal (on Windows a console).
bool consoleIsTerminal(ConsoleStream stream);

// The writer that gives a Windows console the fixed texts in UTF-16, so that
// they read as Chinese whatever its code page; null elsewhere.
ConsoleTextWriter consoleTextWriter(ConsoleStream stream);

// Puts standard input, output and error into byte mode where the platform has
// another (Windows: output always, input unless it is a console, where Ctrl-Z
// must still end it), so every byte goes through as it is. Call before
// anything is read or written.
void useByteExactStreams();

// Standard input, read as it arrives; a non-blocking descriptor with nothing
// yet is waited on. A failed read throws StreamFailure{READ_FAILED}.
std::streambuf& standardInput();

// A file operand that could not be opened or read, and the system's text for
// why.
struct InputFileFailure {
  std::string file;
  std::string reason;
};

// The same input, reading instead these files one after the other as one
// stream of bytes, as cat joins them, "-" being standard input. Each file is
// opened once the one before has ended; one that cannot be opened or read
// throws InputFileFailure. The names are viewed, not copied: they must last
// until the input has ended.
std::streambuf& readInputFiles(const std::vector<std::string_view>& files);

// True when `in` is that input and the source being read is a terminal.
bool readingTerminal(std::streambuf& in);

// When `in` is that input and the first source is a terminal whose lines
// are edited, sets the line editor up; before the first prompt, so that what
// is typed there is edited too.
void prepareLineEditor(std::streambuf& in);

// When `in` is that input and its lines are edited at a terminal, the line
// being read is recalled (the up arrow) from `from`, a byte of it read ahead
// in `in`, on: after a refusal, from the refused process's name.
void recallFrom(std::streambuf& in, const char* from);

// When `in` is that input and the source being read is a terminal, drops
// whatever was typed or pasted there and not yet read, so that a mistake
// gives one error line and a clean prompt. Pipes and files are left alone.
void discardUnreadInput(std::streambuf& in);

// When `in` is that input, the prompt that the next line is typed at: the
// text, with `number` in its one slot where it has one (0: none). Shown
// again after a line that the line editor refused at Enter, once the
// refusal is said.
void promptIs(std::streambuf& in, TextId prompt, int32_t number = 0);

// True when `in` is that input and the line editor refused a line in it, a
// refusal of the input as any other.
bool refusedTypedLine(std::streambuf& in);

// True when `in` is that input, the last text typed at a terminal was sent
// without ending its line (Ctrl-D in mid-line), and standard error is a
// terminal: an error line written now would be glued to that text. Says so
// once; the caller ends the line.
bool errorLineWouldBeGlued(std::streambuf& in);

// Standard output and standard error. Everything given is written, waiting
// on a full non-blocking descriptor; a failed write makes the flush fail.
std::streambuf& standardOutput();
std::streambuf& standardError();
