/*
 * Checks JSON output from its smallest parts upward: name conversion, string and number tokens, a
 * whole cycle document, then the streaming of that document. The document tests share the global
 * process table, so each one sets the console, fills the table and calls prepareCycle before
 * rendering. For streaming, a recording stream buffer stands in for the destination, and its
 * pieces are joined and compared with the string cycleDocument returns.
 */
#include "explain/json_report.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/dialogue.h"
#include "core/fixed_texts.h"
#include "core/line_writers.h"
#include "core/process_record.h"
#include "tests/console_guard.h"
#include "tests/json_parser.h"

namespace {

// Valid UTF-8 passes through unchanged; other bytes are read as GBK, and each byte that fits no
// pair becomes U+FFFD. In "\xbd\xf8\xff" the first two bytes give one character and the stray 0xFF
// one replacement.
TEST(JsonReport, NamesAsUtf8) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string utf8;
  } const cases[] = {
      {"ASCII", "P1", "P1"},
      {"valid UTF-8", "进程", "进程"},
      {"four-byte UTF-8", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
      {"GBK", "\xbd\xf8\xb3\xcc", "进程"},
      {"GBK with an ASCII trail byte", "\x81\x40", "丂"},
      {"GBK full-width space", "\xa1\xa1", "\xe3\x80\x80"},
      {"overlong UTF-8 read as GBK", "\xc0\x80", "纮"},
      {"a surrogate in UTF-8 form, read as GBK", "\xed\xa0\x80",
       "\xe9\xa0\x8e\xef\xbf\xbd"},
      {"0x80 alone", "A\x80", "A\xef\xbf\xbd"},
      {"0xFF alone", "\xff", "\xef\xbf\xbd"},
      {"a lead byte at the end", "A\xbd", "A\xef\xbf\xbd"},
      {"a lead byte before a space-like byte",
       "\xbd\x7f"
       "B",
       "\xef\xbf\xbd\x7f"
       "B"},
      {"an unassigned pair", "\xfe\xfe", "\xef\xbf\xbd\xef\xbf\xbd"},
      {"GBK then stray", "\xbd\xf8\xff", "进\xef\xbf\xbd"},
  };
  for (const Case& c : cases) EXPECT_EQ(nameAsUtf8(c.bytes), c.utf8) << c.what;
}

TEST(JsonReport, EveryFixedTextReadsBackFromGbk) {
  // The fixed texts were written in both forms by another tool; reading the
  // GBK form through the table must give the UTF-8 form.
  for (int id = 0; id < FIXED_TEXT_COUNT; ++id) {
    EXPECT_EQ(nameAsUtf8(FIXED_TEXTS[id].gbk), FIXED_TEXTS[id].utf8) << id;
  }
}

TEST(JsonReport, Strings) {
  struct Case {
    std::string utf8;
    std::string json;
  } const cases[] = {
      {"", "\"\""},
      {"a\"b", "\"a\\\"b\""},
      {"a\\b", "\"a\\\\b\""},
      {std::string("\0\n\x1f ", 4), "\"\\u0000\\u000a\\u001f \""},
      {"/\x7f进", "\"/\\u007f进\""},
      // C1 controls, as a terminal reading UTF-8 would take them; the
      // characters beside them are left alone.
      {"\xc2\x80x\xc2\x9b\xc2\x9f", "\"\\u0080x\\u009b\\u009f\""},
      {"\xc2\xa0", "\"\xc2\xa0\""},
  };
  // Each row is checked twice: against the exact escaped text, then by parsing it back to the
  // original bytes.
  for (const Case& c : cases) {
    std::string out;
    appendJsonString(out, c.utf8);
    EXPECT_EQ(out, c.json);
    JsonValue v;
    std::string error;
    // Fatal on failure, since the parsed text below means nothing after a failed parse.
    ASSERT_TRUE(parseJson(out, v, error)) << error;
    EXPECT_EQ(v.text, c.utf8);
  }
}

// Digits vary with the value: 16.0 / 6 needs 17 significant digits to read back, 167.0 / 60 only
// 16.
TEST(JsonReport, NumbersAreTheShortestThatReadBack) {
  struct Case {
    double value;
    const char* text;
  } const cases[] = {
      {1, "1"},
      {0.1, "0.1"},
      {11.2, "11.2"},
      {167.0 / 60, "2.783333333333333"},
      {16.0 / 6, "2.6666666666666665"},
      {4294967294.5, "4294967294.5"},
      {2147483647.0 * 100 / 3, "71582788233.33333"},
      {-0.5, "-0.5"},
  };
  for (const Case& c : cases) {
    std::string out;
    appendJsonNumber(out, c.value);
    EXPECT_EQ(out, c.text);
    // Exact equality is intended: the printed text must give back the identical double, not a near
    // one.
    EXPECT_EQ(std::strtod(out.c_str(), nullptr), c.value) << c.text;
  }
}

TEST(JsonReport, ADocumentPerCycle) {
  // A zero service: no ratio, so null where the text prints "-".
  std::ostringstream sink;
  // Declared after the sink, so it is destroyed while the sink still exists.
  const ConsoleGuard restore;
  setConsole(sink, sink, false, false);
  processCount = 1;
  inputTable[0].name = "A";
  inputTable[0].arrival = 0;
  inputTable[0].remaining = 0;
  inputTable[0].taken = false;
  prepareCycle();
  ExplainOptions options{false, false};
  options.json = true;
  const std::string doc = cycleDocument(options);
  ASSERT_EQ(doc.back(), '\n');
  JsonValue v;
  std::string error;
  ASSERT_TRUE(parseJson(doc, v, error)) << error << "\n" << doc;
  for (const JsonValue& s : v["sections"].items) {
    EXPECT_TRUE(s["results"][0]["weighted"].isNull()) << doc;
    EXPECT_TRUE(s["means"]["weighted"].isNull()) << doc;
    EXPECT_FALSE(s["means"]["turnaround"].isNull()) << doc;
  }
}

// A stream's buffer that keeps each piece handed to it, takes at most
// `room` bytes in all, and counts the flushes that follow the last piece.
class PieceRecorder : public std::streambuf {
 public:
  explicit PieceRecorder(size_t room) : room_(room) {}
  std::vector<std::string> pieces;
  int flushesAfterLastPiece = 0;

 protected:
  // The piece is recorded before the limit is checked, so a refused piece still counts in
  // `pieces`. Returning 0 makes the ostream set its bad state.
  std::streamsize xsputn(const char* data, std::streamsize size) override {
    pieces.emplace_back(data, static_cast<size_t>(size));
    flushesAfterLastPiece = 0;
    taken_ += static_cast<size_t>(size);
    return taken_ <= room_ ? size : 0;
  }
  // With no put area set, single characters arrive here; passing them to xsputn applies the same
  // recording and limit.
  int_type overflow(int_type c) override {
    const char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
  }
  // Reached through the ostream's flush.
  int sync() override {
    ++flushesAfterLastPiece;
    return 0;
  }

 private:
  size_t room_;
  size_t taken_ = 0;
};

// Forty names of 64 KiB, each in the processes and in every section's
// results: a document of about 16 MB.
void prepareWideCycle() {
  processCount = 40;
  for (int32_t i = 0; i < processCount; ++i) {
    // Letters repeat after 26, so slots 0 and 26 hold the same name.
    inputTable[i].name = std::string(65536, static_cast<char>('A' + i % 26));
    inputTable[i].arrival = i;
    // Service runs from 1 to 7 and is never zero.
    inputTable[i].remaining = 1 + i % 7;
    inputTable[i].taken = false;
  }
  prepareCycle();
}

TEST(JsonReport, AWideDocumentLeavesInBoundedPiecesThenAFlush) {
  std::ostringstream sink;
  const ConsoleGuard restore;
  setConsole(sink, sink, false, false);
  ExplainOptions options{false, false};
  options.json = true;
  prepareWideCycle();
  const std::string whole = cycleDocument(options);
  // Six copies of every name, 15,728,640 bytes, as a lower bound.
  ASSERT_GT(whole.size(), 40u * 65536 * 6);
  // Prepared afresh so that both renderings start from the same input.
  prepareWideCycle();
  PieceRecorder recorder(SIZE_MAX);
  std::ostream out(&recorder);
  printCycleDocument(out, options);
  std::string joined;
  for (const std::string& piece : recorder.pieces) {
    EXPECT_LE(piece.size(), 64u * 1024);
    joined += piece;
  }
  EXPECT_GT(recorder.pieces.size(), 1u);
  // Compared as a bool so that a failure doesn't print both huge strings.
  EXPECT_TRUE(joined == whole) << "the streamed document differs";
  // The count restarts with each piece, so one or more proves a flush came after the last.
  EXPECT_GE(recorder.flushesAfterLastPiece, 1);
}

TEST(JsonReport, AWriteFailingMidwayIsReportedOnceTheCycleIsDone) {
  std::ostringstream sink;
  const ConsoleGuard restore;
  setConsole(sink, sink, false, false);
  ExplainOptions options{false, false};
  options.json = true;
  prepareWideCycle();
  // The second piece fails; nothing more is handed to the failed stream.
  PieceRecorder recorder(64 * 1024);
  std::ostream out(&recorder);
  try {
    printCycleDocument(out, options);
    ADD_FAILURE() << "no failure reported";
  } catch (const StreamFailure& failure) {
    EXPECT_EQ(failure.message, WRITE_FAILED);
  }
  // One accepted piece and the refused one.
  EXPECT_EQ(recorder.pieces.size(), 2u);
}

}  // namespace
