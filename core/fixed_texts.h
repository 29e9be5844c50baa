// The program's fixed Chinese texts (prompts, section headers, error messages),
// each held once in GBK and once in UTF-8.
#pragma once

struct FixedText {
  const char* gbk;
  const char* utf8;
};

enum TextId {
  COUNT_PROMPT,
  LIST_PROMPT,
  MLFQ_HEADER,
  SJF_HEADER,
  FCFS_HEADER,
  RR_HEADER,
  FRR_HEADER,
  COUNT_OUT_OF_RANGE,
  NOT_AN_INTEGER,
  NEGATIVE_SERVICE,
  TIME_OUT_OF_RANGE,
  READ_FAILED,
  WRITE_FAILED,
  FIXED_TEXT_COUNT
};

extern const FixedText FIXED_TEXTS[FIXED_TEXT_COUNT];
