/*
 * Splits the process command line into key and value words and passes each pair to
 * HandleCommandLineParam. Text claimed as a cutscene or HO argument is not split, and the line
 * counts as parsed even without arguments.
 */
#include "app/application/KitAppBase.h"

#include "app/application/CommandLineText.h"
#include "platform/system/ProcessInfo.h"

namespace Kit {

void KitAppBase::ParseProcessCommandLine() {
  std::string text;
  if (ArgumentTextOfCommandLine(GetProcessCommandLine(), text)) ParseArgumentText(text);
  mCommandLineParsed = true;
}

void KitAppBase::ParseArgumentText(const std::string& text) {
  if (ClaimCutsceneArgument(text) || ClaimHOArgument(text)) return;
  std::string key;
  std::string value;
  bool quoted = false;
  bool inValue = false;
  const auto endWord = [&] {
    if (!key.empty()) HandleCommandLineParam(key, value);
    key.clear();
    value.clear();
    inValue = false;
  };
  // For name="a b" x the closing quote ends the first word, giving name with value a b. The blank
  // behind it ends an empty word, which endWord ignores, and x ends with the text.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    bool wordEnds = false;
    if (c == '"') {
      // The quote flag survives a word's end: only a closing quote ends one.
      wordEnds = quoted;
      quoted = !quoted;
    } else if (c == ' ' && !quoted) {
      wordEnds = true;
    } else if (c == '=') {
      inValue = true;
    } else {
      (inValue ? value : key) += c;
    }
    if (wordEnds || i + 1 == text.size()) endWord();
  }
}

bool KitAppBase::ClaimCutsceneArgument(const std::string& text) {
  return text.find("/cutscene") != std::string::npos;
}

bool KitAppBase::ClaimHOArgument(const std::string& text) {
  return text.find("/HO") != std::string::npos;
}

}  // namespace Kit
