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

// When set, shell-execute hands its three texts to the recorder and starts nothing (an
// automation run prints them instead).
using ShellExecuteRecorder =
    std::function<void(std::u16string_view verb, std::u16string_view file, std::u16string_view parameters)>;
void setShellExecuteRecorder(ShellExecuteRecorder recorder);

}  // namespace platform
