/*
 * Sends UTF-8 text to a stream a line at a time, converted to GBK unless the document is UTF-8.
 * putText() gathers an unfinished line in doc.line until its feed arrives, and the stream buffer's
 * writes take the same path. endDocument() has to come last, or a final line without a feed stays
 * unsent.
 */
#include "explain/document_lines.h"

#include <ostream>

#include "core/line_writers.h"
#include "explain/gbk_text.h"

namespace {

void emit(DocumentLines& doc, std::string_view bytes) {
  std::ostream& out = *doc.out;
  if (doc.utf8) {
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  } else {
    // Converting a line at a time gives the bytes of converting the whole:
    // a line ends at a line feed, which is a character of its own in both.
    doc.converted = utf8AsGbk(bytes);
    out.write(doc.converted.data(),
              static_cast<std::streamsize>(doc.converted.size()));
  }
  out.flush();
  if (!out) throw StreamFailure{WRITE_FAILED};
}

}  // namespace

DocumentLines documentLines(std::ostream& out, bool utf8) {
  DocumentLines doc;
  doc.out = &out;
  doc.utf8 = utf8;
  return doc;
}

void putText(DocumentLines& doc, std::string_view utf8) {
  for (;;) {
    const size_t feed = utf8.find('\n');
    if (feed == std::string_view::npos) {
      doc.line.append(utf8);
      return;
    }
    // A line lying whole in the argument is sent from there, without a copy into doc.line.
    if (doc.line.empty()) {
      emit(doc, utf8.substr(0, feed + 1));
    } else {
      doc.line.append(utf8.substr(0, feed + 1));
      emit(doc, doc.line);
      doc.line.clear();
    }
    utf8.remove_prefix(feed + 1);
  }
}

void putText(DocumentLines& doc, char c) {
  putText(doc, std::string_view(&c, 1));
}

void putLine(DocumentLines& doc, std::string_view line) {
  // Pending text has to go out first, so the line is joined to it; otherwise it is sent as given,
  // its line feed being the caller's to supply.
  if (!doc.line.empty()) {
    putText(doc, line);
    return;
  }
  emit(doc, line);
}

void endDocument(DocumentLines& doc) {
  if (doc.line.empty()) return;
  emit(doc, doc.line);
  doc.line.clear();
}

std::streamsize DocumentLineBuffer::xsputn(const char* s, std::streamsize n) {
  putText(doc_, std::string_view(s, static_cast<size_t>(n)));
  // Counts gathered bytes as written too; a failed write throws from emit() rather than giving a
  // short count.
  return n;
}

DocumentLineBuffer::int_type DocumentLineBuffer::overflow(int_type c) {
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    putText(doc_, traits_type::to_char_type(c));
  }
  return traits_type::not_eof(c);
}
