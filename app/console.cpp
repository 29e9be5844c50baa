#include "app/console.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "app/console_platform.h"
#include "app/line_editor.h"
#include "core/line_sink.h"
#include "core/line_writers.h"
#include "core/token_reader.h"

namespace {

// The input: the file operands one after the other, as one stream of bytes,
// "-" being standard input; standard input alone when there are none. Each
// file is opened when the one before has ended.
class InputBuffer : public TokenSource {
 public:
  void readFrom(const std::vector<std::string_view>& files) {
    files_ = files;
    next_ = 0;
  }

  // The line editor set up before the first prompt when the first source is
  // a terminal, so that the first line typed is the editor's too.
  void prepareEditor() {
    if (fd_ < 0 && next_ < files_.size() && files_[next_] == "-" &&
        platform::isTerminal(platform::STANDARD_INPUT)) {
      lineEditorReady();
    }
  }

  // Whether the source being read is a terminal.
  bool atTerminal() const { return fd_ >= 0 && terminal_; }

  // Forgets the bytes that were read ahead and not yet taken, and at a
  // terminal what was typed and not yet read.
  void dropUnread() {
    setg(eback(), egptr(), egptr());
    if (edited_) dropEditedLine();
    platform::flushTerminal(fd_);
  }

  // At a terminal whose lines are edited, the line read last is recalled
  // from `from` on, a byte of it.
  void recallFrom(const char* from) {
    if (edited_ && from >= buffer_ + PUTBACK && from < egptr()) {
      recallInstead(from, static_cast<size_t>(egptr() - from));
    }
  }

  bool refusedLine() const { return refusedLine_; }

  void promptIs(TextId prompt, int32_t number) {
    prompt_ = prompt;
    promptNumber_ = number;
    prompted_ = true;
  }

  // True when the last bytes typed at a terminal did not end their line;
  // false again after this call, since the caller ends it.
  bool takeOpenLine() {
    const bool open = lineOpen_;
    lineOpen_ = false;
    return open;
  }

 protected:
  int_type underflow() override {
    // At a terminal the end of the input (Ctrl-D) is said once, and a read
    // after it would wait for more.
    if (ended_) return traits_type::eof();
    // The last bytes taken stay in front of the new ones, so that a reader
    // can put a few back.
    const size_t kept =
        std::min(PUTBACK, static_cast<size_t>(gptr() - eback()));
    if (kept > 0) std::memmove(buffer_ + PUTBACK - kept, gptr() - kept, kept);
    char* const start = buffer_ + PUTBACK;
    setg(start - kept, start, start);
    for (;;) {
      if (fd_ < 0 && !openNext()) {
        ended_ = true;
        return traits_type::eof();
      }
      const long n = edited_ ? readEditedLine(start, SIZE - PUTBACK)
                             : platform::readSome(fd_, start, SIZE - PUTBACK);
      if (n == EDITED_LINE_REFUSED) {
        lineRefused();
        continue;
      }
      if (n < 0) fail();
      if (n > 0) {
        setg(start - kept, start, start + n);
        ++refills_;
        lineOpen_ = terminal_ && start[n - 1] != '\n';
        return traits_type::to_int_type(*start);
      }
      if (terminal_) endTypedLine();
      if (fd_ != platform::STANDARD_INPUT) platform::closeFile(fd_);
      fd_ = -1;
    }
  }

 private:
  // Opens the next source; false when none is left.
  bool openNext() {
    if (next_ >= files_.size()) return false;
    name_ = files_[next_++];
    fd_ = name_ == "-" ? platform::STANDARD_INPUT
                       : platform::openForReading(name_.c_str());
    if (fd_ < 0) fail();
    terminal_ = platform::isTerminal(fd_);
    edited_ = fd_ == platform::STANDARD_INPUT && terminal_ && lineEditorReady();
    return true;
  }

  // The end typed at a terminal (Ctrl-D) leaves the cursor after its echo,
  // where the shell's prompt would follow: when the report is shown on that
  // terminal, its line is ended there, and nothing is then glued to it.
  void endTypedLine() {
    if (!platform::outputIsTerminalOf(fd_)) return;
    std::streambuf& out = standardOutput();
    out.sputc('\n');
    out.pubsync();
    lineOpen_ = false;
  }

  // A line too long for the editor: said, what was typed after it dropped
  // as after any refusal, and its prompt shown again.
  void lineRefused() {
    refusedLine_ = true;
    printErrorMessage(LINE_TOO_LONG, {});
    platform::flushTerminal(fd_);
    if (!prompted_) return;
    if (promptNumber_ != 0) {
      printMessage(prompt_, {promptNumber_});
    } else {
      printHeader(prompt_);
    }
  }

  [[noreturn]] void fail() {
    if (fd_ == platform::STANDARD_INPUT) throw StreamFailure{READ_FAILED};
    const std::string reason = std::strerror(errno);
    if (fd_ >= 0) platform::closeFile(fd_);
    fd_ = -1;
    ended_ = true;
    throw InputFileFailure{name_, reason};
  }

  static constexpr size_t PUTBACK = 4;
  static constexpr size_t SIZE = 1 << 16;
  std::vector<std::string_view> files_{"-"};
  size_t next_ = 0;
  std::string name_;
  int fd_ = -1;
  bool terminal_ = false;
  bool edited_ = false;  // read through the line editor
  bool lineOpen_ = false;
  bool ended_ = false;
  bool refusedLine_ = false;
  bool prompted_ = false;  // a prompt is known, the last shown
  TextId prompt_ = COUNT_PROMPT;
  int32_t promptNumber_ = 0;
  char buffer_[SIZE];
};

class OutputBuffer : public LineSink {
 public:
  explicit OutputBuffer(int fd) : fd_(fd) { setp(buffer_, buffer_ + SIZE); }

 protected:
  int_type overflow(int_type c) override {
    if (sync() != 0) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  int sync() override {
    // Nothing held: the usual case, since a line goes out whole at once.
    if (pptr() == pbase()) return 0;
    return writeHeld();
  }

  // A piece handed over with nothing before it, or one that does not fit
  // after what is there, goes out in one write of its own rather than in
  // pieces of the buffer's size: the line writers hand over each line
  // whole, so that a line never leaves half written, and then flush, which
  // then has nothing left to do.
  std::streamsize xsputn(const char* data, std::streamsize size) override {
    if (pptr() == pbase()) {
      return platform::writeAll(fd_, data, static_cast<size_t>(size)) ? size
                                                                      : 0;
    }
    return putAfterHeld(data, size);
  }

 public:
  // As xsputn and then sync, in one call.
  bool writeLine(std::string_view line) override {
    if (pptr() != pbase()) return writeAfterHeld(line);
    return platform::writeAll(fd_, line.data(), line.size());
  }

  // The same for each line, with the test for bytes held made once.
  bool writeLines(const char* bytes, const size_t* ends,
                  size_t count) override {
    if (pptr() != pbase()) return LineSink::writeLines(bytes, ends, count);
    size_t from = 0;
    for (size_t i = 0; i < count; ++i) {
      if (!platform::writeAll(fd_, bytes + from, ends[i] - from)) return false;
      from = ends[i];
    }
    return true;
  }

 private:
  // The rare paths, kept apart so that the usual ones above save no
  // registers for them.
  [[gnu::noinline]] int writeHeld() {
    const bool written =
        platform::writeAll(fd_, pbase(), static_cast<size_t>(pptr() - pbase()));
    setp(buffer_, buffer_ + SIZE);
    return written ? 0 : -1;
  }

  [[gnu::noinline]] bool writeAfterHeld(std::string_view line) {
    const auto size = static_cast<std::streamsize>(line.size());
    return putAfterHeld(line.data(), size) == size && sync() == 0;
  }

  [[gnu::noinline]] std::streamsize putAfterHeld(const char* data,
                                                 std::streamsize size) {
    if (size <= epptr() - pptr()) {
      std::memcpy(pptr(), data, static_cast<size_t>(size));
      pbump(static_cast<int>(size));
      return size;
    }
    if (writeHeld() != 0) return 0;
    return platform::writeAll(fd_, data, static_cast<size_t>(size)) ? size : 0;
  }

  static constexpr size_t SIZE = 1 << 12;
  int fd_;
  char buffer_[SIZE];
};

}  // namespace

namespace {

InputBuffer& inputBuffer() {
  static InputBuffer buffer;
  return buffer;
}

}  // namespace

std::streambuf& standardInput() { return inputBuffer(); }

std::streambuf& readInputFiles(const std::vector<std::string_view>& files) {
  inputBuffer().readFrom(files);
  return inputBuffer();
}

bool readingTerminal(std::streambuf& in) {
  return &in == &inputBuffer() && inputBuffer().atTerminal();
}

void prepareLineEditor(std::streambuf& in) {
  if (&in == &inputBuffer()) inputBuffer().prepareEditor();
}

void recallFrom(std::streambuf& in, const char* from) {
  if (&in == &inputBuffer()) inputBuffer().recallFrom(from);
}

void discardUnreadInput(std::streambuf& in) {
  if (&in != &inputBuffer() || !inputBuffer().atTerminal()) return;
  inputBuffer().dropUnread();
}

void promptIs(std::streambuf& in, TextId prompt, int32_t number) {
  if (&in == &inputBuffer()) inputBuffer().promptIs(prompt, number);
}

bool refusedTypedLine(std::streambuf& in) {
  return &in == &inputBuffer() && inputBuffer().refusedLine();
}

bool errorLineWouldBeGlued(std::streambuf& in) {
  return &in == &inputBuffer() && inputBuffer().takeOpenLine() &&
         platform::errorIsTerminal();
}

std::streambuf& standardOutput() {
  static OutputBuffer buffer(platform::STANDARD_OUTPUT);
  return buffer;
}

std::streambuf& standardError() {
  static OutputBuffer buffer(platform::STANDARD_ERROR);
  return buffer;
}
