// The emulated device: mounts a device directory, sets up the platform and starts Quarrix
// as the device would, on the desktop or under an automation script.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "device/command_line.h"
#include "device/device_check.h"
#include "device/device_mount.h"
#include "device/home/home_sources.h"
#include "device/home_notice.h"
#include "device/host_text.h"
#include "device/open_failure.h"
#include "device/script_runner.h"
#include "platform/mailstore/message_store_mount.h"
#include "platform/linux/unreadable_folders.h"
#include "platform/pimstore/pim_store_mount.h"
#include "platform/qt/host.h"
#include "platform/shellexec/shell_execute_host.h"
#include "resources/module.h"
#include "shell/program.h"

extern char** environ;

namespace {

int commandLineError(const std::string& message) {
    std::fprintf(stderr, "quarrix: %s\nTry 'quarrix --help'.\n", message.c_str());
    return 2;
}

// Why a folder named on the command line cannot be read as one (nor as the one file of a
// book, where that will do): empty when it can.
std::string folderProblem(const std::string& path, bool bookFile = false) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? "does not exist" : std::string("cannot be read: ") + std::strerror(errno);
    if (S_ISDIR(info.st_mode) || (bookFile && S_ISREG(info.st_mode))) return "";
    return S_ISREG(info.st_mode) ? "is a file, not a folder" : "is not a folder";
}

// Once the command line is known to be right: which device is shown when the person did not
// choose one, and a warning when the folder they chose holds nothing the program reads.
void sayWhichDevice(const device::CommandLine& commandLine, const device::DeviceChoice& choice) {
    const std::string& deviceDir = choice.folder;
    if (choice.sample) {
        std::fprintf(stderr, "quarrix: showing the bundled sample device in %s\n", deviceDir.c_str());
    } else if (!deviceDir.empty() && commandLine.overrides.size() < device::subfolderOptions.size() &&
               device::holdsNoSubfolder(deviceDir)) {
        std::fprintf(stderr,
                     "quarrix: warning: the device folder '%s' holds none of files/, contacts/, calendar/, tasks/, "
                     "mail/, so every search will be empty.\n"
                     "Give a folder that holds them (symbolic links will do), or name your own folders with "
                     "--files, --contacts, --calendar, --tasks and --mail; 'quarrix --check' shows what is read.\n",
                     deviceDir.c_str());
    }
}

// The script's file, opened; null with the reason when it cannot be read.
std::FILE* openScript(const std::string& path, std::string& why) {
    if (path == "-") return stdin;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        why = "it is a folder";
        return nullptr;
    }
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) why = std::strerror(errno);
    return file;
}

}  // namespace

int main(int argc, char** argv) {
    device::CommandLine commandLine;
    std::string error;
    if (!device::parseCommandLine(argc, argv, commandLine, error)) return commandLineError(error);
    if (commandLine.help) {
        std::fputs(device::usage().c_str(), stdout);
        return 0;
    }
    if (commandLine.version) {
        std::printf("quarrix %s\n", QUARRIX_VERSION);
        return 0;
    }

    const device::DeviceChoice choice = device::chooseDevice(commandLine);
    const std::string& deviceDir = choice.folder;
    if (!deviceDir.empty())
        if (const std::string problem = folderProblem(deviceDir); !problem.empty())
            return commandLineError("device folder '" + deviceDir + "' " + problem);
    for (const auto& [subfolder, folder] : commandLine.overrides) {
        // An address book or a calendar may be given as the one file that holds it.
        const bool bookFile = subfolder == "contacts" || subfolder == "calendar" || subfolder == "tasks";
        if (const std::string problem = folderProblem(folder, bookFile); !problem.empty())
            return commandLineError(subfolder + " folder '" + folder + "' " + problem);
    }
    std::optional<device::HomeSources> home;
    if (commandLine.home) {
        const device::HomeEnvironment environment = device::processHomeEnvironment(commandLine.homeFolder, environ);
        if (environment.home.empty()) return commandLineError("no home folder: HOME is not set; name one with --home DIR");
        if (const std::string problem = folderProblem(environment.home); !problem.empty())
            return commandLineError("home folder '" + environment.home + "' " + problem);
        home = device::findHomeSources(environment);
    }
    const device::DeviceSources sources = device::deviceSources(commandLine, deviceDir, home ? &*home : nullptr);
    if (commandLine.check) {
        sayWhichDevice(commandLine, choice);
        device::mountDevice(sources);
        const device::CheckReport report = device::checkDevice(sources, deviceDir, home ? &*home : nullptr);
        std::fputs(report.text.c_str(), stdout);
        return report.foundSomething ? 0 : 1;
    }

    const bool scripted = !commandLine.script.empty();
    std::FILE* script = nullptr;
    if (scripted) {
        std::string why;
        script = openScript(commandLine.script, why);
        if (script == nullptr) return commandLineError("cannot read script '" + commandLine.script + "': " + why);
    } else if (!platform::host::displayAvailable()) {
        return commandLineError("no display to show the device on; run a script headless with --script FILE");
    }

    sayWhichDevice(commandLine, choice);
    // A folder of contacts, calendars or mail that cannot be read is named, never a silent
    // empty result: when the stores are mounted, or when a search meets it.
    platform::linux_host::setUnreadableFolderHandler([](const std::string& folder, const std::string& reason) {
        std::fprintf(stderr, "quarrix: cannot read %s: %s\n", device::escaped(folder).c_str(), reason.c_str());
        std::fflush(stderr);
    });
    device::mountDevice(sources);

    // Qt sees none of the device's options.
    static int qtArgc = 1;
    static char* qtArgv[] = {argv[0], nullptr};
    platform::host::StartOptions options;
    options.screenWidth = commandLine.screenWidth;
    options.screenHeight = commandLine.screenHeight;
    options.zoom = commandLine.zoom;
    options.headless = scripted;
    platform::host::start(qtArgc, qtArgv, options);

    platform::setOpenFailureHandler(device::reportOpenFailure);
    // The message view shows such a message with an empty body; this says why.
    platform::setMessageGoneHandler([](const std::string& hostPath) {
        std::fprintf(stderr, "quarrix: the message %s is gone: it was deleted after the search listed it\n",
                     device::escaped(hostPath).c_str());
    });
    if (!commandLine.opener.empty()) platform::setDesktopOpener(commandLine.opener);
    if (home && device::foundNothing(*home, commandLine)) device::noticeNothingFound(*home);

    device::ScriptRunner runner(script);
    if (scripted) {
        platform::host::setModalDriver(&runner);
        // Hand-offs are printed, not launched, while a script runs; an opener named on the
        // command line is started as well, so that a run can show what its failure does.
        platform::setShellExecuteRecorder(device::printShellExecute, !commandLine.opener.empty());
        platform::setItemDisplayHandler(
            [](const char* kind, const std::string& identity) { device::printDisplay(kind, identity); });
    }
    quarrix::startProgram(&quarrix::resourceModule());
    if (scripted) runner.finish();
    platform::host::stop();
    if (script != nullptr && script != stdin) std::fclose(script);
    return 0;
}
