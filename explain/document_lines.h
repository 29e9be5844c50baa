// The lines of a document for another program (CSV, Markdown): put out one
// at a time as each is completed, in UTF-8 or converted to GBK line by line,
// each line in a write of its own, so that no more than a line is ever held.
#pragma once

#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

struct DocumentLines {
  std::ostream* out = nullptr;
  bool utf8 = true;
  std::string line;       // UTF-8, up to its line feed
  std::string converted;  // the line in GBK, reused from line to line
  std::string row;        // where a writer puts a whole line together
};

DocumentLines documentLines(std::ostream& out, bool utf8);

// Appends UTF-8 text; each line it completes (its line feed included) goes
// out at once. Throws StreamFailure{WRITE_FAILED} when the stream fails.
void putText(DocumentLines& doc, std::string_view utf8);
void putText(DocumentLines& doc, char c);

// Puts out `line`, a whole line (its line feed included), which must come
// where a line begins; throws as above.
void putLine(DocumentLines& doc, std::string_view line);

// Puts out what is left of a last line without its line feed; throws as
// above.
void endDocument(DocumentLines& doc);

// A stream buffer whose every byte, as a report writer puts it, goes into
// `doc`: so that a block the report writes (the timeline) reaches the
// document a line at a time, not as a copy of the block.
class DocumentLineBuffer : public std::streambuf {
 public:
  explicit DocumentLineBuffer(DocumentLines& doc) : doc_(doc) {}

 protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int_type overflow(int_type c) override;

 private:
  DocumentLines& doc_;
};
