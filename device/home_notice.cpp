/*
 * Tests whether a home gave nothing to show and tells the person so, with one text for both
 * standard error and the box. noticeNothingFound makes no test of its own: the caller asks
 * foundNothing first.
 */
#include "device/home_notice.h"

#include <dirent.h>

#include <cstdio>

#include "device/host_message.h"
#include "device/host_text.h"
#include "platform/linux/directory_stream.h"
#include "platform/qt/host.h"

namespace device {

namespace {

// Names that begin with a dot do not count, which passes over . and .. as well. The first other
// name settles the answer, and a folder that cannot be opened counts as holding none.
bool holdsVisibleEntry(const std::string& folder) {
    const platform::linux_host::DirectoryStream stream(::opendir(folder.c_str()));
    if (stream == nullptr) return false;
    while (const dirent* entry = ::readdir(stream.get()))
        if (entry->d_name[0] != '.') return true;
    return false;
}

}  // namespace

bool foundNothing(const HomeSources& home, const CommandLine& commandLine) {
    return commandLine.overrides.empty() && home.sources.empty() && !holdsVisibleEntry(home.home);
}

std::string nothingFoundText(const HomeSources& home) {
    return "Quarrix found none of your data in " + home.home +
           ": no file or folder but hidden ones, and no contacts, calendars, tasks or mail where vdirsyncer, khard, "
           "khal, todoman, mbsync, offlineimap, notmuch, Thunderbird, Evolution and KMail keep them, nor in "
           "~/.contacts, ~/.calendars, ~/Maildir, ~/Mail or ~/.mail.\n\n"
           "Name your folders with --files, --contacts, --calendar, --tasks and --mail; "
           "'quarrix --home --check' lists every place looked at.";
}

void noticeNothingFound(const HomeSources& home) {
    const std::string text = nothingFoundText(home);
    // A line for each paragraph, each escaped: the home's name cannot send controls to the terminal.
    const std::size_t split = text.find("\n\n");
    // The two line breaks at the split are left out, since escaped would print them as the
    // characters \n.
    std::fprintf(stderr, "quarrix: %s\n%s\n", escaped(text.substr(0, split)).c_str(), escaped(text.substr(split + 2)).c_str());
    std::fflush(stderr);
    // The lambda keeps its own copy of the text, because it is called after this function has
    // returned.
    platform::host::setFirstDialogNotice([text](platform::Window window) { showHostMessage(window, text); });
}

}  // namespace device
