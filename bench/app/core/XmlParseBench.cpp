// The XML parser against pugixml on the game's own files: a menu
// (MenuExitDialog.xml), a level (Level_00.xml), the text table (Text.xml)
// and a 5 MB file built from the level. Each file is read from disk once;
// every parse on either side is then given a fresh copy of the same bytes,
// made before its clock starts, and the two sides are timed in turns, in
// alternating order, the best of many rounds each.
//
// Two kinds of work are timed. Parse only: every element is found and
// counted. Read all: every element's name, every attribute's name and
// value and every text is read as the game reads them (our text decoded
// into the game's wide string, reused from text to text as the text table
// does). Each side sums a hash of everything it
// read; the two sums and the element counts must agree, so neither side
// can skip work the other does.
//
// pugixml keeps one document and a warm allocator: the pages it frees stay
// with it for the next parse instead of going back to the C library, which
// would hand large blocks back to the system and take a page fault for each
// page again. Without that, its side would mostly time the system's work.

#include "BenchFigures.h"
#include "app/core/XMLParser.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// pugixml's memory: blocks it frees are kept, by size, for its next
// request of that size. Each block carries its size in a header kept as
// large as the strictest alignment.
struct WarmPool {
  static constexpr std::size_t kHeader = alignof(std::max_align_t);
  std::unordered_map<std::size_t, std::vector<void*>> free;

  static void* Allocate(std::size_t size) {
    std::vector<void*>& kept = Get().free[size];
    if (!kept.empty()) {
      void* block = kept.back();
      kept.pop_back();
      return block;
    }
    auto* raw = static_cast<char*>(std::malloc(size + kHeader));
    if (raw == nullptr) return nullptr;
    *reinterpret_cast<std::size_t*>(raw) = size;
    return raw + kHeader;
  }
  static void Deallocate(void* block) {
    if (block == nullptr) return;
    const std::size_t size = *reinterpret_cast<std::size_t*>(static_cast<char*>(block) - kHeader);
    Get().free[size].push_back(block);
  }
  static WarmPool& Get() {
    static WarmPool pool;
    return pool;
  }
};

// What one parse found: its elements, and a hash of everything read. The
// hash is a sum over the texts read, so that the order the two parsers
// give attributes in does not matter.
struct Tally {
  long elements = -1;
  std::uint64_t hash = 0;
  bool operator==(const Tally&) const = default;
};

template <class Unit>
std::uint64_t HashOf(char kind, const Unit* text, std::size_t length) {
  std::uint64_t h = 1469598103934665603ull ^ static_cast<unsigned char>(kind);
  for (std::size_t i = 0; i < length; ++i)
    h = (h ^ static_cast<std::uint64_t>(text[i] & 0xFFFF)) * 1099511628211ull;
  return h;
}

std::uint64_t HashOf(char kind, const char* text) {
  return HashOf(kind, reinterpret_cast<const unsigned char*>(text), std::strlen(text));
}

enum class Work { ParseOnly, ReadAll };

Tally ParseKit(std::vector<char> bytes, int encoding, Work work) {
  Kit::XMLParser parser;
  parser.OpenBuffer("bench.xml", std::move(bytes), encoding);
  Kit::XMLElement element;
  Tally tally;
  tally.elements = 0;
  // As the game's text table reads its texts: into one string, reused.
  std::wstring text;
  while (parser.NextElement(element)) {
    if (element.mType == Kit::XMLElement::TYPE_START) ++tally.elements;
    if (work == Work::ParseOnly) continue;
    if (element.mType == Kit::XMLElement::TYPE_START) {
      tally.hash += HashOf('n', element.GetName());
      for (const auto& [name, value] : element.GetAttributes())
        tally.hash += HashOf('a', name) + HashOf('v', value);
    } else if (element.mType == Kit::XMLElement::TYPE_TEXT) {
      element.GetValueW(text);
      tally.hash += HashOf('t', text.data(), text.size());
    }
  }
  if (parser.HasFailed()) tally.elements = -1;
  return tally;
}

void Walk(const pugi::xml_node& node, Work work, Tally& tally) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_pcdata && work == Work::ReadAll) {
      tally.hash += HashOf('t', child.value());
      continue;
    }
    if (child.type() != pugi::node_element) continue;
    ++tally.elements;
    if (work == Work::ReadAll) {
      tally.hash += HashOf('n', child.name());
      for (pugi::xml_attribute a = child.first_attribute(); a; a = a.next_attribute())
        tally.hash += HashOf('a', a.name()) + HashOf('v', a.value());
    }
    Walk(child, work, tally);
  }
}

Tally ParsePugixml(std::vector<char> bytes, Work work) {
  static pugi::xml_document document;
  Tally tally;
  if (!document.load_buffer_inplace(bytes.data(), bytes.size())) return tally;
  tally.elements = 0;
  Walk(document, work, tally);
  // The nodes point into bytes, which go now.
  document.reset();
  return tally;
}

// A fresh copy of the file's bytes, with room for the zero our parser puts
// after them, as the game's file reads leave.
std::vector<char> FreshCopy(const std::string& bytes) {
  std::vector<char> copy;
  copy.reserve(bytes.size() + 1);
  copy.assign(bytes.begin(), bytes.end());
  return copy;
}

// Times both sides on bytes and prints the ratio of pugixml's time to ours
// (above 1: ours is faster).
void Compare(benchmark::State& state, const std::string& bytes, int encoding, Work work,
             const char* figure, int rounds) {
  if (bytes.empty()) {
    KitBench::PrintUnchecked(figure, "the game's file could not be read");
    state.SkipWithError("no file");
    return;
  }
  pugi::set_memory_management_functions(WarmPool::Allocate, WarmPool::Deallocate);
  double kit = 1e30, pugi = 1e30;
  bool right = true;
  for (auto _ : state) {
    for (int round = 0; round < rounds && right; ++round) {
      Tally a, b;
      const auto timeKit = [&] {
        std::vector<char> copy = FreshCopy(bytes);
        kit = std::min(kit,
                       KitBench::SecondsOf([&] { a = ParseKit(std::move(copy), encoding, work); }));
      };
      const auto timePugi = [&] {
        std::vector<char> copy = FreshCopy(bytes);
        pugi =
            std::min(pugi, KitBench::SecondsOf([&] { b = ParsePugixml(std::move(copy), work); }));
      };
      if (round % 2 == 0) {
        timeKit();
        timePugi();
      } else {
        timePugi();
        timeKit();
      }
      right = a.elements > 0 && a == b;
    }
  }
  if (!right) {
    KitBench::PrintUnchecked(figure, "the two parsers read different elements or texts");
    state.SkipWithError("different readings");
    return;
  }
  state.counters["kit_us"] = kit * 1e6;
  state.counters["pugixml_us"] = pugi * 1e6;
  KitBench::PrintFigure(figure, pugi / kit, "ratio");
}

std::string ReadGameFile(const char* relative) {
  std::ifstream in(std::string(KIT_SOURCE_DATA_DIR) + "/" + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::string& Menu() {
  static const std::string bytes = ReadGameFile("Game/properties/menu/MenuExitDialog.xml");
  return bytes;
}

const std::string& Level() {
  static const std::string bytes = ReadGameFile("Game/properties/level/Level_00.xml");
  return bytes;
}

const std::string& TextTable() {
  static const std::string bytes = ReadGameFile("Game_en/properties/localized/Text.xml");
  return bytes;
}

// The level's scene body repeated inside one scene until the file holds
// 5 MB.
const std::string& BigLevel() {
  static const std::string bytes = [] {
    const std::string& level = Level();
    const std::size_t open = level.find("<scene>");
    const std::size_t close = level.rfind("</scene>");
    if (open == std::string::npos || close == std::string::npos) return std::string();
    const std::string body = level.substr(open + 7, close - open - 7);
    std::string big = level.substr(0, open + 7);
    while (big.size() < (5u << 20)) big += body;
    return big + "</scene>\n";
  }();
  return bytes;
}

struct Case {
  const char* name;
  const std::string& (*bytes)();
  int encoding;  // as the game opens the file
  int rounds;
};

const Case kCases[] = {
    {"menu", Menu, Kit::UTFReader::Ansi, 6000},
    {"level", Level, Kit::UTFReader::Ansi, 600},
    {"text", TextTable, Kit::UTFReader::Utf8, 2000},
    {"5mb", BigLevel, Kit::UTFReader::Ansi, 16},
};

void RegisterCases() {
  for (const Case& c : kCases) {
    for (const Work work : {Work::ParseOnly, Work::ReadAll}) {
      const std::string suffix = work == Work::ParseOnly ? "" : "_read_all";
      const std::string figure = std::string("xml_parse_vs_pugixml_") + c.name + suffix;
      benchmark::RegisterBenchmark(("XmlParse/" + std::string(c.name) + suffix).c_str(),
                                   [c, work, figure](benchmark::State& state) {
                                     Compare(state, c.bytes(), c.encoding, work, figure.c_str(),
                                             c.rounds);
                                   })
          ->Iterations(1);
    }
  }
}

const int kRegistered = (RegisterCases(), 0);

}  // namespace
