// The report's two line formats and the one error line: where they are written
// and in which encoding the fixed texts go out.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "core/fixed_texts.h"
#include "core/process_record.h"

// Thrown when the console can no longer be read (READ_FAILED) or written
// (WRITE_FAILED); the dialogue stops with that message.
struct StreamFailure {
  TextId message;
};

// Directs the writers below; a stream whose flag is set gets the UTF-8 form of
// the fixed texts, any other the GBK form. Until called: std::cout and
// std::cerr, both GBK.
void setConsole(std::ostream& out, std::ostream& err, bool utf8Out,
                bool utf8Err);

// Writes a fixed text, given in UTF-8, to a console in the console's own way
// (a Windows console is written in UTF-16, whatever its code page); false
// when that failed.
using ConsoleTextWriter = bool (*)(std::string_view utf8);

// Where a stream is such a console, its fixed texts go through its writer
// instead of its stream (null: through the stream, as setConsole says). Kept
// until called again; none until then.
void setConsoleTextWriters(ConsoleTextWriter out, ConsoleTextWriter err);

// Whether the report stream is a terminal, which is shown every control byte
// from the input as \xHH (core/terminal_sink.h): the tables then give a
// name the columns of what is shown. Kept until called again (a ConsoleScope
// puts it back as it was); false until then.
void setReportAtTerminal(bool atTerminal);

// What setConsole, setConsoleTextWriters and setReportAtTerminal last set,
// so that a caller can put it back.
struct ConsoleSetting {
  std::ostream* out;
  std::ostream* err;
  bool utf8Out;
  bool utf8Err;
  ConsoleTextWriter textOut = nullptr;
  ConsoleTextWriter textErr = nullptr;
  bool atTerminal = false;
};
ConsoleSetting currentConsole();

// The writers' streams, encodings and console writers for as long as it
// lives: what was set before comes back when it goes, however it goes, so
// that no writer is left pointing at a stream of a caller that has
// returned. The console writers and whether the report is at a terminal
// stay as they were until set within it: a text put together apart is
// mostly for the same report.
class ConsoleScope {
 public:
  ConsoleScope(std::ostream& out, std::ostream& err, bool utf8Out,
               bool utf8Err);
  ~ConsoleScope();
  ConsoleScope(const ConsoleScope&) = delete;
  ConsoleScope& operator=(const ConsoleScope&) = delete;

 private:
  const ConsoleSetting before_;
};

// Each writer throws StreamFailure{WRITE_FAILED} when its stream fails.

// The text, a line feed, then a flush. Prompts and section headers.
void printHeader(TextId text);

// "name (arrival,finish)", a line feed, then a flush.
void printResultLine(const ProcessRecord& record);

// One piece of a line: a fixed text (with its slots filled when it is made by
// withSlots, else without slots); bytes written as they are (names, figures);
// bytes from the input that an error line shows (`shown`: cut to at most
// SHOWN_TOKEN_BYTES without splitting a character of the stream's encoding,
// each control byte then written as \xHH, and an ellipsis when there were
// more); a number in plain decimal; a run of parts (`partsRun`), which fills
// one slot of a message with a list; or a title with its parameters
// (`titled`).
struct LinePart {
  enum class Kind { text, bytes, shown, number, run, titled };

  LinePart(TextId text) : kind(Kind::text), text(text) {}
  LinePart(std::string_view bytes) : kind(Kind::bytes), bytes(bytes) {}
  LinePart(const std::string& bytes) : kind(Kind::bytes), bytes(bytes) {}
  LinePart(const char* bytes) : kind(Kind::bytes), bytes(bytes) {}
  LinePart(const ProcessName& name) : kind(Kind::bytes), bytes(name.view()) {}
  LinePart(int64_t number) : kind(Kind::number), number(number) {}
  LinePart(int32_t number) : kind(Kind::number), number(number) {}

  Kind kind;
  TextId text = COUNT_PROMPT;
  std::string_view bytes;
  int64_t number = 0;
  const LinePart* runBegin = nullptr;
  const LinePart* runEnd = nullptr;
};

LinePart shown(std::string_view input);

// What a `shown` piece writes for `input` on a stream of that encoding, the
// ellipsis included.
std::string shownInputText(std::string_view input, bool utf8);

// The parts, which must outlive the line, as the one part of a slot.
LinePart partsRun(const LinePart* begin, const LinePart* end);

// A message as one part of a line, for a line of two messages: the text with
// its slots filled by the parts, which must outlive the line.
LinePart withSlots(TextId text, const LinePart* begin, const LinePart* end);

// A discipline's title, then its parameters as the text TITLED puts them;
// the title alone when there are none. The parameters' bytes must outlive
// the part.
LinePart titled(TextId title, std::string_view parameters);

// A message: the whole fixed text `text`, each of its slots %0, %1, ...
// written as the part of `slots` at that place, as one line on the report
// stream, then a flush.
void printMessage(TextId text, std::initializer_list<LinePart> slots);

// The same on the error stream.
void printErrorMessage(TextId text, std::initializer_list<LinePart> slots);

// The message's bytes, without a line feed, in UTF-8 or in GBK: what the
// writers above would write of it to a stream of that encoding.
std::string filledText(TextId text, bool utf8,
                       std::initializer_list<LinePart> slots);

// The same of one part (a message made by withSlots, say).
std::string partText(const LinePart& part, bool utf8);

// One line of these pieces on the report stream, then a flush.
void printLine(std::initializer_list<LinePart> parts);

// One error line of these pieces on the error stream, then a flush.
void printError(std::initializer_list<LinePart> parts);

// A report line whose number of pieces is known only at run time.
void printLineParts(const std::vector<LinePart>& parts);

// The most bytes a number takes in plain decimal: "-9223372036854775808".
constexpr size_t MOST_NUMBER_BYTES = 20;

// `value` in plain decimal, as a number part is written, at `at`, which has
// room for MOST_NUMBER_BYTES; returns the end.
char* writeNumber(char* at, int64_t value);

// A report line of bytes only (no fixed text), put together in place where
// the report keeps its lines rather than copied there: room for `most`
// bytes, of which the first `size`, line feed included, are then the line,
// handed to the output whole, then a flush. Nothing else is written to the
// report between the two.
char* reportLineRoom(size_t most);
void printLineInRoom(size_t size);

// Whether the report's fixed texts go out as the bytes of its encoding, so
// that a line holding them may be put together in place as above: false at
// a console that takes them through a writer of its own.
bool reportTextIsBytes();

// Between these two, the report's lines are held and written in runs, each
// still in one write of its own and in order, all of them by the close and
// before any error line: a cycle's sections, whose lines a reader then gets
// back to back. A write that fails, at the close or on the way, throws as a
// writer does and closes the batch with nothing held.
void openReportBatch();
void closeReportBatch();
