// The console as the platform has it: standard input, output and error as
// byte streams that wait rather than fail when a descriptor is not ready, and
// which encoding the terminal behind standard output or standard error wants
// for the fixed texts. The program's one platform-specific unit.
#pragma once

#include <streambuf>

enum class ConsoleStream { output, error };

// True only for a terminal (a console window on Windows) that is known to use
// UTF-8; a pipe, a file or an encoding it cannot tell all give false (GBK).
bool consoleWantsUtf8(ConsoleStream stream);

// Puts standard input, output and error into byte mode where the platform has
// another (Windows: output always, input unless it is a console, where Ctrl-Z
// must still end it), so every byte goes through as it is. Call before
// anything is read or written.
void useByteExactStreams();

// Standard input, read as it arrives; a non-blocking descriptor with nothing
// yet is waited on. A failed read throws StreamFailure{READ_FAILED}.
std::streambuf& standardInput();

// When `in` is standard input and that is a terminal, drops whatever was
// typed or pasted there and not yet read, so that a mistake gives one error
// line and a clean prompt. Pipes and files are left alone.
void discardUnreadInput(std::streambuf& in);

// Standard output and standard error. Everything given is written, waiting
// on a full non-blocking descriptor; a failed write makes the flush fail.
std::streambuf& standardOutput();
std::streambuf& standardError();
