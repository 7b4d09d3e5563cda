// The folder of the task tests' files.
#pragma once

#include <filesystem>

inline const std::filesystem::path kData = std::filesystem::path(__FILE__).parent_path() / "data";
