#include "web/engine.h"

#include <sstream>

#include "app/options.h"
#include "core/fixed_texts.h"
#include "explain/json_report.h"
#include "sched/disciplines.h"

namespace {

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct Run {
  int status;
  std::string out;
  std::string err;
};

Run runProgram(const std::string& input, std::vector<std::string> arguments,
               std::initializer_list<const char*> extra) {
  arguments.insert(arguments.begin(), "sched-compare");
  for (const char* e : extra) arguments.push_back(e);
  std::vector<const char*> argv;
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  const ConsoleChoice console{true, true, nullptr, nullptr};
  const int status = runCommandLine(static_cast<int>(arguments.size()),
                                    argv.data(), in, out, err, console);
  return {status, out.str(), err.str()};
}

bool isPrompt(const std::string& line) {
  for (TextId id : {COUNT_PROMPT, LIST_PROMPT, LIST_PROMPT_PRIORITY}) {
    if (line == FIXED_TEXTS[id].utf8) return true;
  }
  return false;
}

}  // namespace

EngineAnswer runEngine(const std::string& input,
                       const std::vector<std::string>& arguments,
                       bool withReport) {
  std::vector<std::vector<SectionFigures>> figures;
  cycleFigures = &figures;
  const Run json = runProgram(input, arguments, {"-j", "-e", "utf-8"});
  cycleFigures = nullptr;
  EngineAnswer answer{json.status, linesOf(json.out), figures,
                      linesOf(json.err), ""};
  if (!withReport) return answer;
  const Run text = runProgram(input, arguments, {"-s", "-e", "utf-8"});
  for (const std::string& line : linesOf(text.out)) {
    if (!isPrompt(line)) answer.report += line + "\n";
  }
  return answer;
}

std::string answerAsJson(const EngineAnswer& answer) {
  std::string out = "{\"status\":" + std::to_string(answer.status);
  out += ",\"documents\":[";
  for (size_t i = 0; i < answer.documents.size(); ++i) {
    if (i > 0) out += ',';
    out += answer.documents[i];
  }
  out += "],\"figures\":[";
  for (size_t d = 0; d < answer.figures.size(); ++d) {
    if (d > 0) out += ',';
    out += '[';
    for (size_t s = 0; s < answer.figures[d].size(); ++s) {
      const SectionFigures& f = answer.figures[d][s];
      if (s > 0) out += ',';
      out += "{\"weighted\":[";
      for (size_t i = 0; i < f.weighted.size(); ++i) {
        if (i > 0) out += ',';
        appendJsonString(out, f.weighted[i]);
      }
      out += "],\"means\":[";
      for (int i = 0; i < MEAN_COUNT; ++i) {
        if (i > 0) out += ',';
        appendJsonString(out, f.means[i]);
      }
      out += "]}";
    }
    out += ']';
  }
  out += "],\"messages\":[";
  for (size_t i = 0; i < answer.messages.size(); ++i) {
    if (i > 0) out += ',';
    appendJsonString(out, answer.messages[i]);
  }
  out += "],\"report\":";
  appendJsonString(out, answer.report);
  out += "}";
  return out;
}

std::string disciplinesAsJson() {
  const SectionList defaults;
  std::string out = "[";
  for (int32_t i = 0; i < DISCIPLINE_COUNT; ++i) {
    const DisciplineEntry& d = DISCIPLINES[i];
    bool byDefault = false;
    for (int32_t s = 0; s < defaults.count; ++s) {
      byDefault |= defaults.rows[s] == i;
    }
    if (i > 0) out += ',';
    out += "{\"name\":";
    appendJsonString(out, d.name);
    out += ",\"title\":";
    appendJsonString(out, FIXED_TEXTS[d.title].utf8);
    out += d.usesPriority ? ",\"priority\":true" : ",\"priority\":false";
    out += byDefault ? ",\"default\":true}" : ",\"default\":false}";
  }
  return out + "]";
}
