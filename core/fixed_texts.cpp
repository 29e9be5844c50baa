#include "core/fixed_texts.h"

#include <cstddef>

namespace {

// A text's GBK bytes as core/texts.py generates them, and for a text kept in
// a file of its own its UTF-8 bytes too (null for any other).
struct GeneratedForms {
  TextId id;
  const char* gbk;
  const char* utf8;
};

constexpr GeneratedForms GENERATED[] = {
#define GBK_TEXT(id, gbk) {id, gbk, nullptr},
#define FILE_TEXT_FORMS(id, gbk, utf8) {id, gbk, utf8},
#include "core/texts_gbk.inc"
#undef GBK_TEXT
#undef FILE_TEXT_FORMS
};

// The generated list follows the catalog entry by entry, or the build stops.
constexpr bool inCatalogOrder() {
  if (sizeof GENERATED / sizeof GENERATED[0] != FIXED_TEXT_COUNT) return false;
  for (size_t i = 0; i < FIXED_TEXT_COUNT; ++i) {
    if (GENERATED[i].id != static_cast<TextId>(i)) return false;
  }
  return true;
}
static_assert(inCatalogOrder(),
              "core/texts_gbk.inc is stale: run python3 core/texts.py");

}  // namespace

const FixedText FIXED_TEXTS[FIXED_TEXT_COUNT] = {
#define TEXT(id, utf8) {GENERATED[id].gbk, utf8},
#define FILE_TEXT(id, path) {GENERATED[id].gbk, GENERATED[id].utf8},
#include "core/texts.def"
#undef TEXT
#undef FILE_TEXT
};
