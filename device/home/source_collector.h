// What the look for the person's data has found so far: the sources each program names, each
// folder once, and the places that gave nothing.
#pragma once

#include <sys/stat.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "device/home/home_sources.h"

namespace device {

// A configuration file's text: read, never run.
struct ConfigFile {
    std::string path;
    std::string text;
};

class SourceCollector {
public:
    explicit SourceCollector(const HomeEnvironment& environment) : environment_(environment) {}

    const HomeEnvironment& environment() const { return environment_; }

    // The first of the files that exists, read whole, as the program itself takes the first
    // it finds. None when none exists (each place is told) or the one found cannot be read
    // (it is told with the reason).
    std::optional<ConfigFile> firstConfig(const std::string& program, const std::vector<std::string>& places);

    // Whether the path is there as a folder (or a file) with its status in info; when it is
    // not, that is told with the reason and the configuration file that names it.
    bool isThere(const std::string& program, const std::string& path, const std::string& configuredIn, bool folder,
                 struct stat& info);

    // Takes the folder (file: the single file) the program keeps the source's data in. One that
    // is not there is told as an empty place instead; one already taken for the same kind is
    // taken once, with the program added to those that name it. True when taken either way.
    bool addFolder(DataSource source);
    bool addFile(DataSource source);

    // A folder of iCalendar files holds events and to-dos alike (a CalDAV calendar as it is
    // synchronised): a source of both.
    void addCalendarFolder(const std::string& program, const std::string& path, const std::string& configuredIn);

    // A mail store, named after its folder; a store folder holds one store per subfolder.
    void addStore(const std::string& program, const std::string& path, const std::string& configuredIn,
                  bool storeFolder = false);

    // The folders a pattern ("*", "?", "[...]") names, in byte order; a path without pattern
    // characters names itself. A pattern that names no folder is told as an empty place.
    std::vector<std::string> foldersMatching(const std::string& program, const std::string& pattern,
                                             const std::string& configuredIn);

    // The folders and files directly in a folder, in byte order; hidden ones left out.
    static std::vector<std::string> namesIn(const std::string& folder, bool folders);

    void nothingIn(const std::string& program, const std::string& path, const std::string& finding);

    // The sources with every folder that lies within another source's folder of the same kind
    // (which reads it already) taken out, and every store that a folder of stores holds.
    HomeSources finish();

private:
    bool add(DataSource source, bool folder);

    struct Identity {
        unsigned long long device = 0, inode = 0;
        bool operator==(const Identity&) const = default;
    };
    const HomeEnvironment& environment_;
    HomeSources found_;
    std::vector<Identity> identities_;  // of found_.sources, one for one
};

DataSource source(DataKind kind, const std::string& program, const std::string& path, const std::string& configuredIn);

// Why a path cannot be taken, from the error its status gave: "no such folder", ...
std::string whyNotThere(int error, bool folder);

}  // namespace device
