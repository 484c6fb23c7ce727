/*
 * Checks each path a program names and keeps it as a source, or else as an empty place with the
 * reason. While sources are added, the same folder or file under the same kind is recognised by
 * device and inode and kept once. finish() then compares what is left by real path, takes out what
 * another source reads already and hands over the result. It moves the sources out of the
 * collector, so it has to be the last call.
 */
#include "device/home/source_collector.h"

#include <dirent.h>
#include <fcntl.h>
#include <glob.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/linux/directory_stream.h"
#include "platform/linux/unique_fd.h"
#include "platform/mailstore/message_store_mount.h"

namespace device {

namespace {

// No program's configuration comes near this; a larger file is no configuration.
constexpr off_t kMaxConfigBytes = off_t{1} << 20;

// Gives the whole text, or false with the reason in `why`; the text may then hold a part of the
// file.
bool readConfigText(const std::string& path, std::string& text, std::string& why) {
    // O_NONBLOCK keeps the open from waiting on a named pipe without a writer, and O_NOCTTY keeps
    // a terminal from becoming the process's own. Both are then refused as "not a file".
    platform::linux_host::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid()) {
        why = whyNotThere(errno, false);
        return false;
    }
    struct stat info {};
    // Asked of the open descriptor, not of the path, so the answer holds for the very file that is
    // read below.
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        why = "not a file";
        return false;
    }
    if (info.st_size > kMaxConfigBytes) {
        why = "larger than 1 MiB: not read";
        return false;
    }
    text.clear();
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        // A read broken off by a signal is tried again; it is no error of the file.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            why = whyNotThere(errno, false);
            return false;
        }
        if (got == 0) return true;
        text.append(buffer, static_cast<std::size_t>(got));
        // The size checked above can be out of date or reported as 0, so the bytes read are
        // counted too. Exactly 1 MiB (1048576 bytes) still passes both tests.
        if (text.size() > static_cast<std::size_t>(kMaxConfigBytes)) {
            why = "larger than 1 MiB: not read";
            return false;
        }
    }
}

bool hasPatternCharacter(const std::string& path) { return path.find_first_of("*?[") != std::string::npos; }

// The matches of one glob(), freed once: neither copied nor moved.
struct GlobOwner {
    GlobOwner() = default;
    GlobOwner(const GlobOwner&) = delete;
    GlobOwner& operator=(const GlobOwner&) = delete;
    ~GlobOwner() { globfree(&result); }
    // Starts zeroed, so that globfree() has nothing to free if glob() was not run.
    glob_t result{};
};

bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The path with symbolic links, "." and ".." resolved. When realpath() fails it returns null and
// the path stays as given; free() accepts the null.
std::string canonical(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    std::string out = resolved != nullptr ? resolved : path;
    std::free(resolved);
    return out;
}

// Whether the walk of a store folder at `outer` reads `inner`: it lies below it, and no
// folder on the way (nor inner itself) is hidden, as the walk passes hidden ones over.
bool readWithin(const std::string& inner, const std::string& outer) {
    // The character after the prefix must be a slash: "/h/calendar" begins with "/h/cal" but is
    // not in it. An outer "/" already ends in its slash, so it is let off that test. Equal paths
    // are not within each other.
    if (inner.size() <= outer.size() + 1 || inner.compare(0, outer.size(), outer) != 0 ||
        (outer != "/" && inner[outer.size()] != '/'))
        return false;
    // The search starts at the end of outer, so hidden folders above it do not count:
    // "/h/.data/cal" holds "/h/.data/cal/work", but not "/h/.data/cal/.old/work".
    return inner.find("/.", outer.size()) == std::string::npos;
}

// Keeps the list free of repeats and of the source's own program, which is shown apart.
void addName(std::vector<std::string>& names, const std::string& name, const std::string& own) {
    if (name != own && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

}  // namespace

DataSource source(DataKind kind, const std::string& program, const std::string& path, const std::string& configuredIn) {
    DataSource made;
    made.kind = kind;
    made.program = program;
    made.path = path;
    made.configuredIn = configuredIn;
    return made;
}

// ENOTDIR means that a part of the way is a file, so the path cannot exist and is told like a
// missing one.
std::string whyNotThere(int error, bool folder) {
    switch (error) {
    case ENOENT:
    case ENOTDIR: return folder ? "no such folder" : "no such file";
    case ELOOP: return "a loop of symbolic links";
    default: return std::string("cannot be read: ") + std::strerror(error);
    }
}

std::optional<ConfigFile> SourceCollector::firstConfig(const std::string& program,
                                                       const std::vector<std::string>& places) {
    for (const std::string& place : places) {
        struct stat info {};
        // Only a file that is surely absent lets the next place have its turn. Any other error,
        // such as a denied permission, goes on to the read, which tells it.
        if (::stat(place.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR)) continue;
        ConfigFile config{place, {}};
        std::string why;
        if (readConfigText(place, config.text, why)) return config;
        nothingIn(program, place, why);
        // The search ends here: falling back to a later file could give folders that the program
        // itself does not use.
        return std::nullopt;
    }
    // Reached only when every place was absent.
    for (const std::string& place : places) nothingIn(program, place, "no such file");
    return std::nullopt;
}

bool SourceCollector::addFolder(DataSource source) { return add(std::move(source), true); }

bool SourceCollector::addFile(DataSource source) { return add(std::move(source), false); }

void SourceCollector::addCalendarFolder(const std::string& program, const std::string& path,
                                        const std::string& configuredIn) {
    // The tasks are added only if the calendar was taken. When the folder is missing, that has
    // been told once already.
    if (addFolder(source(DataKind::Calendar, program, path, configuredIn)))
        addFolder(source(DataKind::Tasks, program, path, configuredIn));
}

void SourceCollector::addStore(const std::string& program, const std::string& path, const std::string& configuredIn,
                               bool storeFolder) {
    DataSource store = source(DataKind::Mail, program, path, configuredIn);
    // "/h/Mail" gives "Mail". Without a slash rfind() gives npos, and npos + 1 wraps to 0, so the
    // whole path is the name.
    store.storeName = path.substr(path.rfind('/') + 1);
    store.storeFolder = storeFolder;
    addFolder(std::move(store));
}

bool SourceCollector::isThere(const std::string& program, const std::string& path, const std::string& configuredIn,
                              bool folder, struct stat& info) {
    const std::string namedIn = configuredIn.empty() ? "" : " (named in " + environment_.shown(configuredIn) + ")";
    // stat() follows symbolic links, so a link to a folder counts as the folder, and its device
    // and inode are those of the target.
    if (::stat(path.c_str(), &info) != 0) {
        nothingIn(program, path, whyNotThere(errno, folder) + namedIn);
        return false;
    }
    // The first half refuses a folder where a file is wanted and the reverse. The second refuses
    // what is neither, such as a pipe or a device, when a file is wanted.
    if (folder != S_ISDIR(info.st_mode) || (!folder && !S_ISREG(info.st_mode))) {
        nothingIn(program, path, (folder ? "not a folder" : "not a file") + namedIn);
        return false;
    }
    return true;
}

bool SourceCollector::add(DataSource source, bool folder) {
    struct stat info {};
    if (!isThere(source.program, source.path, source.configuredIn, folder, info)) return false;
    // Two spellings of one path, or a link and its target, give the same pair, where comparing the
    // texts would miss them.
    const Identity identity{static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino)};
    for (std::size_t i = 0; i < found_.sources.size(); ++i) {
        DataSource& taken = found_.sources[i];
        // The kind must match as well: one calendar file or folder may be a source of both events
        // and tasks.
        if (taken.kind != source.kind || !(identities_[i] == identity)) continue;
        addName(taken.alsoNamedBy, source.program, taken.program);
        return true;
    }
    // Both lists grow together: identities_[i] must stay the identity of found_.sources[i], or the
    // check above compares the wrong folders.
    found_.sources.push_back(std::move(source));
    identities_.push_back(identity);
    return true;
}

std::vector<std::string> SourceCollector::foldersMatching(const std::string& program, const std::string& pattern,
                                                          const std::string& configuredIn) {
    // Returned without a look at the disk: whether the folder is there is found out when it is
    // added.
    if (!hasPatternCharacter(pattern)) return {pattern};
    std::vector<std::string> folders;
    GlobOwner matches;
    if (::glob(pattern.c_str(), GLOB_ONLYDIR, nullptr, &matches.result) == 0) {
        for (std::size_t i = 0; i < matches.result.gl_pathc; ++i) {
            std::string path = matches.result.gl_pathv[i];
            // GLOB_ONLYDIR is only a hint to glob(), which may still return other files.
            if (isFolder(path)) folders.push_back(std::move(path));
        }
    }
    if (folders.empty()) nothingIn(program, pattern, "no folder matches (named in " + environment_.shown(configuredIn) + ")");
    return folders;
}

std::vector<std::string> SourceCollector::namesIn(const std::string& folder, bool folders) {
    std::vector<std::string> names;
    const platform::linux_host::DirectoryStream stream(::opendir(folder.c_str()));
    // A folder that cannot be opened gives no names and is not told, so callers can ask for
    // folders that may be absent.
    if (stream == nullptr) return names;
    while (const dirent* entry = ::readdir(stream.get())) {
        // Leaves out "." and ".." along with the hidden names.
        if (entry->d_name[0] == '.') continue;
        const std::string path = folder + "/" + entry->d_name;
        // Asked by stat() and not taken from the entry's type, so a link to a folder counts as a
        // folder. A dangling link fails and is passed over.
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) continue;
        if (folders ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode)) names.emplace_back(entry->d_name);
    }
    // readdir() gives no set order; sorting makes the result the same on each run.
    std::sort(names.begin(), names.end());
    return names;
}

void SourceCollector::nothingIn(const std::string& program, const std::string& path, const std::string& finding) {
    // A program's path is told once, and the first finding stands.
    for (const EmptyPlace& place : found_.emptyPlaces)
        if (place.program == program && place.path == path) return;
    found_.emptyPlaces.push_back({program, path, finding});
}

// Works out for each source whether another of its kind reads it already, then gives back the rest
// in the order they were found.
HomeSources SourceCollector::finish() {
    std::vector<std::string> canonicals;
    std::vector<bool> folders;
    for (const DataSource& source : found_.sources) {
        // Real paths, since a link may lead into another source's folder without its text showing
        // it. They are worked out once here, as every pair is compared below.
        canonicals.push_back(canonical(source.path));
        folders.push_back(isFolder(source.path));
    }
    // The stores each folder of stores gives, by their real paths. A store is never read within
    // another, but a folder of stores reads each store it holds: one named on its own as well
    // would be read twice.
    std::vector<std::vector<std::string>> storesHeld(found_.sources.size());
    for (std::size_t i = 0; i < found_.sources.size(); ++i) {
        const DataSource& source = found_.sources[i];
        if (source.kind != DataKind::Mail || !source.storeFolder) continue;
        for (const platform::MessageStoreSource& store : platform::messageStoresIn(source.path))
            storesHeld[i].push_back(canonical(store.folder));
    }
    // Two rules: other kinds lie within any folder that is walked down to them, while a mail store
    // counts only if it is among the stores the outer folder gives. For a single store that list
    // is empty.
    auto readThere = [&](std::size_t inner, std::size_t outer) {
        if (found_.sources[inner].kind != DataKind::Mail) return folders[outer] && readWithin(canonicals[inner], canonicals[outer]);
        return std::find(storesHeld[outer].begin(), storesHeld[outer].end(), canonicals[inner]) != storesHeld[outer].end();
    };
    std::vector<bool> covered(found_.sources.size(), false);
    for (std::size_t inner = 0; inner < found_.sources.size(); ++inner) {
        const DataSource& source = found_.sources[inner];
        for (std::size_t outer = 0; outer < found_.sources.size(); ++outer) {
            DataSource& holder = found_.sources[outer];
            // A source already taken out cannot take in another, so two sources cannot remove each
            // other and no name is handed to one that is already gone.
            if (outer == inner || covered[outer] || holder.kind != source.kind || !readThere(inner, outer)) continue;
            addName(holder.alsoNamedBy, source.program, holder.program);
            // Names travel along a chain. If "/h/cal/work/x" is taken into "/h/cal/work", and that
            // later into "/h/cal", the programs naming the innermost folder reach the outermost.
            for (const std::string& name : source.alsoNamedBy) addName(holder.alsoNamedBy, name, holder.program);
            covered[inner] = true;
            break;
        }
    }
    HomeSources result;
    result.home = environment_.home;
    for (std::size_t i = 0; i < found_.sources.size(); ++i)
        if (!covered[i]) result.sources.push_back(std::move(found_.sources[i]));
    result.emptyPlaces = std::move(found_.emptyPlaces);
    return result;
}

// Returns copies, so the list stays valid when these sources are gone.
std::vector<DataSource> HomeSources::of(DataKind kind) const {
    std::vector<DataSource> chosen;
    for (const DataSource& source : sources)
        if (source.kind == kind) chosen.push_back(source);
    return chosen;
}

}  // namespace device
