// Where a person's programs keep their contacts, calendars, tasks and mail, found from the
// home folder and those programs' own configuration files. It reads a few configuration files
// as text and looks into a few known folders: nothing is walked, run or written.
#pragma once

#include <string>
#include <vector>

#include "device/home/home_environment.h"

namespace device {

enum class DataKind { Contacts, Calendar, Tasks, Mail };

// The program named for the folders found in the home itself (~/.contacts, ~/Maildir, ...).
inline constexpr const char* kHomeFolders = "home folders";

struct DataSource {
    DataKind kind = DataKind::Contacts;
    std::string program;       // "khard", "Thunderbird, profile abcd.default-release", kHomeFolders
    std::string path;          // absolute: a folder, or one address book or calendar file
    std::string configuredIn;  // the configuration file that names it; empty for a known place
    std::string within;        // the program's own folder it lies in (a Thunderbird profile), or empty
    std::string storeName;     // mail: the store's name, its folder's
    bool storeFolder = false;  // mail: each subfolder is a store, unless the folder is one itself
    // The other programs that name the same folder, or a folder inside it: it is read once.
    std::vector<std::string> alsoNamedBy;
};

// A place looked at that gave nothing, and why.
struct EmptyPlace {
    std::string program;
    std::string path;
    std::string finding;  // "no such file", "no such folder (named in ...)", ...
};

struct HomeSources {
    std::string home;
    std::vector<DataSource> sources;  // by program, in the order they are looked at
    std::vector<EmptyPlace> emptyPlaces;

    std::vector<DataSource> of(DataKind kind) const;
};

HomeSources findHomeSources(const HomeEnvironment& environment);

}  // namespace device
