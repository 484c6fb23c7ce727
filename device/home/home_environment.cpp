/*
 * Builds a picture of one person's home and environment and answers path questions from it.
 * processHomeEnvironment fills home and variables once; the const methods then just read them, so
 * later changes to the process's environment do not show. The home it stores has its trailing
 * slashes cut, which shown relies on when it compares a path with it.
 */
#include "device/home/home_environment.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>

namespace device {

namespace {

bool isNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string absoluteFolder(const std::string& path, const std::string& fallback) {
    return !path.empty() && path.front() == '/' ? withoutTrailingSlashes(path) : fallback;
}

std::string currentFolder() {
    // With a null buffer getcwd allocates one itself, which must be freed here; freeing null after
    // a failure does nothing.
    char* cwd = getcwd(nullptr, 0);
    std::string folder = cwd != nullptr ? cwd : "";
    free(cwd);
    return folder;
}

}  // namespace

std::string HomeEnvironment::variable(const std::string& name) const {
    const auto it = variables.find(name);
    return it == variables.end() ? std::string() : it->second;
}

std::string HomeEnvironment::configHome() const {
    return absoluteFolder(variable("XDG_CONFIG_HOME"), home + "/.config");
}

std::string HomeEnvironment::dataHome() const {
    return absoluteFolder(variable("XDG_DATA_HOME"), home + "/.local/share");
}

std::string HomeEnvironment::expand(const std::string& path, const std::string& base) const {
    std::string out;
    std::size_t at = 0;
    // "~" counts alone or before "/"; "~ann/x" is kept and, being relative, ends up under base.
    if (!path.empty() && path[0] == '~' && (path.size() == 1 || path[1] == '/')) {
        out = home;
        at = 1;
    }
    while (at < path.size()) {
        const char c = path[at];
        if (c != '$') {
            out += c;
            ++at;
            continue;
        }
        const bool braced = at + 1 < path.size() && path[at + 1] == '{';
        const std::size_t nameStart = at + (braced ? 2 : 1);
        std::size_t nameEnd = nameStart;
        while (nameEnd < path.size() && isNameCharacter(path[nameEnd])) ++nameEnd;
        const bool closed = !braced || (nameEnd < path.size() && path[nameEnd] == '}');
        const std::string name = path.substr(nameStart, nameEnd - nameStart);
        // Just the "$" is copied, and the text after it is scanned as usual. A variable that is
        // set but empty does not come here: it expands to nothing.
        if (name.empty() || !closed || variables.find(name) == variables.end()) {
            out += c;
            ++at;
            continue;
        }
        // The value is appended unscanned, so a "$" inside it stays. For "${HOME}/x" nameEnd is 6
        // and reading resumes at 7, past the brace.
        out += variable(name);
        at = nameEnd + (braced ? 1 : 0);
    }
    // An empty result stays empty instead of turning into base.
    if (out.empty()) return out;
    if (out.front() != '/') out = base + "/" + out;
    return withoutTrailingSlashes(out);
}

std::string HomeEnvironment::shown(const std::string& path) const {
    if (path == home) return "~";
    // The slash check keeps "/home/annex" from being shown as "~ex" when home is "/home/ann".
    if (home.size() > 1 && path.size() > home.size() && path.compare(0, home.size(), home) == 0 &&
        path[home.size()] == '/') {
        std::string out = "~";
        out.append(path, home.size());
        return out;
    }
    return path;
}

HomeEnvironment processHomeEnvironment(const std::string& homeOption, char** environment) {
    HomeEnvironment result;
    for (char** entry = environment; entry != nullptr && *entry != nullptr; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        // Splits at the first "=", so later ones stay in the value; emplace keeps the first of
        // duplicate names.
        if (equals != nullptr) result.variables.emplace(std::string(*entry, static_cast<std::size_t>(equals - *entry)), std::string(equals + 1));
    }
    const std::string own = absoluteFolder(result.variable("HOME"), "");
    if (homeOption.empty()) {
        result.home = own;
        return result;
    }
    const std::string given = homeOption.front() == '/' ? homeOption : currentFolder() + "/" + homeOption;
    // Normalised as text, without resolving symlinks: "/home/ann/../bob/" becomes "/home/bob".
    const std::string home = withoutTrailingSlashes(std::filesystem::path(given).lexically_normal().string());
    if (home != own) {
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "NOTMUCH_CONFIG"}) result.variables.erase(name);
        result.variables["HOME"] = home;
    }
    result.home = home;
    return result;
}

}  // namespace device
