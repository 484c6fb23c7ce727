// The home a look for the person's data starts from, and the environment their programs run
// in: where those programs keep configuration and data, and what "~" and "$VAR" in a
// configured path stand for.
#pragma once

#include <map>
#include <string>

namespace device {

struct HomeEnvironment {
    std::string home;                               // absolute, no "/" at its end
    std::map<std::string, std::string> variables;  // as the person's programs see them

    // The variable's value; empty when it is unset.
    std::string variable(const std::string& name) const;

    // $XDG_CONFIG_HOME and $XDG_DATA_HOME when they hold an absolute path (the XDG rule: a
    // relative one is ignored), else HOME/.config and HOME/.local/share.
    std::string configHome() const;
    std::string dataHome() const;

    // The path with "~" or "~/" at its start, "$NAME" and "${NAME}" replaced; an unset
    // variable stays as written, as the programs' own expansion leaves it. A path that is
    // still relative then is taken relative to base. No "/" at its end.
    std::string expand(const std::string& path, const std::string& base) const;

    // The path as a person reads it: the home shown as "~".
    std::string shown(const std::string& path) const;
};

// The home named on the command line (empty: $HOME) in the process's environment. A home
// other than $HOME is read as that person's: "~" and $HOME stand for it, and the XDG and
// notmuch variables, which name the running person's own folders, are not taken.
// Empty home when there is none to take.
HomeEnvironment processHomeEnvironment(const std::string& homeOption, char** environment);

}  // namespace device
