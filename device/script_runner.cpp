/*
 * Drives the program from a text script, one command a line, each acting on the dialog that is on
 * top at that moment. runWhileOpen reads and performs commands for as long as its dialog is open,
 * and finish checks at the end that no command is left over. The read position and line count
 * belong to the runner, so each call goes on where the last one stopped reading. Results go to
 * standard output, and the first error ends the whole process.
 */
#include "device/script_runner.h"

#include <charconv>
#include <cstdlib>
#include <vector>

#include "device/host_text.h"

namespace device {

namespace host = platform::host;

namespace {

// Splits "verb rest": the verb, and what follows the first space (empty without one).
std::pair<std::string, std::string> splitFirst(const std::string& text) {
    const auto space = text.find(' ');
    if (space == std::string::npos) return {text, {}};
    return {text.substr(0, space), text.substr(space + 1)};
}

// The whole text must be one decimal int: 12 and -3 pass, while 12a, +5, an empty text and a
// number too large for int fail.
bool parseNumber(const std::string& text, int& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

const char* kindName(platform::ControlKind kind) {
    using platform::ControlKind;
    switch (kind) {
    case ControlKind::Static: return "static";
    case ControlKind::Edit: return "edit";
    case ControlKind::ComboBox: return "combo";
    case ControlKind::CheckBox: return "check";
    case ControlKind::Button: return "button";
    case ControlKind::ListView: return "list";
    case ControlKind::DatePicker: return "date";
    }
    return "static";
}

void printDump(platform::Window dialog) {
    const host::DialogView view = host::viewOf(dialog);
    std::printf("dialog %d %s %dx%d\n", view.layout, quoted(view.caption).c_str(), view.width, view.height);
    for (const auto& c : view.controls) {
        // The rectangle is printed as left, top, width and height: edges 4, 4, 129, 20 come out as
        // 4,4,125,16.
        std::string line = "control " + std::to_string(c.id) + " " + kindName(c.kind) + " " + quoted(c.text) + " " +
                           std::to_string(c.rect.left) + "," + std::to_string(c.rect.top) + "," +
                           std::to_string(c.rect.right - c.rect.left) + "," + std::to_string(c.rect.bottom - c.rect.top);
        if (c.kind == platform::ControlKind::CheckBox) line += " checked=" + std::to_string(c.checked);
        if (c.kind == platform::ControlKind::ComboBox) line += " selected=" + std::to_string(c.selected);
        if (c.kind == platform::ControlKind::ListView) line += " rows=" + std::to_string(c.rows);
        if (!c.enabled) line += " disabled";
        std::printf("%s\n", line.c_str());
    }
    for (const auto& key : view.softKeys) std::printf("softkey %s %d\n", quoted(key.text).c_str(), key.command);
    for (std::size_t i = 0; i < view.popup.size(); ++i) {
        const auto& item = view.popup[i];
        // A separator uses up an index too, so the printed numbers are positions in the popup.
        if (item.separator) {
            std::printf("menu %zu separator\n", i);
            continue;
        }
        std::printf("menu %zu %s %d%s\n", i, quoted(item.text).c_str(), item.command, item.greyed ? " greyed" : "");
    }
}

}  // namespace

// Gives the next command without its line end, passing over empty lines and those that start with
// #. Skipped lines still raise lineNumber_, so that fail names the true line of the script.
bool ScriptRunner::nextLine(std::string& line) {
    while (!atEnd_) {
        line.clear();
        int c;
        bool any = false;
        while ((c = std::fgetc(file_)) != EOF && c != '\n') {
            line += static_cast<char>(c);
            any = true;
        }
        // A last line without a line break still counts: the end of the file stops the reading
        // only when no character came before it.
        if (c == EOF && !any) {
            atEnd_ = true;
            return false;
        }
        ++lineNumber_;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        return true;
    }
    return false;
}

// Never returns, and the callers rely on that: perform goes on to use the dialog, and its helpers
// their values, with no further test. The streams are flushed by hand because std::_Exit cannot be
// relied on to do it.
void ScriptRunner::fail(const std::string& reason) const {
    std::fflush(stdout);
    std::fprintf(stderr, "error: %d: %s\n", lineNumber_, reason.c_str());
    std::fflush(stderr);
    // The dialogs' stacks are not unwound: the script stops here.
    std::_Exit(2);
}

void ScriptRunner::runWhileOpen(platform::Window dialog) {
    std::string line;
    while (host::isOpen(dialog)) {
        if (!nextLine(line)) {
            // When the script runs out, the dialog is ended as if by OK. atEnd_ stays set, so a
            // later call ends its dialog in the same way.
            host::endAsOk(dialog);
            return;
        }
        perform(line);
        std::fflush(stdout);
    }
}

// For use once the program has ended: a command still unread has no dialog to act on and is an
// error, while leftover comments and empty lines are not.
void ScriptRunner::finish() {
    std::string line;
    if (nextLine(line)) fail("no dialog is open");
}

void ScriptRunner::perform(const std::string& line) {
    platform::Window dialog = host::topDialog();
    if (dialog == nullptr) fail("no dialog is open");
    const auto [verb, rest] = splitFirst(line);
    auto number = [this](const std::string& text) {
        int value = 0;
        if (!parseNumber(text, value)) fail("not a number: " + text);
        return value;
    };
    // Arguments of the verbs that take a fixed count of numbers.
    auto numbers = [&](std::size_t count) {
        std::vector<std::string> words;
        // rest does not change here; the condition only covers a command without arguments, and
        // the break ends the loop. Each single space splits, so "7  2" with two spaces gives three
        // words and fails the count.
        for (std::size_t start = 0; !rest.empty();) {
            const auto space = rest.find(' ', start);
            words.push_back(rest.substr(start, space == std::string::npos ? std::string::npos : space - start));
            if (space == std::string::npos) break;
            start = space + 1;
        }
        if (words.size() != count) fail(verb + " takes " + std::to_string(count) + (count == 1 ? " number" : " numbers"));
        std::vector<int> values;
        for (const auto& word : words) values.push_back(number(word));
        return values;
    };
    // The host calls wrapped in this answer with the reason for a failure, or an empty text on
    // success.
    auto check = [this](const std::string& error) {
        if (!error.empty()) fail(error);
    };

    if (verb == "screen") {
        const auto size = numbers(2);
        if (size[0] < 1 || size[1] < 1 || size[0] > 4096 || size[1] > 4096) fail("bad screen size");
        host::setScreenSize(size[0], size[1]);
    } else if (verb == "type") {
        // Only the first space splits, so the text keeps its own: "type 5 a b" types "a b" into
        // control 5.
        const auto [id, text] = splitFirst(rest);
        check(host::typeText(dialog, number(id), toUtf16(text)));
    } else if (verb == "select") {
        const auto args = numbers(2);
        check(host::selectEntry(dialog, args[0], args[1]));
    } else if (verb == "tap") {
        check(host::tap(dialog, numbers(1)[0]));
    } else if (verb == "menu") {
        check(host::tapMenuItem(dialog, numbers(1)[0]));
    } else if (verb == "command") {
        check(host::sendCommand(dialog, numbers(1)[0]));
    } else if (verb == "tap-row") {
        const auto args = numbers(2);
        check(host::tapRow(dialog, args[0], args[1]));
    } else if (verb == "date") {
        const auto [id, day] = splitFirst(rest);
        int year = 0, month = 0, dayOfMonth = 0;
        // The length is tested first, since the indexing and cuts after it need all ten
        // characters: 2024-03-09 gives 2024, 3 and 9.
        if (day.size() != 10 || day[4] != '-' || day[7] != '-' || !parseNumber(day.substr(0, 4), year) ||
            !parseNumber(day.substr(5, 2), month) || !parseNumber(day.substr(8, 2), dayOfMonth))
            fail("not a day (YYYY-MM-DD): " + day);
        check(host::setDate(dialog, number(id), year, month, dayOfMonth));
    } else if (verb == "dump") {
        // Comparing the line as well catches "dump " with a trailing space, which leaves rest
        // empty.
        if (!rest.empty() || line != "dump") fail("dump takes no arguments");
        printDump(dialog);
    } else if (verb == "rows") {
        std::vector<std::vector<std::u16string>> rows;
        const int id = numbers(1)[0];
        if (!host::listRows(dialog, id, rows)) fail("control " + std::to_string(id) + " is no list view");
        for (std::size_t r = 0; r < rows.size(); ++r) {
            std::string out = std::to_string(r);
            // Escaped: a tab or line break in a row's text (a folded subject) must not read as
            // the next column or row.
            for (const auto& column : rows[r]) {
                out += '\t';
                out += escaped(column);
            }
            std::printf("%s\n", out.c_str());
        }
    } else if (verb == "shot") {
        // The rest is taken whole, so a file name may contain spaces.
        if (rest.empty()) fail("shot needs a file");
        if (!host::saveScreenshot(rest)) fail("cannot write " + rest);
    } else {
        fail("unknown verb: " + verb);
    }
}

}  // namespace device
