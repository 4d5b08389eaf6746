/*
 * Generates hint and text tables of any size for tests. Both public functions hand Table a root
 * element name and a lambda that appends one entry, and Table adds the XML header and the closing
 * tag.
 */
#include "support/large_tables.h"

namespace testing_support {

namespace {

constexpr const char* kLanguages[] = {"en", "ru", "es"};

template <class Entry>
std::string Table(std::size_t count, const char* root, Entry entry) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<";
  xml += root;
  xml += ">\n";
  // An estimate, not a limit: entry 0 takes 189 bytes in the hints table and 248 in the texts
  // table, and the string still grows when needed.
  xml.reserve(count * 200);
  // Numbering starts at 0, so a count of 3 gives hint_0 to hint_2, and 0 gives an empty root
  // element.
  for (std::size_t i = 0; i < count; ++i) entry(xml, std::to_string(i));
  xml += "</";
  xml += root;
  xml += ">\n";
  return xml;
}

}  // namespace

std::string LargeHintsTable(std::size_t count) {
  return Table(count, "ArrayOfPopUp", [](std::string& xml, const std::string& n) {
    xml += "  <PopUp name=\"hint_" + n + "\">\n    <Hints>\n";
    for (const char* language : kLanguages) {
      xml += "      <Hint language=\"" + std::string(language) + "\">text " + n + " " + language +
             "</Hint>\n";
    }
    xml += "    </Hints>\n  </PopUp>\n";
  });
}

std::string LargeTextsTable(std::size_t count) {
  return Table(count, "ArrayOfLocalizationForText", [](std::string& xml, const std::string& n) {
    xml += "  <LocalizationForText id=\"label_" + n + "\">\n    <Languages>\n";
    for (const char* language : kLanguages) {
      xml += "      <Language language=\"" + std::string(language) + "\">text " + n + " " +
             language + "</Language>\n";
    }
    xml += "    </Languages>\n  </LocalizationForText>\n";
  });
}

}  // namespace testing_support
