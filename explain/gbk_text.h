// Text written as GBK through the GBK table: a UTF-8 document, such as a
// spreadsheet's or a lab report's, for a reader that asked for GBK.
#pragma once

#include <string>
#include <string_view>

// `utf8` in GBK: ASCII as it is, each other character as its GBK pair, and
// "?" for one that GBK does not have or a byte that is no UTF-8.
std::string utf8AsGbk(std::string_view utf8);
