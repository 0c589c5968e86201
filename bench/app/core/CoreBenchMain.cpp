#include "BenchFixtures.h"

#include "support/PakWriter.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace KitBench {

namespace {

KitTest::TempFolder& Folder() {
  static KitTest::TempFolder folder;
  return folder;
}

}  // namespace

SceneXml MakeSceneXml(std::size_t targetSize) {
  std::ostringstream out;
  std::size_t elements = 1;
  out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- generated scene -->\n<scene "
         "name=\"bench\">\n";
  for (int i = 0; out.tellp() < static_cast<std::streamoff>(targetSize) - 300; ++i) {
    out << "  <clip name=\"room_" << i << "\" x=\"" << (i % 1024) << ".5\" y=\"" << (i % 768)
        << "\" scaleX=\"1.0\" scaleY=\"1.0\" rotation=\"0\" visible=\"true\">\n"
        << "    <image name=\"bed_" << i << "\" src=\"images\\rooms\\bed_" << (i % 7)
        << ".png\" alpha=\"0.75\" blend=\"add\"/>\n"
        << "    <text name=\"label\" font=\"main\">Room &amp; board " << i << "</text>\n"
        << "    <var name=\"price\" type=\"int\" value=\"" << (i * 13 % 500) << "\"/>\n"
        << "  </clip>\n";
    elements += 4;
  }
  out << "</scene>\n";
  return {out.str(), elements};
}

const std::string& SceneXmlFile(std::size_t size, std::size_t& elements) {
  static std::map<std::size_t, std::pair<std::string, std::size_t>> files;
  auto it = files.find(size);
  if (it == files.end()) {
    const SceneXml xml = MakeSceneXml(size);
    const std::string file = Folder().File("scene_" + std::to_string(size) + ".xml");
    std::ofstream(file, std::ios::binary) << xml.text;
    it = files.emplace(size, std::make_pair(file, xml.elements)).first;
  }
  elements = it->second.second;
  return it->second.first;
}

const std::string& SceneArchivePath(std::size_t& elements) {
  static const SceneXml xml = MakeSceneXml(64u << 10);
  static const std::string path = [] {
    const std::string file = Folder().File("scenes.pak");
    KitTest::PakWriter().Add("readme.txt", "scenes").Add(kPakSceneName, xml.text).WriteTo(file);
    return file;
  }();
  elements = xml.elements;
  return path;
}

const std::string& BigArchivePath() {
  static const std::string path = [] {
    const std::string file = Folder().File("big.pak");
    std::string bytes(50u << 20, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
      bytes[i] = static_cast<char>(i * 2654435761u >> 24);
    KitTest::PakWriter().Add("small.txt", "before").Add(kBigEntryName, bytes).WriteTo(file);
    return file;
  }();
  return path;
}

}  // namespace KitBench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The table without colour, so that the figure lines printed among it
  // start clean.
  benchmark::ConsoleReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::fflush(stdout);
  return 0;
}
