// The program's fixed Chinese texts (prompts, section headers, error messages
// and the pieces that error lines are built from), each held once in GBK and
// once in UTF-8.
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
  COUNT_NOT_AN_INTEGER,
  PROCESS_NOT_AN_INTEGER,
  ARRIVAL_NOT_AN_INTEGER,
  SERVICE_NOT_AN_INTEGER,
  TOKEN_RETRY,
  COUNT_OUT_OF_RANGE,
  RETRY,
  NEGATIVE_SERVICE,
  NEGATIVE_SERVICE_NAME,
  NEGATIVE_SERVICE_VALUE,
  TIME_OUT_OF_RANGE,
  NAME_TOO_LONG,
  NAME_TOO_LONG_TAIL,
  LIST_CUT_SHORT,
  LIST_CUT_SHORT_TAIL,
  ELLIPSIS,
  READ_FAILED,
  WRITE_FAILED,
  FIXED_TEXT_COUNT
};

extern const FixedText FIXED_TEXTS[FIXED_TEXT_COUNT];
