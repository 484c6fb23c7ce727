// The command line of the emulated device.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace device {

// A host folder that stands in for one subfolder of the device directory.
struct SubfolderOption {
    const char* option;     // "--files"
    const char* subfolder;  // "files"
    const char* what;       // for --help
};

// Every subfolder that can be given its own host folder; add a row for a new one.
extern const std::vector<SubfolderOption> subfolderOptions;

struct CommandLine {
    std::string device;  // empty: no device folder (see chooseDevice)
    bool home = false;    // the device is assembled from a home folder and its programs' data
    std::string homeFolder;  // empty: $HOME
    int screenWidth = 240;
    int screenHeight = 320;
    int zoom = 2;
    std::string script;  // empty: the desktop frame; "-": standard input
    std::map<std::string, std::string> overrides;  // subfolder -> host folder
    std::string opener;  // the program that opens files; empty: the desktop's default
    bool check = false;  // print what the host sees instead of starting the program
    bool help = false;
    bool version = false;
};

// Parses argv; on a mistake returns false with the reason in error.
bool parseCommandLine(int argc, char** argv, CommandLine& out, std::string& error);

std::string usage();

}  // namespace device
