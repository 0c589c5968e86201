#pragma once

#include <string>

namespace KitBench {

// Files shared by the benchmarks of one run, made once in a temporary folder.
const std::string& SceneXmlPath();    // a 5 MB scene-like XML file
const std::string& BigArchivePath();  // an archive holding one 50 MB entry
constexpr const char* kBigEntryName = "data\\big.bin";

// Headline figures, printed as "figure <name> <value> <unit>" after the run.
void RecordThroughput(const std::string& benchmark, double bytesPerSecond);
double RecordedThroughput(const std::string& benchmark);

}  // namespace KitBench
