// XML files as every reader of the game opens them: the manifest's forced
// single-byte text, and text whose byte-order mark chooses the encoding.
#include "FuzzInput.h"

#include "app/core/UTFReader.h"
#include "app/core/XMLElement.h"
#include "app/core/XMLParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = KitFuzz::WriteInput(data, size, "input.xml");
  for (const bool forced : {true, false}) {
    Kit::XMLParser parser;
    if (!parser.OpenFile(path, forced ? Kit::UTFReader::Ansi : Kit::UTFReader::Utf8, forced))
      continue;
    Kit::XMLElement element;
    while (parser.NextElement(element)) {
      std::string value;
      element.GetAttribute("id", value);
    }
    parser.GetCurrentLineNum();
  }
  return 0;
}
