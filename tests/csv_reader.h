// A reader of CSV for the tests of the spreadsheet face, written from RFC 4180
// alone: records end in CRLF, fields are split at commas, and a field that
// starts with a quote runs to the quote that ends it, doubled quotes
// standing for one. Strict: a bare CR or LF, text after a closing quote or a
// quote inside an unquoted field makes the whole text refused.
#pragma once

#include <string>
#include <vector>

using CsvRecord = std::vector<std::string>;

// The records of `text`, which must end with CRLF (or be empty); false with
// a reason when it is not CSV by the rules above.
bool readCsv(const std::string& text, std::vector<CsvRecord>& records,
             std::string& error);
