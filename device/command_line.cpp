/*
 * Turns argv into a CommandLine, from left to right. An argument that begins with two dashes is
 * first split at its equals sign, then the name is tried against the plain flags, the options with
 * a value and last the subfolder table, which also supplies rows of the help text. The first
 * mistake ends parsing with its reason in error, and fields set before it stay set. The conflict
 * between --home and --device is tested after the loop, so their order does not matter.
 */
#include "device/command_line.h"

#include <charconv>

namespace device {

const std::vector<SubfolderOption> subfolderOptions = {
    {"--files", "files", "the device's file system"},
    {"--contacts", "contacts", "the contacts: *.vcf files and address books"},
    {"--calendar", "calendar", "the appointments: *.ics files and calendars"},
    {"--tasks", "tasks", "the tasks: *.ics files and calendars"},
    {"--mail", "mail", "the mail: a Maildir, mbox folder or Thunderbird profile, or a folder of them"},
};

namespace {

// from_chars skips no leading space and takes no plus sign, and stop == end refuses trailing text,
// so "2x" fails. A number too large for int leaves value as it was, while 0 or -3 is written to
// value before being refused.
bool parsePositive(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end && value > 0;
}

bool parseScreen(const std::string& text, int& width, int& height) {
    // Split at the first x: "240x320" gives 240 and 320, while "240x320x2" fails because "320x2"
    // has text after its number.
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    return parsePositive(text.substr(0, x), width) && parsePositive(text.substr(x + 1), height) && width <= 4096 &&
           height <= 4096;
}

}  // namespace

bool parseCommandLine(int argc, char** argv, CommandLine& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        std::string value;
        bool hasValue = false;
        // Just the first equals sign splits, so "--files=/a=b" gives the value "/a=b". hasValue
        // keeps "--device=", an empty value, apart from "--device" with none attached.
        if (const auto equals = option.find('='); option.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = option.substr(equals + 1);
            option = option.substr(0, equals);
            hasValue = true;
        }
        if (option == "--help" || option == "-h") {
            out.help = true;
            continue;
        }
        if (option == "--version") {
            out.version = true;
            continue;
        }
        if (option == "--check") {
            out.check = true;
            continue;
        }
        if (option == "--home") {
            // DIR is optional: the next argument is it unless it is an option.
            out.home = true;
            // "--home --check" leaves the folder empty and --check to the next round. A folder
            // whose name begins with a dash has to be attached, as in "--home=-data".
            if (!hasValue && i + 1 < argc && argv[i + 1][0] != '-') value = argv[++i];
            out.homeFolder = value;
            continue;
        }
        // Works on the loop's own i, so an argument taken as a value is not read again as an
        // option. It may begin with a dash, which lets "--script -" name standard input.
        auto takeValue = [&]() -> bool {
            if (hasValue) return true;
            if (i + 1 >= argc) {
                error = option + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        if (option == "--device") {
            if (!takeValue()) return false;
            out.device = value;
        } else if (option == "--screen") {
            if (!takeValue()) return false;
            if (!parseScreen(value, out.screenWidth, out.screenHeight)) {
                error = "bad screen size '" + value + "' (expected WxH, for example 240x320)";
                return false;
            }
        } else if (option == "--zoom") {
            if (!takeValue()) return false;
            if (!parsePositive(value, out.zoom) || out.zoom > 8) {
                error = "bad zoom '" + value + "' (expected 1 to 8)";
                return false;
            }
        } else if (option == "--script") {
            if (!takeValue()) return false;
            // An empty script field stands for the desktop frame, so an empty value is refused
            // here instead of being taken as no script.
            if (value.empty()) {
                error = "--script needs a file, or - for standard input";
                return false;
            }
            out.script = value;
        } else if (option == "--opener") {
            if (!takeValue()) return false;
            if (value.empty()) {
                error = "--opener needs a program";
                return false;
            }
            out.opener = value;
        } else {
            const SubfolderOption* match = nullptr;
            for (const auto& sub : subfolderOptions)
                if (option == sub.option) match = &sub;
            if (match == nullptr) {
                error = "unknown option '" + option + "'";
                return false;
            }
            if (!takeValue()) return false;
            // A repeated option replaces the folder given earlier for the same subfolder.
            out.overrides[match->subfolder] = value;
        }
    }
    // Tests the text of device, so "--device=" counts as no device and does not clash with --home.
    if (out.home && !out.device.empty()) {
        error = "--home and --device each name a whole device: give one of them";
        return false;
    }
    return true;
}

std::string usage() {
    std::string text =
        "Usage: quarrix [options]\n"
        "Runs Quarrix on an emulated Pocket PC whose stores are a folder of this computer.\n"
        "\n"
        "  --device DIR      the device directory, with any of the subfolders files/, contacts/,\n"
        "                    calendar/, tasks/ and mail/ (symbolic links will do)\n"
        "  --home [DIR]      your own data where your programs keep it, found in the home\n"
        "                    folder DIR (default $HOME): its files without the hidden ones, and\n"
        "                    the contacts, calendars, tasks and mail of vdirsyncer, khard, khal,\n"
        "                    todoman, mbsync, offlineimap, notmuch, Thunderbird, Evolution and\n"
        "                    KMail; with --check, every source found and every place looked at\n";
    for (const auto& sub : subfolderOptions) {
        std::string left = std::string("  ") + sub.option + " DIR";
        // Pads to column 20, where the descriptions of the fixed rows begin: "  --files DIR" has
        // 13 characters and gets 7 spaces. resize would also cut a longer left part, so an option
        // name of more than 13 characters loses the gap or its end.
        left.resize(20, ' ');
        text += left + sub.what + " (instead of DIR/" + sub.subfolder + ")\n";
    }
    text +=
        "                    Contacts, calendar and tasks may be one file: a *.vcf or *.ics\n"
        "                    file, or an address book or calendar of Thunderbird or Evolution.\n"
        "                    Without --device, the folders given this way are the whole device;\n"
        "                    with --home, each replaces what was found for its kind; with no\n"
        "                    data option at all, the bundled sample device is shown.\n"
        "  --check           print what the device holds, as the searches will read it, and\n"
        "                    exit (status 1 when it holds nothing)\n"
        "  --screen WxH      the screen size in pixels (default 240x320)\n"
        "  --zoom N          magnification of the desktop window (default 2)\n"
        "  --script FILE     run the automation script FILE (- for standard input) headless\n"
        "  --opener PROGRAM  the program that opens a tapped file (default xdg-open); under\n"
        "                    --script the file is then opened as well as printed\n"
        "  --help            show this help\n"
        "  --version         show the version\n";
    return text;
}

}  // namespace device
