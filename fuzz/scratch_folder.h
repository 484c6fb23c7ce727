// A temporary folder that lives as long as the fuzzer process, and whole-file writes into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzing {

// Created on first use under $TMPDIR (or /tmp) and removed at a normal exit; libFuzzer often
// ends without one, so scripts/fuzz points TMPDIR into the run folder.
const std::string& scratchFolder();

// Replaces the file at path with exactly these bytes, creating its parent folders.
void writeWholeFile(const std::string& path, const uint8_t* data, std::size_t size);

// Removes the files of folder (not recursively), so each input starts from an empty folder.
void emptyFolder(const std::string& folder);

}  // namespace fuzzing
