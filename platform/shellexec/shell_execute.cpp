// Shell-execute on the desktop: the device's file explorer and documents open with the
// desktop's default handler, started with an argument vector and never through a shell.
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/posix/device_files.h"
#include "platform/shellexec.h"
#include "platform/shellexec/shell_execute_host.h"

extern char** environ;

namespace platform {

namespace {

struct ShellState {
    std::string programFolder;
    std::string opener = "xdg-open";
    ShellExecuteRecorder recorder;
    bool openWhileRecording = false;
    OpenFailureHandler failureHandler;
    std::vector<pid_t> started;  // reaped once they end, so none lingers as a zombie
};

ShellState& state() {
    static ShellState shell;
    return shell;
}

std::u16string_view view(const char16_t* text) { return text == nullptr ? std::u16string_view() : text; }

bool equalIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
               return lower(x) == lower(y);
           });
}

std::u16string_view folderOf(std::u16string_view path) {
    const std::size_t cut = path.rfind(u'\\');
    return cut == std::u16string_view::npos ? std::u16string_view() : path.substr(0, cut);
}

// The host file a device path stands for: the program's own folder is where the manual is
// installed; everything else is on the mounted file system.
std::string hostFileOf(std::u16string_view devicePath) {
    if (!state().programFolder.empty() && equalIgnoringAsciiCase(folderOf(devicePath), folderOf(kProgramFile))) {
        const std::u16string name(devicePath.substr(folderOf(devicePath).size() + 1));
        if (name.empty() || name.find(u'\\') != std::u16string::npos) return {};
        std::string host = state().programFolder + "/";
        for (char16_t unit : name) {
            if (unit >= 0x80 || unit == u'/') return {};  // the manual's folder holds ASCII names only
            host += static_cast<char>(unit);
        }
        return host;
    }
    return hostPathOf(std::u16string(devicePath).c_str());
}

void reapFinished() {
    auto& started = state().started;
    std::erase_if(started, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

void reportFailure(const std::string& hostFile, const std::string& reason) {
    if (state().failureHandler)
        state().failureHandler(hostFile, reason);
    else
        std::fprintf(stderr, "cannot open %s: %s\n", hostFile.c_str(), reason.c_str());
}

// What xdg-open's documented exit statuses mean; empty for another opener or status.
const char* openerStatusMeaning(const std::string& opener, int status) {
    const std::size_t slash = opener.rfind('/');
    if (opener.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos, "xdg-open") != 0) return "";
    switch (status) {
    case 1: return " (it was called wrongly)";
    case 2: return " (the file does not exist)";
    case 3: return " (a program it needs is missing)";
    case 4: return " (no program could open the file)";
    default: return "";
    }
}

// The reason the opener gave for failing, when it ends within a short wait; empty when it
// succeeded or is still running. Openers hand the file to the desktop and end at once; one
// that keeps running (an opener that runs the viewer itself) is reaped later, and the user
// interface is held up no longer than the wait.
std::string failureOf(pid_t pid, const std::string& opener) {
    constexpr int kWaitSteps = 200;
    constexpr timespec kStep{0, 10 * 1000 * 1000};
    for (int step = 0; step < kWaitSteps; ++step) {
        int status = 0;
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
            if (WIFEXITED(status))
                return opener + " reported failure, exit status " + std::to_string(WEXITSTATUS(status)) +
                       openerStatusMeaning(opener, WEXITSTATUS(status));
            return opener + " was ended by signal " + std::to_string(WTERMSIG(status));
        }
        if (ended < 0) return {};
        nanosleep(&kStep, nullptr);
    }
    state().started.push_back(pid);
    return {};
}

bool openOnDesktop(const std::string& hostFile) {
    // Host paths are absolute, so the one argument can never be taken for an option.
    if (hostFile.empty() || hostFile[0] != '/') return false;
    reapFinished();
    std::string program = state().opener;
    std::string argument = hostFile;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid;
    if (const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ); error != 0) {
        reportFailure(hostFile, "cannot start " + program + ": " + std::strerror(error));
        return false;
    }
    if (const std::string failure = failureOf(pid, program); !failure.empty()) {
        reportFailure(hostFile, failure);
        return false;
    }
    return true;
}

}  // namespace

void setProgramFolder(const std::string& hostFolder) { state().programFolder = hostFolder; }
void setDesktopOpener(const std::string& program) { state().opener = program; }
void setShellExecuteRecorder(ShellExecuteRecorder recorder, bool alsoOpen) {
    state().recorder = std::move(recorder);
    state().openWhileRecording = alsoOpen;
}
void setOpenFailureHandler(OpenFailureHandler handler) { state().failureHandler = std::move(handler); }

bool shellExecute(Window, const char16_t* verb, const char16_t* file, const char16_t* parameters, const char16_t*,
                  int) {
    if (state().recorder) {
        state().recorder(view(verb), view(file), view(parameters));
        if (!state().openWhileRecording) return true;
    }
    if (!equalIgnoringAsciiCase(view(verb), u"open")) return false;
    // The file explorer opens the path it is given; any other file opens itself.
    const std::u16string_view target = equalIgnoringAsciiCase(view(file), kFileExplorer) ? view(parameters) : view(file);
    return openOnDesktop(hostFileOf(target));
}

std::size_t moduleFileName(char16_t* out, std::size_t width) {
    if (width == 0) return 0;
    const std::size_t length = std::min(width - 1, kProgramFile.size());
    std::copy_n(kProgramFile.data(), length, out);
    out[length] = 0;
    return length;
}

}  // namespace platform
