#include "web/engine.h"

#include <gtest/gtest.h>

#include "tests/json_parser.h"

namespace {

TEST(Engine, AnswersWithDocumentsFiguresMessagesAndReport) {
  const EngineAnswer a =
      runEngine("x\n5\nA 0 3\nB 2 6\nC 4 4\nD 6 5\nE 8 2\n", {});
  EXPECT_EQ(a.status, 1);  // the refused count
  ASSERT_EQ(a.documents.size(), 1u);
  ASSERT_EQ(a.messages.size(), 1u);
  EXPECT_EQ(a.messages[0],
            "输入有误：进程个数需要一个整数，读到的是“x”，请重新输入。");
  ASSERT_EQ(a.figures.size(), 1u);
  ASSERT_EQ(a.figures[0].size(), 5u);
  // As the comparison marks them: sjf best in three columns, rr in one.
  const SectionFigures& sjf = a.figures[0][1];
  EXPECT_EQ(sjf.means[0], "7.60*");
  EXPECT_EQ(sjf.means[3], "3.60");
  EXPECT_EQ(a.figures[0][3].means[3], "0.60*");
  EXPECT_EQ(a.figures[0][0].weighted[2], "2.67");  // B, third to finish
  // The report as the console prints it with -s, without the prompts.
  EXPECT_EQ(a.report.rfind("多级反馈队列：\nA (0,3)\n", 0), 0u) << a.report;
  EXPECT_EQ(a.report.find("请输入"), std::string::npos);
  JsonValue v;
  std::string error;
  ASSERT_TRUE(parseJson(answerAsJson(a), v, error)) << error;
  EXPECT_EQ(v["documents"][0]["sections"][1]["discipline"].text, "sjf");
  EXPECT_EQ(v["figures"][0][1]["means"][0].text, "7.60*");
  ASSERT_TRUE(parseJson(disciplinesAsJson(), v, error)) << error;
  EXPECT_EQ(v[0]["name"].text, "mlfq");
  EXPECT_EQ(v[0]["title"].text, "多级反馈队列");
  EXPECT_TRUE(v[0]["default"].boolean);
}

TEST(Engine, ARefusedOptionIsTheProgramsMessage) {
  const EngineAnswer a = runEngine("1\nA 0 1\n", {"--bogus"});
  EXPECT_EQ(a.status, 2);
  EXPECT_TRUE(a.documents.empty());
  ASSERT_EQ(a.messages.size(), 1u);
  EXPECT_NE(a.messages[0].find("--bogus"), std::string::npos);
}

}  // namespace
