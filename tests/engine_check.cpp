/*
 * Turns arbitrary bytes into one engine request and checks the answer. The first byte selects
 * either a framed request built from the remaining bytes or those bytes sent raw. The answer is
 * then tested in stages, and the first failed stage returns its reason. Input too short to form
 * the chosen request passes without asking the engine.
 */
#include "tests/engine_check.h"

#include <string_view>
#include <vector>

#include "tests/console_guard.h"
#include "tests/json_parser.h"
#include "web/engine.h"

namespace {

constexpr const char* QUESTIONS[] = {"run", "report", "cell", "table", "texts"};
constexpr const char* FIELDS[] = {"name", "arrival", "service", "priority"};

}  // namespace

std::string checkEngineFuzz(const uint8_t* data, size_t size) {
  if (size == 0) return "";
  const ConsoleGuard restore;
  const unsigned choice = data[0] % 6;
  std::string request;
  bool wellFormed = true;
  if (choice == 5) {
    request.assign(data + 1, data + size);
    wellFormed = false;
  } else {
    size_t at = 1;
    std::string header = QUESTIONS[choice];
    // Every other run asks for one section's trace instead, the section
    // from the same byte.
    if (choice == 0 && data[0] / 6 % 2 == 1) {
      // Byte 30 has remainder 0 by 6 and 30 / 6 = 5 is odd, so it asks for "trace 2", from 30 /
      // 12.
      header = "trace " + std::to_string(data[0] / 12 % 8);
    }
    if (choice == 2) {
      if (size < 3) return "";
      header +=
          " " + std::to_string(1 + data[1] % 100) + " " + FIELDS[data[2] % 4];
      at = 3;
    }
    std::vector<std::string> parts(1);
    for (size_t i = at; i < size; ++i) {
      if (data[i] == 0xFF) {
        parts.emplace_back();
      } else {
        parts.back() += static_cast<char>(data[i]);
      }
    }
    if (choice == 2) parts.resize(2);
    // Rounds up to whole groups of four with empty parts, so 5 parts become 8.
    if (choice == 3) parts.resize((parts.size() + 3) / 4 * 4);
    if (choice == 4) parts.clear();
    std::string body;
    for (const std::string& p : parts) {
      // The header carries each part's byte length, so parts may themselves hold blanks or
      // newlines.
      header += " " + std::to_string(p.size());
      body += p;
    }
    request = header + "\n" + body;
    // Past 400 parts a refusal is accepted, but the answer must still parse as an object.
    if (choice == 3 && parts.size() > 400) wellFormed = false;
  }
  const std::string answer = answerRequest(request);
  JsonValue v;
  std::string error;
  if (!parseJson(answer, v, error))
    return "the answer does not parse: " + error;
  if (v.kind != JsonValue::Kind::object) return "the answer is no object";
  bool refusedRequest = false;
  for (const auto& m : v.members) refusedRequest |= m.first == "error";
  if (refusedRequest) {
    return wellFormed
               ? "a well-formed request refused: " + request.substr(0, 80)
               : "";
  }
  if (choice <= 1) {
    if (v["refusals"].items.size() != v["messages"].items.size()) {
      return "refusals and messages differ in number";
    }
    for (const JsonValue& d : v["documents"].items) {
      for (const JsonValue& p : d["processes"].items) {
        if (p["shown"].text.size() > 256) {  // 32 bytes, each at most \xHH
          return "a name shown longer than cut";
        }
      }
    }
  }
  return "";
}
