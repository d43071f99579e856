#pragma once
// A generator's output as (path under assets/, bytes) pairs in a fixed order,
// and the whole program of a generator that writes them:
//   TOOL ASSETS   writes every file (folders created as needed)
// The output is the same run after run; the committed files are its output.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace assetgen {

struct GeneratedFile {
    std::string path;  // relative to assets/, e.g. "Meshes/OilDrum.obj"
    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> Bytes(const std::string& text);
/// JSON (members in the order written) as the committed assets print it: one
/// space of indent, a last newline.
std::vector<uint8_t> Bytes(const nlohmann::ordered_json& j);

/// A generator's main: writes what `generate` makes under argv[1]; 2 on a
/// bad command line, 1 when a file cannot be written.
int WriteGeneratedFiles(int argc, char** argv, const char* tool,
                        std::vector<GeneratedFile> (*generate)());

}  // namespace assetgen
