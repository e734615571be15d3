/*
 * Checks how script text is split into commands before any of them is run. ParseScript yields one
 * entry per line that holds words, each with its line number, its words and its source text, or
 * else an error that names the file and line. LoadScript does the same for a file on disk, with
 * errors of its own for paths that cannot be read as a script.
 */
#include "engine/automation/Script.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace engine {
namespace {

TEST(ScriptParse, WordsQuotesCommentsAndBlankLines) {
  // The text begins with a UTF-8 byte order mark and has one line ending in "\r\n". Neither may
  // leak into a word, or the first comment and the "3" would be misread.
  const char* text =
      "\xEF\xBB\xBF# a walkthrough\n"
      "\n"
      "frames 3\r\n"
      "   tap   Canvas/Demo/Button   # trailing comment\n"
      "expect text counter \"Clicks: 2\"\n"
      "expect text title \"say \\\"hi\\\" \\\\ there # not a comment\"\n"
      "expect text empty \"\"\n";
  ScriptParse p = ParseScript(text, "demo.txt");
  ASSERT_TRUE(p.ok()) << p.error;
  const auto& c = p.script.commands;
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(c[0].line, 3);
  EXPECT_EQ(c[0].words, (std::vector<std::string>{"frames", "3"}));
  EXPECT_EQ(c[1].line, 4);
  EXPECT_EQ(c[1].words, (std::vector<std::string>{"tap", "Canvas/Demo/Button"}));
  // The source text loses its indentation and trailing comment but keeps the spacing between
  // words.
  EXPECT_EQ(c[1].text, "tap   Canvas/Demo/Button");
  EXPECT_EQ(c[2].words, (std::vector<std::string>{"expect", "text", "counter", "Clicks: 2"}));
  EXPECT_EQ(c[3].words[3], "say \"hi\" \\ there # not a comment");
  // A pair of quotes with nothing inside is still a word, so an argument can be empty.
  EXPECT_EQ(c[4].words, (std::vector<std::string>{"expect", "text", "empty", ""}));
  // A '#' inside a word is part of it.
  ScriptParse q = ParseScript("tap a#b", "x");
  ASSERT_TRUE(q.ok());
  EXPECT_EQ(q.script.commands[0].words[1], "a#b");
}

TEST(ScriptParse, ErrorsNameFileAndLine) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"frames 1\nexpect text a \"open\n", "script s.txt:2: unterminated quoted string"},
      {"tap x\n\n\ntap ab\"c\"\n", "script s.txt:4: quote inside a word"},
      {"expect text a \"b\"c\n", "script s.txt:1: text right after a closing quote"},
  };
  for (const Case& c : cases) {
    ScriptParse p = ParseScript(c.text, "s.txt");
    EXPECT_FALSE(p.ok());
    EXPECT_EQ(p.error.rfind(c.expected, 0), 0u) << p.error;
  }
}

TEST(ScriptParse, MissingFileIsAnError) {
  ScriptParse p = LoadScript("/nonexistent/dir/script.txt");
  EXPECT_FALSE(p.ok());
  EXPECT_NE(p.error.find("cannot open"), std::string::npos);
}

TEST(ScriptParse, AFolderIsAnErrorNotAnEmptyScript) {
  // On Linux a folder can be opened for reading and only the reads fail, which would look like a
  // file without commands.
  const std::string dir = std::filesystem::temp_directory_path().string();
  ScriptParse p = LoadScript(dir);
  EXPECT_FALSE(p.ok());
  EXPECT_EQ(p.error, "script " + dir + ": is a folder, not a script file");
}

}  // namespace
}  // namespace engine
