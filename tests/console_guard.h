// Puts the writers' streams back as they were when a test helper that pointed
// them at its own local streams returns, so no later line reaches a dead one.
#pragma once

#include "core/line_writers.h"

class ConsoleGuard {
 public:
  ConsoleGuard() : saved_(currentConsole()) {}
  ~ConsoleGuard() {
    setConsole(*saved_.out, *saved_.err, saved_.utf8Out, saved_.utf8Err);
    setConsoleTextWriters(saved_.textOut, saved_.textErr);
  }
  ConsoleGuard(const ConsoleGuard&) = delete;
  ConsoleGuard& operator=(const ConsoleGuard&) = delete;

 private:
  const ConsoleSetting saved_;
};
