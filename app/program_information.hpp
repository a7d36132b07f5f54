#pragma once

#include <string>
#include <vector>

// The single arguments "--help" and "--version". Any other command line, also one that holds one of
// them beside other arguments, starts the program as before.
bool asksForInformation(const std::vector<std::string>& arguments);

// Prints the help or the version on standard output and returns the exit code: 0, or 1 after a
// message when standard output could not take it all (a full disk). Needs no display.
int printInformation(int argc, char** argv);
