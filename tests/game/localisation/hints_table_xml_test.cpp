// The hints table's exchange format and its loader, on plain tables.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/localisation/hint_table.h"
#include "game/localisation/hints_table_xml.h"
#include "support/test_paths.h"

namespace game {
namespace {

// Sends hint tables through the XML writer, the parser and the loader, in memory and through files
// in fresh temporary folders, and checks the resulting texts, log lines and errors. Most tests
// build a PopUp vector, load XML into it with LoadFrom or LoadHintsTableFile, and compare its
// texts by position through XmlHintTexts. The loader changes the given vector in place, so each
// test or table row starts from its own. LogLines gathers the reported lines, which lets a test
// tell a finished load from one that stopped midway.
struct LogLines {
  std::vector<std::string> lines;
  // The returned sink holds a pointer to this object, so the LogLines must outlive every call made
  // through the sink and must not be moved in between.
  LogSink Sink() {
    return [this](const std::string& line) { lines.push_back(line); };
  }
  // Compares whole lines. A check that a line is absent therefore proves nothing about a longer
  // line that merely contains it.
  bool Has(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

// Fills the entries by position. This counts on PopUp(name) creating three entries in the order
// en, ru, es; another order would put the texts under the wrong languages.
PopUp MakeXmlHint(const std::string& name, const std::string& en, const std::string& ru,
                  const std::string& es) {
  PopUp popUp(name);
  popUp.displayedTexts[0].text = en;
  popUp.displayedTexts[1].text = ru;
  popUp.displayedTexts[2].text = es;
  return popUp;
}

// Keeps the order of the entries and drops their languages, so comparing two results also compares
// how many entries each hint has.
std::vector<std::string> XmlHintTexts(const PopUp& popUp) {
  std::vector<std::string> texts;
  for (const DisplayedText& entry : popUp.displayedTexts) texts.push_back(entry.text);
  return texts;
}

// Parses first and loads second, so XML that does not parse returns its error before popUps is
// touched. Without a log the loader gets an empty LogSink, which it has to accept.
engine::Result<void> LoadFrom(const std::string& xml, std::vector<PopUp>& popUps,
                              LogLines* log = nullptr) {
  engine::Result<HintsDocument> document = ParseHintsTable(xml);
  if (!document) return document.error();
  return LoadHintsTable(*document, popUps, log ? log->Sink() : LogSink());
}

TEST(HintsTableXml, WriterGivesDeclarationIndentationAndEscapedTexts) {
  // One hint covers three forms of output: characters that need escaping, an empty text written as
  // a self-closed element, and a plain text.
  std::vector<PopUp> popUps = {MakeXmlHint("Closed", "Fish & <chips>", "", "Cerrado")};
  // The whole output is compared, so indentation, the order of languages and the final line break
  // are all part of the format.
  EXPECT_EQ(WriteHintsTable(popUps),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<ArrayOfPopUp>\n"
            "  <PopUp name=\"Closed\">\n"
            "    <Hints>\n"
            "      <Hint language=\"en\">Fish &amp; &lt;chips&gt;</Hint>\n"
            "      <Hint language=\"ru\" />\n"
            "      <Hint language=\"es\">Cerrado</Hint>\n"
            "    </Hints>\n"
            "  </PopUp>\n"
            "</ArrayOfPopUp>\n");
}

TEST(HintsTableXml, EmptyEntryListIsAnEmptyHintsElement) {
  PopUp bare("Bare");
  // A new PopUp already has its language entries, so they must be cleared to reach the empty list.
  bare.displayedTexts.clear();
  const std::string xml = WriteHintsTable({bare});
  EXPECT_NE(xml.find("<Hints />"), std::string::npos) << xml;
}

TEST(HintsTableXml, ExportThenImportLeavesEveryTextUnchanged) {
  // Each text is one that a careless writer or reader would change: quotes in an attribute, spaces
  // at the ends or alone, a line break, a tab, and a CDATA end mark. The text "&amp;" has to be
  // escaped once more on writing, or it would come back as a bare "&".
  const std::vector<PopUp> original = {
      MakeXmlHint("Quote\"d & 'odd' <name>", "a < b && c > d", "Дверь закрыта.",
                  "¿Está cerrada? ¡Sí!"),
      MakeXmlHint("Lines", "first line\nsecond line", "  leading and trailing  ", "   "),
      MakeXmlHint("Code", "The code is #.", "Код: #", ""),
      MakeXmlHint("Entities", "&amp; stays literal", "]]> and <![CDATA[", "tab\there"),
  };
  const std::filesystem::path dir = testing_support::FreshTempDir("hints-roundtrip");
  LogLines saveLog;
  ASSERT_TRUE(SaveHintsTableFile(dir / "hints.xml", original, saveLog.Sink()));
  // Comparing the full list shows that a save reports exactly one line.
  EXPECT_EQ(saveLog.lines, std::vector<std::string>{"Hints are saved!!!"});

  std::vector<PopUp> reloaded;
  // The new hints get only their names, so each text compared below must have come from the file.
  // Their number equals that of the file's nodes, which is why the load log holds no line about
  // the count.
  for (const PopUp& popUp : original) reloaded.emplace_back(popUp.name);
  LogLines loadLog;
  ASSERT_TRUE(LoadHintsTableFile(dir / "hints.xml", reloaded, loadLog.Sink()));
  ASSERT_EQ(reloaded.size(), original.size());
  for (std::size_t i = 0; i < original.size(); ++i) {
    EXPECT_EQ(reloaded[i].name, original[i].name);
    EXPECT_EQ(XmlHintTexts(reloaded[i]), XmlHintTexts(original[i])) << original[i].name;
  }
  EXPECT_EQ(loadLog.lines, std::vector<std::string>{"Hints are loaded!!!"});
}

TEST(HintsTableXml, EntriesAreMatchedByLanguageNotByPosition) {
  std::vector<PopUp> popUps = {PopUp("Closed")};
  // The file lists es, ru, en, while the check below expects en, ru, es: the language attribute
  // picks the slot and the table keeps its own order.
  ASSERT_TRUE(LoadFrom(R"(<ArrayOfPopUp><PopUp name="Closed"><Hints>
        <Hint language="es">Cerrado</Hint>
        <Hint language="ru">Закрыто</Hint>
        <Hint language="en">Closed</Hint>
      </Hints></PopUp></ArrayOfPopUp>)",
                       popUps));
  EXPECT_EQ(XmlHintTexts(popUps[0]), (std::vector<std::string>{"Closed", "Закрыто", "Cerrado"}));
}

TEST(HintsTableXml, UnknownHintIsAppendedAndUnmentionedHintsKeepTheirTexts) {
  std::vector<PopUp> popUps = {MakeXmlHint("Open", "Open", "Открыто", "Abierto"),
                               MakeXmlHint("Closed", "Closed", "Закрыто", "Cerrado")};
  // The exchange format has no such number, so the value can only survive if the loader leaves
  // fields other than the texts alone.
  popUps[0].showLimit = 4;
  LogLines log;
  ASSERT_TRUE(LoadFrom(R"(<?xml version="1.0"?>
      <ArrayOfPopUp xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"
                    xmlns:xsd="http://www.w3.org/2001/XMLSchema">
        <PopUp name="NoInternet"><Hints>
          <Hint language="en">No connection</Hint><Hint language="es">Sin conexión</Hint>
        </Hints></PopUp>
      </ArrayOfPopUp>)",
                       popUps, &log));
  ASSERT_EQ(popUps.size(), 3u);
  EXPECT_EQ(XmlHintTexts(popUps[0]), (std::vector<std::string>{"Open", "Открыто", "Abierto"}));
  EXPECT_EQ(popUps[0].showLimit, 4);
  EXPECT_EQ(popUps[2].name, "NoInternet");
  // The file gives this hint no Russian entry. The appended hint still has all three slots, with
  // the middle one tagged ru and left empty.
  EXPECT_EQ(XmlHintTexts(popUps[2]),
            (std::vector<std::string>{"No connection", "", "Sin conexión"}));
  EXPECT_EQ(popUps[2].displayedTexts[1].language, Languages::ru);
  // The file has one node and the table began with two hints, so the count line is logged, ahead
  // of the success line. It is a notice and does not make the load fail.
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"xmlNodeList.Count < popUps.Count", "Hints are loaded!!!"}));
}

// A text is read whole however the file splits it: runs of text, CDATA sections and
// the text of elements inside it, in the order they come.
TEST(HintsTableXml, ATextIsEverythingInsideItsHintInOrder) {
  struct Case {
    const char* inside;
    const char* text;
  };
  // The parts are joined with nothing between them: "a<b>bold</b>c" gives "a", "bold" and "c", so
  // "aboldc". Entities are decoded in ordinary text but stay literal inside CDATA, and a text of
  // spaces alone is kept.
  const Case cases[] = {
      {"plain", "plain"},
      {"", ""},
      {"   ", "   "},
      {"<![CDATA[<b>&amp;</b>]]>", "<b>&amp;</b>"},
      {"before<![CDATA[<mid>]]>after", "before<mid>after"},
      {"a<b>bold</b>c", "aboldc"},
      {"<b>bold</b>tail", "boldtail"},
      {"x<b>y<i>z</i>w</b>v", "xyzwv"},
      {"one&amp;two&#10;three", "one&two\nthree"},
  };
  for (const Case& c : cases) {
    std::vector<PopUp> popUps = {PopUp("Open")};
    const std::string xml = std::string("<ArrayOfPopUp><PopUp name=\"Open\"><Hints>") +
                            "<Hint language=\"ru\">" + c.inside +
                            "</Hint></Hints></PopUp></ArrayOfPopUp>";
    ASSERT_TRUE(LoadFrom(xml, popUps)) << c.inside;
    EXPECT_EQ(popUps[0].displayedTexts[1].text, c.text) << c.inside;
  }
}

// Lines are those of the file as written: line breaks inside tags, Windows line ends
// and texts that the reader decodes (entities, line ends) do not move them.
TEST(HintsTableXml, ErrorsNameTheLineOfTheFileAsWritten) {
  struct Case {
    const char* what;
    const char* xml;
    const char* place;
  };
  const Case cases[] = {
      {"BreaksInTagsAndTexts",
       "<ArrayOfPopUp>\n<PopUp\n name=\"A\"><Hints>\n<Hint\nlanguage=\"en\">a&amp;\nb\n</Hint>\n"
       "<Hint>x</Hint></Hints></PopUp></ArrayOfPopUp>",
       "line 8: Hint of \"A\" without a language"},
      {"WindowsLineEnds",
       "<ArrayOfPopUp>\r\n<PopUp\r\n name=\"A\"><Hints>\r\n<Hint\r\nlanguage=\"en\">a&amp;\r\nb"
       "\r\n</Hint>\r\n<Hint>x</Hint></Hints></PopUp></ArrayOfPopUp>",
       "line 8: Hint of \"A\" without a language"},
      {"ManyTextsBefore",
       "<ArrayOfPopUp>\n<PopUp name=\"A\"><Hints><Hint language=\"en\">&lt;1&gt;\n&lt;2&gt;\n"
       "&lt;3&gt;</Hint></Hints></PopUp>\n<PopUp name=\"B\"><Hints><Hint language=\"fr\">x</Hint>"
       "</Hints></PopUp></ArrayOfPopUp>",
       "line 5: hint \"B\" has no entry for language \"fr\""},
      {"BrokenXml", "<ArrayOfPopUp>\r\n<PopUp\r\nname=\"A&amp;\r\nB\">\r\n<Hints>\r\n</PopUp>",
       "line 6: "},
  };
  for (const Case& c : cases) {
    std::vector<PopUp> popUps = {PopUp("A")};
    const engine::Result<void> result = LoadFrom(c.xml, popUps);
    ASSERT_FALSE(result) << c.what;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It leaves the rest of the place open, as for BrokenXml, where only the line number is fixed.
    EXPECT_EQ(result.error().place.rfind(c.place, 0), 0u) << c.what << ": " << result.error().place;
  }
}

TEST(HintsTableXml, OtherRootSelectsNothingAndIsNoError) {
  std::vector<PopUp> popUps = {MakeXmlHint("Open", "Open", "Открыто", "Abierto")};
  LogLines log;
  // The PopUp here has the right shape but sits under a root of another name. No node is selected,
  // the old text stays, and the load still ends with its success line.
  ASSERT_TRUE(LoadFrom(R"(<Hints><PopUp name="Open"><Hints><Hint language="en">X</Hint></Hints>
                          </PopUp></Hints>)",
                       popUps, &log));
  EXPECT_EQ(XmlHintTexts(popUps[0])[0], "Open");
  EXPECT_TRUE(log.Has("Hints are loaded!!!"));
}

TEST(HintsTableXml, LoadDoesNotRefreshTheCurrentText) {
  std::vector<PopUp> popUps = {MakeXmlHint("Open", "Open", "Открыто", "Abierto")};
  // SelectHintTexts fills displayedText from the entry of the given language. Loading changes only
  // the entries, so whoever loads a table must select again before the new text shows.
  SelectHintTexts(popUps, Languages::en);
  ASSERT_TRUE(LoadFrom(
      R"(<ArrayOfPopUp><PopUp name="Open"><Hints><Hint language="en">Opened</Hint></Hints></PopUp></ArrayOfPopUp>)",
      popUps));
  EXPECT_EQ(popUps[0].displayedText, "Open");
  SelectHintTexts(popUps, Languages::en);
  EXPECT_EQ(popUps[0].displayedText, "Opened");
}

// One broken input. A null xml writes no file, while an empty string writes a file of zero length;
// both are tested.
struct HintsFailureCase {
  const char* what;
  const char* xml;  // nullptr: no file at all
};

// GoogleTest finds this by argument type, so it has to stay in the same namespace as
// HintsFailureCase. Failure output then shows the short label.
void PrintTo(const HintsFailureCase& c, std::ostream* os) {
  *os << c.what;
}

class HintsTableFailure : public testing::TestWithParam<HintsFailureCase> {};

TEST_P(HintsTableFailure, IsNodeNotFoundKeepsEarlierTextsAndLogsNoSuccess) {
  const HintsFailureCase& c = GetParam();
  const std::filesystem::path dir = testing_support::FreshTempDir("hints-failure");
  const std::filesystem::path path = dir / "hints.xml";
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before it is loaded.
  if (c.xml != nullptr) std::ofstream(path) << c.xml;
  std::vector<PopUp> popUps = {MakeXmlHint("Open", "Open", "Открыто", "Abierto")};
  LogLines log;
  const engine::Result<void> result = LoadHintsTableFile(path, popUps, log.Sink());
  EXPECT_FALSE(result.ok());
  // All these failures share one message, and what went wrong is told by the place, which must not
  // be empty.
  EXPECT_EQ(result.error().message, "Node not found.");
  EXPECT_FALSE(result.error().place.empty());
  EXPECT_FALSE(log.Has("Hints are loaded!!!"));
  EXPECT_FALSE(log.Has("xmlNodeList.Count < popUps.Count"));
  // A first, good node of every broken file sets this text before the failure.
  if (c.xml != nullptr && std::string(c.xml).find("Opened early") != std::string::npos) {
    // Nodes are applied one after another and not rolled back, so a failed load can leave the
    // table partly updated. The malformed case has no such node, because it fails in parsing,
    // before anything is applied.
    EXPECT_EQ(popUps[0].displayedTexts[0].text, "Opened early");
  }
}

// A macro and not a constant, because the cases below rely on the compiler joining adjacent string
// literals.
#define GOOD_HINTS_FIRST \
  "<PopUp name=\"Open\"><Hints><Hint language=\"en\">Opened early</Hint></Hints></PopUp>"

// The label in each row becomes part of the test name, so labels must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, HintsTableFailure,
    testing::Values(
        HintsFailureCase{"MissingFile", nullptr}, HintsFailureCase{"EmptyFile", ""},
        HintsFailureCase{"MalformedXml", "<ArrayOfPopUp><PopUp name=\"Open\"></ArrayOfPopUp>"},
        HintsFailureCase{"PopUpWithoutName", "<ArrayOfPopUp>" GOOD_HINTS_FIRST
                                             "<PopUp><Hints /></PopUp></ArrayOfPopUp>"},
        HintsFailureCase{"HintWithoutLanguage", "<ArrayOfPopUp>" GOOD_HINTS_FIRST
                                                "<PopUp name=\"X\"><Hints><Hint>t</Hint></Hints>"
                                                "</PopUp></ArrayOfPopUp>"},
        HintsFailureCase{"HintWithUnknownLanguage",
                         "<ArrayOfPopUp>" GOOD_HINTS_FIRST
                         "<PopUp name=\"Open\"><Hints><Hint language=\"fr\">Ouvert</Hint></Hints>"
                         "</PopUp></ArrayOfPopUp>"},
        HintsFailureCase{"LanguageNameIsCaseSensitive",
                         "<ArrayOfPopUp>" GOOD_HINTS_FIRST
                         "<PopUp name=\"Open\"><Hints><Hint language=\"EN\">Open</Hint></Hints>"
                         "</PopUp></ArrayOfPopUp>"}),
    [](const testing::TestParamInfo<HintsFailureCase>& info) { return info.param.what; });

TEST(HintsTableXml, WriteFailureIsPassedOnAndNotLogged) {
  const std::filesystem::path dir = testing_support::FreshTempDir("hints-write");
  LogLines log;
  // The folder is not created first, so the write has to fail. The message must name the path and
  // differ from the one that failed loads use.
  const engine::Result<void> result =
      SaveHintsTableFile(dir / "missing-folder" / "hints.xml", {PopUp("A")}, log.Sink());
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.error().message, "Node not found.");
  EXPECT_NE(result.error().message.find("missing-folder"), std::string::npos);
  EXPECT_TRUE(log.lines.empty());
}

TEST(HintsTableXml, SaveReplacesAnExistingTableWhole) {
  const std::filesystem::path dir = testing_support::FreshTempDir("hints-replace");
  const std::filesystem::path path = dir / "hints.xml";
  // The old content is far longer than the new table. If the file were overwritten without being
  // shortened, the leftover characters would break the load below.
  std::ofstream(path) << std::string(10000, 'x');
  ASSERT_TRUE(SaveHintsTableFile(path, {MakeXmlHint("A", "a", "а", "a")}, {}));
  std::vector<PopUp> popUps;
  ASSERT_TRUE(LoadHintsTableFile(path, popUps, {}));
  ASSERT_EQ(popUps.size(), 1u);
  EXPECT_EQ(popUps[0].name, "A");
  // A single entry in the folder shows that saving leaves no helper file beside the table.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

}  // namespace
}  // namespace game
