// The console as the platform has it: which encoding the terminal behind
// standard output or standard error wants for the fixed texts, and streams
// that write the same bytes everywhere. The program's one platform-specific
// unit.
#pragma once

enum class ConsoleStream { output, error };

// True only for a terminal (a console window on Windows) that is known to use
// UTF-8; a pipe, a file or an encoding it cannot tell all give false (GBK).
bool consoleWantsUtf8(ConsoleStream stream);

// Makes standard output and standard error write every byte as it is, a line
// feed as a line feed, as on POSIX; Windows would otherwise write CR LF.
// Call before anything is written.
void useByteExactOutput();
