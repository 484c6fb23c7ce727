// Host side of shell-execute: what the device's programs are on the desktop.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The device path of the file explorer; given a device path as its parameter text, it opens
// that path's host file with the desktop's default handler.
constexpr std::u16string_view kFileExplorer = u"\\Windows\\fexplore.exe";

// The device path of the program's own file.
constexpr std::u16string_view kProgramFile = u"\\Program Files\\Quarrix\\Quarrix.exe";

// The host folder that the program's own folder on the device stands for: where the user
// manual is installed.
void setProgramFolder(const std::string& hostFolder);

// The host program that opens a file with the desktop's default handler (xdg-open unless
// set); it is started with the host path as its only argument, never through a shell.
void setDesktopOpener(const std::string& program);

// When set, shell-execute hands its three texts to the recorder and, unless alsoOpen, starts
// nothing (an automation run prints them instead; with alsoOpen it then opens the file too,
// which is how a run shows what happens when the opener fails).
using ShellExecuteRecorder =
    std::function<void(std::u16string_view verb, std::u16string_view file, std::u16string_view parameters)>;
void setShellExecuteRecorder(ShellExecuteRecorder recorder, bool alsoOpen = false);

// Receives the host file that could not be opened and why: the opener could not be started,
// or it ended reporting failure. Unset, the reason goes to standard error.
using OpenFailureHandler = std::function<void(const std::string& hostFile, const std::string& reason)>;
void setOpenFailureHandler(OpenFailureHandler handler);

}  // namespace platform
