// The readers of the person's programs' configuration files, each held to what the program's
// own documentation says its file means; and the expansion of "~" and "$VAR" in the paths
// they name.
#include <gtest/gtest.h>

#include "device/home/home_environment.h"
#include "device/home/ini_text.h"
#include "device/home/khal_config.h"
#include "device/home/khard_config.h"
#include "device/home/mbsync_config.h"
#include "device/home/notmuch_config.h"
#include "device/home/offlineimap_config.h"
#include "device/home/thunderbird_profiles.h"
#include "device/home/todoman_config.h"
#include "device/home/vdirsyncer_config.h"

namespace device {
namespace {

TEST(IniTextTest, ValuesCarryTheHeadingsAboveThemAndCommentsAreNoValues) {
    // The pieces join into one text. One heading ends in a carriage return and a line feed, and
    // the values have spaces around them, none of which may reach the result.
    const auto values = readIniValues(
        "# comment = no value\n"
        "top = 1\n"
        "[addressbooks]\r\n"
        "  [[family]]\n"
        "  path = ~/.contacts/family/  \n"
        "; also a comment\n"
        "[[work]]\n"
        "path: ~/work\n"
        "[general]\n"
        "no value on this line\n"
        "editor = vim\n");
    // Four lines out of eleven give a value. A double-bracket heading nests under the
    // single-bracket one above it and replaces an earlier one of its own depth, so "work" follows
    // "family" under "addressbooks". "[general]" then drops both. A line with neither "=" nor ":"
    // is skipped without ending its section.
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[0].sections, std::vector<std::string>{});
    EXPECT_EQ(values[0].key, "top");
    EXPECT_EQ(values[1].sections, (std::vector<std::string>{"addressbooks", "family"}));
    EXPECT_EQ(values[1].value, "~/.contacts/family/");
    EXPECT_EQ(values[2].sections, (std::vector<std::string>{"addressbooks", "work"}));
    EXPECT_EQ(values[2].key, "path");
    EXPECT_EQ(values[2].value, "~/work");
    EXPECT_EQ(values[3].sections, std::vector<std::string>{"general"});
    EXPECT_EQ(values[3].value, "vim");
}

// Holding the reader as a function pointer lets one table cover several dialects, each row naming
// the function that must decode it.
struct Unquoting {
    std::string (*reader)(std::string_view);
    const char* written;
    const char* meant;
};

class UnquotingTest : public ::testing::TestWithParam<Unquoting> {};

TEST_P(UnquotingTest, GivesTheTextTheProgramReads) {
    EXPECT_EQ(GetParam().reader(GetParam().written), GetParam().meant);
}

INSTANTIATE_TEST_SUITE_P(
    Dialects, UnquotingTest,
    ::testing::Values(
        // configobj: quotes hold a "#"; outside them " #" starts a comment.
        Unquoting{configObjValue, "~/a b/  # where", "~/a b/"}, Unquoting{configObjValue, "\"~/a #1\"", "~/a #1"},
        Unquoting{configObjValue, "'~/x'", "~/x"}, Unquoting{configObjValue, "~/a#b", "~/a#b"},
        // vdirsyncer: JSON strings.
        Unquoting{jsonTextValue, "\"~/.contacts/\"", "~/.contacts/"},
        Unquoting{jsonTextValue, "\"~/\\\"q\\\"\\\\x\\u00e9\"", "~/\"q\"\\x\xc3\xa9"},
        Unquoting{jsonTextValue, "null", "null"},
        // GLib key files.
        Unquoting{keyFileValue, "/home/ann/My\\sMail", "/home/ann/My Mail"},
        Unquoting{keyFileValue, "C:\\\\x", "C:\\x"}));

TEST(VdirsyncerConfigTest, OnlyFilesystemStoragesWithTheirPathAndFileExtension) {
    const auto storages = readVdirsyncerConfig(
        "[general]\nstatus_path = \"~/.vdirsyncer/status/\"\n"
        "[pair contacts]\na = \"contacts_local\"\nb = \"contacts_remote\"\n"
        "[storage contacts_local]\ntype = \"filesystem\"\npath = \"~/.contacts/\"\nfileext = \".vcf\"\n"
        "[storage contacts_remote]\ntype = \"carddav\"\nurl = \"https://dav.example.com/\"\n"
        "[storage calendar_local]\ntype = \"filesystem\"\npath = \"$CALENDARS/personal\"\nfileext = \".ics\"\n");
    // Of the three storages the carddav one is dropped, and the "path" and "type" keys of other
    // sections must not leak in. "$CALENDARS" comes back as written, because the reader leaves
    // expansion to a separate step.
    ASSERT_EQ(storages.size(), 2u);
    EXPECT_EQ(storages[0].name, "contacts_local");
    EXPECT_EQ(storages[0].path, "~/.contacts/");
    EXPECT_EQ(storages[0].fileext, ".vcf");
    EXPECT_EQ(storages[1].path, "$CALENDARS/personal");
    EXPECT_EQ(storages[1].fileext, ".ics");
}

TEST(KhardConfigTest, TheBooksOfTheAddressbooksSection) {
    const auto books = readKhardConfig(
        "[addressbooks]\n[[family]]\npath = ~/.contacts/family/\n[[work]]\npath = ~/.work/*/contacts/\n"
        "type = discover\n[[nameless]]\n[general]\ndefault_action = list\n[contact table]\ndisplay = first_name\n");
    // "nameless" has no path and so is no book, and the other top-level sections hold none. The
    // "*" stays in the path unexpanded; the discover flag comes from the type line, which is why
    // "family", without one, has it false.
    ASSERT_EQ(books.size(), 2u);
    EXPECT_EQ(books[0].name, "family");
    EXPECT_EQ(books[0].path, "~/.contacts/family/");
    EXPECT_FALSE(books[0].discover);
    EXPECT_EQ(books[1].path, "~/.work/*/contacts/");
    EXPECT_TRUE(books[1].discover);
}

TEST(KhalConfigTest, TheCalendarsWithTheirTypes) {
    const auto calendars = readKhalConfig(
        "[calendars]\n[[home]]\npath = ~/.calendars/home/\ncolor = dark green\n"
        "[[all]]\npath = ~/.calendars/*\ntype = discover\n[[birthdays]]\npath = ~/.contacts/\ntype = birthdays\n"
        "[locale]\ntimeformat = %H:%M\n");
    ASSERT_EQ(calendars.size(), 3u);
    EXPECT_EQ(calendars[0].path, "~/.calendars/home/");
    // "home" has no type line, so this is the reader's default.
    EXPECT_EQ(calendars[0].type, "calendar");
    EXPECT_EQ(calendars[1].type, "discover");
    EXPECT_EQ(calendars[2].type, "birthdays");
}

// The path is optional so that a file naming none can be told from one naming some text.
struct TodomanCase {
    const char* text;
    std::optional<std::string> path;
};

class TodomanConfigTest : public ::testing::TestWithParam<TodomanCase> {};

TEST_P(TodomanConfigTest, ReadsOnlyAPlainTopLevelPathAssignment) {
    EXPECT_EQ(readTodomanPath(GetParam().text), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(
    Files, TodomanConfigTest,
    ::testing::Values(
        TodomanCase{"path = \"~/.local/share/calendars/*\"\ndate_format = \"%Y-%m-%d\"\n", "~/.local/share/calendars/*"},
        TodomanCase{"# path = \"~/old/*\"\npath='~/tasks/*'  # lists\n", "~/tasks/*"},
        TodomanCase{"path = r\"~/a\\b/*\"\n", "~/a\\b/*"},
        TodomanCase{"path = \"~/first/*\"\npath = \"~/second/*\"\n", "~/second/*"},
        // Code is never run: a computed path, an indented one and a comparison name nothing.
        TodomanCase{"import os\npath = os.path.expanduser(\"~/x/*\")\n", std::nullopt},
        TodomanCase{"if True:\n    path = \"~/x/*\"\n", std::nullopt},
        TodomanCase{"path == \"~/x\"\npathname = \"~/y\"\n", std::nullopt}));

TEST(MbsyncConfigTest, MaildirStoresEndAtTheNextSectionOrAnEmptyLine) {
    const auto stores = readMbsyncConfig(
        "IMAPAccount work\nHost imap.example.com\n\n"
        "IMAPStore work-remote\nAccount work\nPath INBOX.\n\n"
        "MaildirStore work-local\n"
        "# a comment inside\n"
        "path ~/Mail/work/\n"
        "INBOX ~/Mail/work/Inbox\n"
        "SubFolders Verbatim\n"
        "\n"
        "Path ~/not/a/store/\n"
        "MaildirStore \"home local\"\n"
        "Path \"~/Mail/My \\\"Home\\\"/\"\n"
        "Channel work\nFar :work-remote:\nNear :work-local:\nPath ~/not/either\n");
    // The comment line does not end "work-local", but the empty line does, so the Path after it
    // belongs to no store. "home local" has no empty line after it and ends at "Channel", whose
    // own Path must not replace the one already read. The Path of the IMAP store is left out too.
    // The lower-case "path" shows that the keyword's case does not matter.
    ASSERT_EQ(stores.size(), 2u);
    EXPECT_EQ(stores[0].name, "work-local");
    EXPECT_EQ(stores[0].path, "~/Mail/work/");
    EXPECT_EQ(stores[0].inbox, "~/Mail/work/Inbox");
    EXPECT_EQ(stores[0].subFolders, "Verbatim");
    EXPECT_EQ(stores[1].name, "home local");
    EXPECT_EQ(stores[1].path, "~/Mail/My \"Home\"/");
    // An Inbox that was not given is told apart from an empty one.
    EXPECT_EQ(stores[1].inbox, std::nullopt);
}

TEST(OfflineimapConfigTest, TheLocalFoldersOfMaildirRepositories) {
    const auto repositories = readOfflineimapConfig(
        "[general]\naccounts = Work\npythonfile = ~/.offlineimap.py\n"
        "[Account Work]\nlocalrepository = WorkLocal\n"
        "[Repository WorkLocal]\nType = Maildir\nlocalfolders: ~/Mail/work\n"
        "[Repository WorkRemote]\ntype = IMAP\nlocalfolders = ~/not/this\n"
        "[Repository Empty]\ntype = Maildir\n");
    // WorkRemote has a local folder but the wrong type, and Empty has the right type but no
    // folder; a repository needs both. The capital in "Type" and the colon after "localfolders"
    // must not hide WorkLocal.
    ASSERT_EQ(repositories.size(), 1u);
    EXPECT_EQ(repositories[0].name, "WorkLocal");
    EXPECT_EQ(repositories[0].localfolders, "~/Mail/work");
}

TEST(NotmuchConfigTest, TheMailRootWinsOverTheDatabasePath) {
    EXPECT_EQ(readNotmuchMailRoot("[database]\npath=/home/ann/mail\n[user]\nname=Ann\n"), "/home/ann/mail");
    // The mail root wins although the path stands after it, so the choice does not rest on the
    // order of lines. It comes back relative, just as written.
    EXPECT_EQ(readNotmuchMailRoot("[database]\nmail_root=mail\npath=/home/ann/.cache/notmuch\n"), "mail");
    // The key file escape \s is decoded to a space here too.
    EXPECT_EQ(readNotmuchMailRoot("[database]\npath=My\\sMail\n"), "My Mail");
    EXPECT_EQ(readNotmuchMailRoot("[user]\npath=/not/the/database\n"), std::nullopt);
}

TEST(ThunderbirdProfilesTest, EveryProfileWithItsPathAndWhetherItIsRelative) {
    const auto profiles = readThunderbirdProfiles(
        "[Install4F96D1932A9F858E]\nDefault=abcd.default-release\nLocked=1\n\n"
        "[Profile1]\nName=default\nIsRelative=1\nPath=efgh.default\n\n"
        "[Profile0]\nName=default-release\nIsRelative=0\nPath=/data/tb/abcd.default-release\nDefault=1\n\n"
        "[General]\nStartWithLastProfile=1\nVersion=2\n");
    // The Install section names a profile folder but is not itself a profile. Results keep the
    // order of the file, so Profile1 comes before Profile0.
    ASSERT_EQ(profiles.size(), 2u);
    EXPECT_EQ(profiles[0].path, "efgh.default");
    EXPECT_TRUE(profiles[0].relative);
    EXPECT_EQ(profiles[1].name, "default-release");
    EXPECT_EQ(profiles[1].path, "/data/tb/abcd.default-release");
    EXPECT_FALSE(profiles[1].relative);
}

struct Expansion {
    const char* written;
    const char* meant;
};

class ExpansionTest : public ::testing::TestWithParam<Expansion> {};

TEST_P(ExpansionTest, TildeAndVariablesAndRelativePaths) {
    const HomeEnvironment environment{"/home/ann", {{"HOME", "/home/ann"}, {"MAIL_DIR", "/srv/mail"}}};
    // The second argument is the folder that relative paths are taken from.
    EXPECT_EQ(environment.expand(GetParam().written, "/etc/base"), GetParam().meant);
}

// What cannot be expanded is kept as plain text and then joined to the base folder: another user's
// "~bob", the unset "$UNSET", and "${MAIL_DIR/x" with its brace left open. A tilde counts only at
// the start, so "a/~/b" keeps it. In "$MAIL_DIR-2" the name ends at the hyphen, which gives
// "/srv/mail" followed by "-2". Slashes at the end are dropped.
INSTANTIATE_TEST_SUITE_P(
    Paths, ExpansionTest,
    ::testing::Values(Expansion{"~", "/home/ann"}, Expansion{"~/.contacts/", "/home/ann/.contacts"},
                      Expansion{"~bob/x", "/etc/base/~bob/x"}, Expansion{"$HOME/Mail", "/home/ann/Mail"},
                      Expansion{"${MAIL_DIR}/work", "/srv/mail/work"}, Expansion{"$MAIL_DIR-2", "/srv/mail-2"},
                      Expansion{"$UNSET/x", "/etc/base/$UNSET/x"}, Expansion{"${MAIL_DIR/x", "/etc/base/${MAIL_DIR/x"},
                      Expansion{"cal/home", "/etc/base/cal/home"},
                      Expansion{"/abs//", "/abs"}, Expansion{"a/~/b", "/etc/base/a/~/b"}),
    // Named by their place in the table: the default name would print the pointers.
    [](const ::testing::TestParamInfo<Expansion>& param) { return "case" + std::to_string(param.index); });

TEST(HomeEnvironmentTest, TheXdgFoldersAreTakenOnlyWhenAbsolute) {
    HomeEnvironment environment{"/home/ann", {{"XDG_CONFIG_HOME", "/cfg/"}, {"XDG_DATA_HOME", "relative/data"}}};
    EXPECT_EQ(environment.configHome(), "/cfg");
    // The relative value is ignored and the default below the home folder is used instead.
    EXPECT_EQ(environment.dataHome(), "/home/ann/.local/share");
    environment.variables.clear();
    EXPECT_EQ(environment.configHome(), "/home/ann/.config");
    EXPECT_EQ(environment.shown("/home/ann/.config/khal/config"), "~/.config/khal/config");
    // This path begins with the same characters as the home folder but is not inside it, so the
    // match must end at a whole folder name.
    EXPECT_EQ(environment.shown("/home/anna/x"), "/home/anna/x");
}

TEST(HomeEnvironmentTest, AnotherPersonsHomeIsReadWithoutTheRunningPersonsFolders) {
    std::string home = "HOME=/home/ann", config = "XDG_CONFIG_HOME=/home/ann/cfg", notmuch = "NOTMUCH_CONFIG=/x",
                other = "LANG=C";
    // Laid out like a process's own environment: pointers to writable "NAME=value" strings, closed
    // by a null pointer. The strings above own the characters and must live as long as the array
    // is read.
    char* environ[] = {home.data(), config.data(), notmuch.data(), other.data(), nullptr};

    const HomeEnvironment own = processHomeEnvironment("", environ);
    EXPECT_EQ(own.home, "/home/ann");
    EXPECT_EQ(own.configHome(), "/home/ann/cfg");
    // Naming the running person's own home, even with a slash at the end, keeps their XDG folders.
    EXPECT_EQ(processHomeEnvironment("/home/ann/", environ).configHome(), "/home/ann/cfg");

    // The path is first reduced to "/backup/ann". As that is not the home in the environment, the
    // variables pointing into the running person's setup are dropped and HOME is replaced, so
    // "$HOME/Mail" leads into the backup. LANG, which names no folder, is kept.
    const HomeEnvironment backup = processHomeEnvironment("/backup/ann/../ann/", environ);
    EXPECT_EQ(backup.home, "/backup/ann");
    EXPECT_EQ(backup.configHome(), "/backup/ann/.config");
    EXPECT_EQ(backup.variable("NOTMUCH_CONFIG"), "");
    EXPECT_EQ(backup.expand("$HOME/Mail", "/"), "/backup/ann/Mail");
    EXPECT_EQ(backup.variable("LANG"), "C");
}

}  // namespace
}  // namespace device
