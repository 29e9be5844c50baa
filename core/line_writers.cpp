#include "core/line_writers.h"

#include <algorithm>
#include <cstring>
#include <iostream>

#include "core/characters.h"
#include "core/decimal.h"
#include "core/line_sink.h"
#include "core/token_reader.h"

namespace {

std::ostream* reportOut = &std::cout;
// The report stream's buffer when it is a line sink, else null.
LineSink* reportSink = nullptr;
std::ostream* errorOut = &std::cerr;
bool reportUtf8 = false;
bool errorUtf8 = false;
ConsoleTextWriter reportText = nullptr;
ConsoleTextWriter errorText = nullptr;
bool reportAtTerminal = false;

// A fixed text on `out`, or through its console's writer.
void putText(std::ostream& out, std::string_view utf8Form,
             std::string_view form, ConsoleTextWriter writer) {
  if (writer == nullptr) {
    out << form;
    return;
  }
  // What the stream holds goes first, so that the order stays.
  out.flush();
  if (!out || !writer(utf8Form)) throw StreamFailure{WRITE_FAILED};
}

const char* fixedText(TextId text, bool utf8) {
  return utf8 ? FIXED_TEXTS[text].utf8 : FIXED_TEXTS[text].gbk;
}

constexpr int MAX_DIGITS = 11;  // "-2147483648"

// Plain decimal, a leading '-' when negative, never a '+', a blank or a
// leading zero, whatever the locale. The result line's numbers are 32 bits,
// and it is the line written most often.
char* appendNumber(char* at, int32_t value) {
  uint32_t magnitude = static_cast<uint32_t>(value);
  if (value < 0) {
    *at++ = '-';
    magnitude = 0u - magnitude;
  }
  return writeDigits32(at, magnitude);
}

// The digits of large arrivals as last written for each slot: a cycle's
// report writes each record's arrival once per discipline, and a large one
// costs more to write than to look up. Kept with the value they are for, so
// that they are only used for it.
struct KeptDigits {
  int32_t value = 0;  // never a large one: nothing kept yet
  uint32_t size = 0;
  char digits[12];
};
constexpr uint32_t KEPT_SLOTS = 128;
KeptDigits keptArrivals[KEPT_SLOTS];

char* appendArrival(char* at, const ProcessRecord& record) {
  constexpr int32_t LARGE = 10000;  // what writeDigits32 writes by a call
  if (record.arrival < LARGE) return appendNumber(at, record.arrival);
  KeptDigits& kept =
      keptArrivals[static_cast<uint32_t>(record.slot) % KEPT_SLOTS];
  if (kept.value != record.arrival) {
    kept.value = record.arrival;
    kept.size = static_cast<uint32_t>(
        writeDigits32(kept.digits, static_cast<uint32_t>(record.arrival)) -
        kept.digits);
  }
  // At most ten digits: moved whole, the room after them being the line's.
  std::memcpy(at, kept.digits, 10);
  return at + kept.size;
}

// The statistics' figures are often of ten digits, which core/decimal.h
// writes eight at a time.
char* appendNumber(char* at, int64_t value) {
  uint64_t magnitude = static_cast<uint64_t>(value);
  if (value < 0) {
    *at++ = '-';
    magnitude = 0u - magnitude;
  }
  char* const end = at + digitCount(magnitude);
  writeDigitsBackward(end, magnitude);
  return end;
}

// A line being assembled: its bytes are the first `size` of `bytes`, whose
// own size only grows, so that a line costs no allocation, nor any clearing
// of bytes, once the longest has been written.
struct LineBuffer {
  std::string bytes;
  size_t size = 0;

  // Room for `n` more bytes at the end; `size` is left to the caller.
  char* room(size_t n) {
    if (size + n > bytes.size()) {
      bytes.resize(std::max(size + n, 2 * bytes.size()));
    }
    return &bytes[size];
  }
  void append(std::string_view more) {
    if (more.empty()) return;
    std::memcpy(room(more.size()), more.data(), more.size());
    size += more.size();
  }
  void push_back(char c) {
    *room(1) = c;
    ++size;
  }
  void appendNumber(int64_t value) {
    char* const at = room(MOST_NUMBER_BYTES);
    size = static_cast<size_t>(::appendNumber(at, value) - &bytes[0]);
  }
  void clear() { size = 0; }
  std::string_view view() const { return std::string_view(bytes.data(), size); }
};

LineBuffer line;

// A name's bytes at `at`, which has room for them and for at least
// ProcessName::MOVE_BYTES; returns the end. A short name, the usual, goes in
// one move of a fixed size.
char* copyName(char* at, const ProcessName& name) {
  const size_t n = name.size();
  if (n <= ProcessName::MOVE_BYTES) {
    if (n > 0) std::memcpy(at, name.storage(), ProcessName::MOVE_BYTES);
  } else {
    std::memcpy(at, name.storage(), n);
  }
  return at + n;
}

// A line could not be written: the stream is failed and the dialogue stops.
[[noreturn]] void lineFailed(std::ostream& out) {
  out.setstate(std::ios_base::badbit);
  throw StreamFailure{WRITE_FAILED};
}

// Hands the whole line to the stream's buffer in one call and flushes it:
// one write of the whole line at the console (see app/console.cpp). False
// when that failed.
bool putLine(std::ostream& out, std::string_view bytes) {
  std::streambuf& buffer = *out.rdbuf();
  const auto size = static_cast<std::streamsize>(bytes.size());
  return out && buffer.sputn(bytes.data(), size) == size &&
         buffer.pubsync() == 0;
}

void emitLine(std::ostream& out, std::string_view bytes) {
  if (!putLine(out, bytes)) lineFailed(out);
}

// The report's lines on their way out. While a batch is open they are
// assembled one after another in `held` and written from there, one write
// each, back to back: when the next would take them past BATCH_BYTES, before
// a line to another stream, and as the batch closes. A reader at the other
// end of a pipe then finds a run of lines each time it is woken, instead of
// being woken for every line the simulations took a while to reach. Outside
// a batch, a line is written as soon as it is held.
constexpr size_t BATCH_BYTES = size_t{1} << 15;
struct HeldLines {
  // Never less than BATCH_BYTES, so that a line that keeps the lines held
  // within it has room; only a longer line makes it grow.
  std::string bytes = std::string(BATCH_BYTES, '\0');
  size_t size = 0;  // the bytes of the lines held
  // Where each line held ends: a line is at least its line feed, and lines
  // are held together only within BATCH_BYTES.
  size_t ends[BATCH_BYTES];
  size_t count = 0;
};
HeldLines held;
bool batchOpen = false;

// A report that cannot be written takes no more lines: the batch closes with
// nothing held, so that no line of it goes out after the failure.
[[noreturn]] void heldFailed() {
  batchOpen = false;
  lineFailed(*reportOut);
}

void writeHeld() {
  const size_t count = held.count;
  // Let go of them first, so that a failure part way leaves nothing held.
  held.count = 0;
  held.size = 0;
  const char* const bytes = held.bytes.data();
  size_t from = 0;
  // To the report's sink in one call when it has one, which is the
  // console's usual way.
  if (reportSink != nullptr && reportOut->rdbuf() == reportSink &&
      reportOut->good()) {
    if (!reportSink->writeLines(bytes, held.ends, count)) heldFailed();
    return;
  }
  for (size_t i = 0; i < count; ++i) {
    const size_t end = held.ends[i];
    if (!putLine(*reportOut, std::string_view(bytes + from, end - from))) {
      heldFailed();
    }
    from = end;
  }
}

// Writes the lines held, and makes room for a line of `n` bytes.
[[gnu::noinline]] void makeRoom(size_t n) {
  if (held.count > 0) writeHeld();
  if (n > held.bytes.size())
    held.bytes.resize(std::max(n, 2 * held.bytes.size()));
}

// Room for a report line of at most `n` bytes, after the lines held. Both
// this and the next are inline in the result line's writer, which runs them
// for most lines.
[[gnu::always_inline]] inline char* reportRoom(size_t n) {
  if (held.size + n > BATCH_BYTES) makeRoom(n);
  return &held.bytes[held.size];
}

// The line of `n` bytes put at reportRoom's pointer is held.
[[gnu::always_inline]] inline void holdReportLine(size_t n) {
  held.size += n;
  held.ends[held.count++] = held.size;
  if (!batchOpen) writeHeld();
}

void emitReportLine(std::string_view bytes) {
  if (bytes.empty()) return;  // a line is at least its line feed
  std::memcpy(reportRoom(bytes.size()), bytes.data(), bytes.size());
  holdReportLine(bytes.size());
}

// The bytes an error line shows of its input: cut to SHOWN_TOKEN_BYTES
// without splitting a character, then escaped; an ellipsis follows when
// there were more. Only error lines show input, so one scratch string will
// do.
std::string_view shownBytes(std::string_view input, bool utf8) {
  static std::string shown;
  shown.clear();
  appendEscaped(shown,
                input.substr(0, cutLength(input, SHOWN_TOKEN_BYTES, utf8)),
                utf8);
  return shown;
}

bool shownIsCut(std::string_view input) {
  return input.size() > SHOWN_TOKEN_BYTES;
}

void appendShown(LineBuffer& line, std::string_view input, bool utf8) {
  line.append(shownBytes(input, utf8));
  if (shownIsCut(input)) line.append(fixedText(ELLIPSIS, utf8));
}

// A message is made of parts, and a part can be a message.
void appendMessage(LineBuffer& line, TextId text, const LinePart* slots,
                   size_t count, bool utf8);
void writeMessageToConsole(std::ostream& out, TextId text,
                           const LinePart* slots, size_t count, bool utf8,
                           ConsoleTextWriter writer);

void appendPart(LineBuffer& line, const LinePart& part, bool utf8) {
  switch (part.kind) {
    case LinePart::Kind::text:
      if (part.runBegin != nullptr) {
        appendMessage(line, part.text, part.runBegin,
                      static_cast<size_t>(part.runEnd - part.runBegin), utf8);
      } else {
        line.append(fixedText(part.text, utf8));
      }
      break;
    case LinePart::Kind::bytes:
      line.append(part.bytes);
      break;
    case LinePart::Kind::shown:
      appendShown(line, part.bytes, utf8);
      break;
    case LinePart::Kind::number:
      line.appendNumber(part.number);
      break;
    case LinePart::Kind::run:
      for (const LinePart* p = part.runBegin; p != part.runEnd; ++p) {
        appendPart(line, *p, utf8);
      }
      break;
    case LinePart::Kind::titled: {
      const LinePart slots[] = {LinePart(part.text), LinePart(part.bytes)};
      appendMessage(line, TITLED, slots, 2, utf8);
      break;
    }
  }
}

// The slot a '%' at `at` opens: its digit; a '%' is never a GBK trail byte.
size_t slotAt(const char* at) { return static_cast<size_t>(at[1] - '0'); }

// A message's text with its slots filled; a slot without a part stays empty.
void appendMessage(LineBuffer& line, TextId text, const LinePart* slots,
                   size_t count, bool utf8) {
  const char* t = fixedText(text, utf8);
  for (const char* slot; (slot = std::strchr(t, '%')) != nullptr;
       t = slot + 2) {
    line.append(std::string_view(t, static_cast<size_t>(slot - t)));
    if (slotAt(slot) < count) appendPart(line, slots[slotAt(slot)], utf8);
  }
  line.append(t);
}

// At a console with a writer of its own (a Windows console) the fixed texts
// go through the writer and the rest through the stream, in the order of the
// line: a line there goes out in as many pieces as it has fixed texts.
void writePartToConsole(std::ostream& out, const LinePart& part, bool utf8,
                        ConsoleTextWriter writer) {
  switch (part.kind) {
    case LinePart::Kind::text:
      if (part.runBegin != nullptr) {
        writeMessageToConsole(out, part.text, part.runBegin,
                              static_cast<size_t>(part.runEnd - part.runBegin),
                              utf8, writer);
      } else {
        putText(out, fixedText(part.text, true), fixedText(part.text, utf8),
                writer);
      }
      break;
    case LinePart::Kind::titled: {
      const LinePart slots[] = {LinePart(part.text), LinePart(part.bytes)};
      writeMessageToConsole(out, TITLED, slots, 2, utf8, writer);
      break;
    }
    case LinePart::Kind::shown:
      out << shownBytes(part.bytes, utf8);
      if (shownIsCut(part.bytes)) {
        putText(out, fixedText(ELLIPSIS, true), fixedText(ELLIPSIS, utf8),
                writer);
      }
      break;
    case LinePart::Kind::run:
      for (const LinePart* p = part.runBegin; p != part.runEnd; ++p) {
        writePartToConsole(out, *p, utf8, writer);
      }
      break;
    default:
      line.clear();
      appendPart(line, part, utf8);
      out << line.view();
      break;
  }
}

// The two forms of a message's text are walked side by side, from slot to
// slot: they have the same slots in the same order.
void writeMessageToConsole(std::ostream& out, TextId text,
                           const LinePart* slots, size_t count, bool utf8,
                           ConsoleTextWriter writer) {
  const char* t8 = fixedText(text, true);
  const char* t = fixedText(text, utf8);
  for (;;) {
    const char* const slot8 = std::strchr(t8, '%');
    const char* const slot = std::strchr(t, '%');
    if (slot == nullptr || slot8 == nullptr) break;
    if (slot != t) {
      putText(out, std::string_view(t8, static_cast<size_t>(slot8 - t8)),
              std::string_view(t, static_cast<size_t>(slot - t)), writer);
    }
    if (slotAt(slot) < count) {
      writePartToConsole(out, slots[slotAt(slot)], utf8, writer);
    }
    t8 = slot8 + 2;
    t = slot + 2;
  }
  if (*t != '\0') putText(out, t8, t, writer);
}

void endConsoleLine(std::ostream& out) {
  out << '\n';
  out.flush();
  if (!out) throw StreamFailure{WRITE_FAILED};
}

void emitAssembled(std::ostream& out) {
  line.push_back('\n');
  if (&out == reportOut) {
    emitReportLine(line.view());
  } else {
    emitLine(out, line.view());
  }
}

void writeLine(std::ostream& out, const LinePart* begin, const LinePart* end,
               bool utf8, ConsoleTextWriter writer) {
  // What the report holds goes before a line anywhere else.
  if (&out != reportOut && held.count > 0) writeHeld();
  if (writer != nullptr) {
    for (const LinePart* part = begin; part != end; ++part) {
      writePartToConsole(out, *part, utf8, writer);
    }
    endConsoleLine(out);
    return;
  }
  line.clear();
  for (const LinePart* part = begin; part != end; ++part) {
    appendPart(line, *part, utf8);
  }
  emitAssembled(out);
}

void writeMessage(std::ostream& out, TextId text, const LinePart* slots,
                  size_t count, bool utf8, ConsoleTextWriter writer) {
  if (&out != reportOut && held.count > 0) writeHeld();
  if (writer != nullptr) {
    writeMessageToConsole(out, text, slots, count, utf8, writer);
    endConsoleLine(out);
    return;
  }
  line.clear();
  appendMessage(line, text, slots, count, utf8);
  emitAssembled(out);
}

}  // namespace

void setConsole(std::ostream& out, std::ostream& err, bool utf8Out,
                bool utf8Err) {
  reportOut = &out;
  reportSink = dynamic_cast<LineSink*>(out.rdbuf());
  errorOut = &err;
  reportUtf8 = utf8Out;
  errorUtf8 = utf8Err;
}

ConsoleSetting currentConsole() {
  return {reportOut,  errorOut,  reportUtf8,      errorUtf8,
          reportText, errorText, reportAtTerminal};
}

ConsoleScope::ConsoleScope(std::ostream& out, std::ostream& err, bool utf8Out,
                           bool utf8Err)
    : before_(currentConsole()) {
  setConsole(out, err, utf8Out, utf8Err);
}

ConsoleScope::~ConsoleScope() {
  setConsole(*before_.out, *before_.err, before_.utf8Out, before_.utf8Err);
  setConsoleTextWriters(before_.textOut, before_.textErr);
  reportAtTerminal = before_.atTerminal;
}

void setReportAtTerminal(bool atTerminal) { reportAtTerminal = atTerminal; }

void setConsoleTextWriters(ConsoleTextWriter out, ConsoleTextWriter err) {
  reportText = out;
  errorText = err;
}

void printHeader(TextId text) {
  const LinePart part(text);
  writeLine(*reportOut, &part, &part + 1, reportUtf8, reportText);
}

LinePart shown(std::string_view input) {
  LinePart part(input);
  part.kind = LinePart::Kind::shown;
  return part;
}

std::string shownInputText(std::string_view input, bool utf8) {
  std::string text(shownBytes(input, utf8));
  if (shownIsCut(input)) text += fixedText(ELLIPSIS, utf8);
  return text;
}

LinePart withSlots(TextId text, const LinePart* begin, const LinePart* end) {
  LinePart part(text);
  part.runBegin = begin;
  part.runEnd = end;
  return part;
}

LinePart partsRun(const LinePart* begin, const LinePart* end) {
  LinePart part("");
  part.kind = LinePart::Kind::run;
  part.runBegin = begin;
  part.runEnd = end;
  return part;
}

LinePart titled(TextId title, std::string_view parameters) {
  LinePart part(title);
  if (!parameters.empty()) {
    part.kind = LinePart::Kind::titled;
    part.bytes = parameters;
  }
  return part;
}

void printMessage(TextId text, std::initializer_list<LinePart> slots) {
  writeMessage(*reportOut, text, slots.begin(), slots.size(), reportUtf8,
               reportText);
}

void printErrorMessage(TextId text, std::initializer_list<LinePart> slots) {
  writeMessage(*errorOut, text, slots.begin(), slots.size(), errorUtf8,
               errorText);
}

std::string filledText(TextId text, bool utf8,
                       std::initializer_list<LinePart> slots) {
  LineBuffer filled;
  appendMessage(filled, text, slots.begin(), slots.size(), utf8);
  return std::string(filled.view());
}

std::string partText(const LinePart& part, bool utf8) {
  LineBuffer text;
  appendPart(text, part, utf8);
  return std::string(text.view());
}

void printLine(std::initializer_list<LinePart> parts) {
  writeLine(*reportOut, parts.begin(), parts.end(), reportUtf8, reportText);
}

void printError(std::initializer_list<LinePart> parts) {
  writeLine(*errorOut, parts.begin(), parts.end(), errorUtf8, errorText);
}

void printLineParts(const std::vector<LinePart>& parts) {
  writeLine(*reportOut, parts.data(), parts.data() + parts.size(), reportUtf8,
            reportText);
}

char* writeNumber(char* at, int64_t value) { return appendNumber(at, value); }

char* reportLineRoom(size_t most) { return reportRoom(most); }

void printLineInRoom(size_t size) { holdReportLine(size); }

bool reportTextIsBytes() { return reportText == nullptr; }

void printResultLine(const ProcessRecord& record) {
  // The name, then " (", two numbers, ",", ")" and the line feed.
  // The room counted leaves room for a short name moved whole, too.
  static_assert(2 * MAX_DIGITS + 8 >= ProcessName::MOVE_BYTES, "room");
  char* const start = reportRoom(record.name.size() + 2 * MAX_DIGITS + 8);
  char* at = copyName(start, record.name);
  *at++ = ' ';
  *at++ = '(';
  at = appendArrival(at, record);
  *at++ = ',';
  at = appendNumber(at, record.finish);
  *at++ = ')';
  *at++ = '\n';
  holdReportLine(static_cast<size_t>(at - start));
}

void openReportBatch() { batchOpen = reportText == nullptr; }

void closeReportBatch() {
  batchOpen = false;
  writeHeld();
}
