#pragma once
// Names and paths from outside input (scene files, the command line, scenario
// files) that become file paths: each must stay inside the folder it names.
#include <string_view>

namespace farm::data {

// A name that stays one plain file name: no folders, no "..", nothing hidden.
bool isPlainName(std::string_view name);
// A relative path that stays inside its folder: no "..", no root, no backslashes.
bool staysInside(std::string_view relative);

}  // namespace farm::data
