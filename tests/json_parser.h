// A small JSON parser for the tests of the JSON face, written from RFC 8259
// alone: strict (no trailing commas, no leading zeros, escapes checked,
// surrogate pairs joined), so that a document it accepts is one any parser
// takes. Numbers keep their text, to compare integers exactly.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct JsonValue {
  enum class Kind { null, boolean, number, string, array, object };
  Kind kind = Kind::null;
  bool boolean = false;
  std::string text;  // a number as written, or a string decoded to UTF-8
  double number = 0;
  std::vector<JsonValue> items;
  std::vector<std::pair<std::string, JsonValue>> members;

  // The member called `name`; throws when there is none.
  const JsonValue& operator[](const char* name) const;
  const JsonValue& operator[](size_t i) const { return items.at(i); }
  const JsonValue& operator[](int i) const {
    return items.at(static_cast<size_t>(i));
  }
  bool isNull() const { return kind == Kind::null; }
  // An integer written as one; throws for any other value.
  long long integer() const;
};

// Parses the whole of `text` as one value; false (with a reason) when it is
// not exactly one JSON value, white space around it allowed.
bool parseJson(const std::string& text, JsonValue& value, std::string& error);
