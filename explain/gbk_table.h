// The GBK double-byte code as a table: what each pair of a lead byte and a
// trail byte means in Unicode. Generated (see explain/gbk_table.py).
#pragma once

constexpr int GBK_LEADS = 126;   // 0x81 to 0xFE
constexpr int GBK_TRAILS = 190;  // 0x40 to 0x7E, then 0x80 to 0xFE

// GBK_TO_UNICODE[lead - 0x81][index of trail] is the character of the pair,
// U+FFFD where the pair means none. Each row ends with the literal's 0.
extern const char16_t GBK_TO_UNICODE[GBK_LEADS][GBK_TRAILS + 1];
