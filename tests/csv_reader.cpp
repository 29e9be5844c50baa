/*
 * Parses the text in one pass with a single byte index, one field per turn of the inner loop and
 * one record per turn of the outer. The first breach of the rules stops it with a reason and the
 * byte reached; records read before it stay in the output.
 */
#include "tests/csv_reader.h"

bool readCsv(const std::string& text, std::vector<CsvRecord>& records,
             std::string& error) {
  records.clear();
  size_t at = 0;
  const auto fail = [&](const char* why) {
    error = std::string(why) + " at byte " + std::to_string(at);
    return false;
  };
  while (at < text.size()) {
    CsvRecord record;
    for (;;) {
      std::string field;
      if (at < text.size() && text[at] == '"') {
        ++at;
        for (;;) {
          if (at >= text.size()) return fail("an open quote");
          if (text[at] == '"') {
            if (at + 1 < text.size() && text[at + 1] == '"') {
              field += '"';
              at += 2;
              continue;
            }
            ++at;
            break;
          }
          field += text[at++];
        }
      } else {
        while (at < text.size() && text[at] != ',' && text[at] != '\r' &&
               text[at] != '\n') {
          if (text[at] == '"') return fail("a quote inside a field");
          field += text[at++];
        }
      }
      record.push_back(field);
      // A comma promises another field, so a comma right before CRLF yields an empty last field.
      if (at < text.size() && text[at] == ',') {
        ++at;
        continue;
      }
      if (text.compare(at, 2, "\r\n") == 0) {
        at += 2;
        break;
      }
      // Text after a closing quote, a bare CR or LF and a missing final CRLF all end here.
      return fail("a record not ended by CRLF");
    }
    records.push_back(record);
  }
  return true;
}
