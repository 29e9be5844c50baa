// Which encoding the console behind standard output or standard error wants
// for the fixed texts. The program's one platform-specific unit.
#pragma once

enum class ConsoleStream { output, error };

// True only for a terminal (a console window on Windows) that is known to use
// UTF-8; a pipe, a file or an encoding it cannot tell all give false (GBK).
bool consoleWantsUtf8(ConsoleStream stream);
