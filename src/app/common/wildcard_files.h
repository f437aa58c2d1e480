#pragma once
// Windows leaves wildcards to the program: a word with * or ? in a file's name or in a
// folder's, as class\*\drilllog.dat, stands for the files it matches.
#include <string>
#include <string_view>
#include <vector>

namespace tvk::app {

bool hasWildcard(std::string_view word);

// The names the pattern matches (UTF-8, each folder's entries in the order of their names,
// the parts without wildcards as typed); none when nothing matches.
std::vector<std::string> filesMatching(std::string_view pattern);

}  // namespace tvk::app
