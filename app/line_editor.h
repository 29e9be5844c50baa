// The line editor at a terminal: when standard input and standard output are
// the same terminal, its lines are read through libedit, in the terminal's
// encoding, with the cursor keys, the shell's control keys and the lines
// typed in this run to recall. Built only where libedit was found at build
// time; elsewhere, and for pipes and files, lines are read as they come.
#pragma once

#include <cstddef>
#include <cstdint>

// The editor's bounds, so that no paste can make it grow without end: the
// longest line it takes, in bytes without its line feed (keys past it are
// not taken into the line), and the lines it keeps to recall, each at most
// so long (a longer one is read but not kept).
constexpr size_t MOST_EDITED_LINE_BYTES = size_t{1} << 20;
constexpr int32_t MOST_RECALLED_LINES = 100;
constexpr size_t MOST_RECALLED_LINE_BYTES = size_t{1} << 16;

// What readEditedLine gives for a line past MOST_EDITED_LINE_BYTES, refused
// at Enter: none of it is read.
constexpr long EDITED_LINE_REFUSED = -2;

// True when lines are to be read through the editor from now on: standard
// input and standard output are one terminal, the editor is built in, and a
// locale with the terminal's encoding can be set while a line is edited (the
// user's own, or C.UTF-8 where none is chosen). Checked once.
bool lineEditorReady();

// The next bytes of the lines typed, at most `size`: a line, its line feed
// included, once Enter is pressed (in pieces when it is longer than `size`);
// 0 at the end of the input (Ctrl-D on an empty line); -1 when reading
// failed; EDITED_LINE_REFUSED for a line too long. Only once
// lineEditorReady has said true.
long readEditedLine(char* data, size_t size);

// Forgets the rest of a line that readEditedLine has not yet given.
void dropEditedLine();

// The last line read is recalled (the up arrow) as `text` instead: the part
// of it that is still to be typed again after a refusal.
void recallInstead(const char* text, size_t size);
