// The program's fixed texts (prompts, section headers and titles, table
// headings, messages and the help), each held once in GBK and once in UTF-8,
// as the catalog core/texts.def lists them.
#pragma once

struct FixedText {
  const char* gbk;
  const char* utf8;
};

// The catalog's TEXT is also a macro of <windows.h>: it is put back as it
// was, whichever of the two headers comes first.
#pragma push_macro("TEXT")
#undef TEXT
enum TextId {
#define TEXT(id, utf8) id,
#define FILE_TEXT(id, path) id,
#include "core/texts.def"
#undef TEXT
#undef FILE_TEXT
  FIXED_TEXT_COUNT
};
#pragma pop_macro("TEXT")

extern const FixedText FIXED_TEXTS[FIXED_TEXT_COUNT];
