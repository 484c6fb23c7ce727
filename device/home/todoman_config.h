// todoman's configuration, config.py: a Python file, which is read here for the one
// assignment that names the task lists and never run.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace device {

// The text of the last top-level `path = "…"` (a plain or raw string literal, either
// quote); none when there is no such line. todoman reads the path as a pattern of folders.
std::optional<std::string> readTodomanPath(std::string_view text);

}  // namespace device
