// The ini-style configuration files of the person's programs, read as text: the values under
// their headings. One reader serves the dialects met here — Python's configparser
// (offlineimap), configobj with its nested "[[name]]" headings (khard, khal), vdirsyncer's
// JSON values, GLib's key files (notmuch) and Mozilla's profiles.ini — and each program's
// reader undoes its own quoting.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace device {

struct IniValue {
    std::vector<std::string> sections;  // the headings it lies under, outermost first
    std::string key;
    std::string value;  // as written, without the blanks around it
};

// Every "key = value" (or "key: value") line, with the headings above it: "[name]" opens a
// section at the top, "[[name]]" one inside the last "[name]", and so on. Lines that start
// with "#" or ";" are comments; a line that is neither heading nor value is passed over.
std::vector<IniValue> readIniValues(std::string_view text);

// configobj's value: the text inside matching quotes, else the text before an inline
// comment (" #").
std::string configObjValue(std::string_view written);

// A JSON string's text with its escapes undone (vdirsyncer); a value that is no JSON string
// is taken as written.
std::string jsonTextValue(std::string_view written);

// A GLib key file's value with its escapes (\s, \t, \n, \r, \\) undone.
std::string keyFileValue(std::string_view written);

}  // namespace device
