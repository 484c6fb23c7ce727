// Finding a person's data from their home: each test builds a home as the programs leave it
// (their configuration files with "~", "$VAR", relative and missing paths, their data
// folders) and names every source the look must give, and every place it looked at in vain.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "device/home/home_sources.h"
#include "tests/support/fixture_tree.h"

namespace device {
namespace {

using testing_support::FixtureTree;

// These words open the lines that sources() builds, so changing one breaks expected lines
// throughout the tests. The switch has no default case, which lets a compiler that warns about
// unhandled enumerators point at a new DataKind; until it gets a case, such a value yields the
// empty string below.
const char* kindName(DataKind kind) {
    switch (kind) {
    case DataKind::Contacts: return "contacts";
    case DataKind::Calendar: return "calendar";
    case DataKind::Tasks: return "tasks";
    case DataKind::Mail: return "mail";
    }
    return "";
}

// GoogleTest builds a new fixture object for each TEST_F, so each test has its own tree and must
// make the files and folders it relies on.
class HomeSourcesTest : public ::testing::Test {
protected:
    FixtureTree tree;

    // The map is taken by value, so HOME goes into a private copy that is then moved on. HOME is
    // set last and overwrites an entry a test might pass, which keeps $HOME equal to the root
    // given as the first member. Any other variable, XDG_CONFIG_HOME for instance, is unset unless
    // the test passes it.
    HomeEnvironment environment(std::map<std::string, std::string> variables = {}) const {
        variables["HOME"] = tree.root();
        return HomeEnvironment{tree.root(), std::move(variables)};
    }

    // The slash added to the root keeps a neighbour with the same beginning from being shortened:
    // with the root /t/home, /t/home/Mail becomes ~/Mail, while /t/home2/Mail and /t/home itself
    // stay whole. The cut is made at the root's length, so the slash survives after the tilde.
    std::string shown(const std::string& path) const {
        return path.starts_with(tree.root() + "/") ? "~" + path.substr(tree.root().size()) : path;
    }

    // "KIND PATH (PROGRAM)", with " store NAME", " of stores" and " also OTHERS" when there are.
    std::vector<std::string> sources(const HomeSources& found) const {
        // The lines keep the order of found.sources, so a comparison with an expected list checks
        // the order of the sources too, not just which ones are there.
        std::vector<std::string> lines;
        for (const DataSource& source : found.sources) {
            // A mail source at ~/Maildir that mbsync named and the home folders named again
            // becomes "mail ~/Maildir (mbsync) store Maildir also home folders". Each addition
            // below brings its own leading space, so a source without them ends at the closing
            // bracket.
            std::string line = std::string(kindName(source.kind)) + " " + shown(source.path) + " (" + source.program + ")";
            if (!source.storeName.empty()) line += " store " + source.storeName;
            if (source.storeFolder) line += " of stores";
            for (const std::string& other : source.alsoNamedBy) line += " also " + other;
            lines.push_back(line);
        }
        return lines;
    }

    // "PATH: FINDING" of the program's places that gave nothing.
    std::vector<std::string> places(const HomeSources& found, const std::string& program) const {
        // The program must match in full: asking for "Thunderbird" leaves out what was told for
        // "Thunderbird, profile gone.profile", which has to be asked for by that longer name.
        std::vector<std::string> lines;
        for (const EmptyPlace& place : found.emptyPlaces)
            if (place.program == program) lines.push_back(shown(place.path) + ": " + place.finding);
        return lines;
    }
};

using Lines = std::vector<std::string>;

TEST_F(HomeSourcesTest, AnEmptyHomeTellsEveryPlaceLookedAt) {
    const HomeSources found = findHomeSources(environment());
    EXPECT_EQ(sources(found), Lines{});
    // Built by hand rather than with places(), because here the order across all programs counts
    // and each line needs its program's name.
    Lines told;
    for (const EmptyPlace& place : found.emptyPlaces) told.push_back(place.program + " " + shown(place.path) + ": " + place.finding);
    // Programs with an older place for their configuration are told with both, the ~/.config one
    // first. A place added, dropped or moved in the look has to be changed here as well.
    EXPECT_EQ(told, (Lines{
                        "vdirsyncer ~/.config/vdirsyncer/config: no such file",
                        "vdirsyncer ~/.vdirsyncer/config: no such file",
                        "khard ~/.config/khard/khard.conf: no such file",
                        "khal ~/.config/khal/config: no such file",
                        "khal ~/.khal/khal.conf: no such file",
                        "todoman ~/.config/todoman/config.py: no such file",
                        "mbsync ~/.config/isyncrc: no such file",
                        "mbsync ~/.mbsyncrc: no such file",
                        "offlineimap ~/.config/offlineimap/config: no such file",
                        "offlineimap ~/.offlineimaprc: no such file",
                        "notmuch ~/.config/notmuch/default/config: no such file",
                        "notmuch ~/.notmuch-config: no such file",
                        "Thunderbird ~/.thunderbird/profiles.ini: no such file",
                        "Thunderbird ~/snap/thunderbird/common/.thunderbird/profiles.ini: no such file",
                        "Thunderbird ~/.var/app/org.mozilla.Thunderbird/.thunderbird/profiles.ini: no such file",
                        "Evolution ~/.local/share/evolution: no such folder",
                        "KMail ~/.local/share/local-mail: no such folder",
                        "home folders ~/.contacts: no such folder",
                        "home folders ~/.calendars: no such folder",
                        "home folders ~/Maildir: no such folder",
                        "home folders ~/Mail: no such folder",
                        "home folders ~/.mail: no such folder",
                    }));
}

TEST_F(HomeSourcesTest, VdirsyncerStoragesFromTheXdgConfigFolderWithVariablesAndRelativePaths) {
    // Five storages, each a case of its own: a folder that is also a usual home folder, a path
    // with a variable, a missing folder, a relative path with an upper-case extension, and an
    // extension that is neither .vcf nor .ics. The relative "sync/books" is expected at
    // ~/sync/books, counted from the home and not from the folder of the configuration.
    tree.file("cfg/vdirsyncer/config",
              "[storage contacts_local]\ntype = \"filesystem\"\npath = \"~/.contacts/\"\nfileext = \".vcf\"\n"
              "[storage calendar_local]\ntype = \"filesystem\"\npath = \"$CALENDARS/personal/\"\nfileext = \".ics\"\n"
              "[storage gone]\ntype = \"filesystem\"\npath = \"~/gone/\"\nfileext = \".vcf\"\n"
              "[storage relative]\ntype = \"filesystem\"\npath = \"sync/books\"\nfileext = \".VCF\"\n"
              "[storage notes]\ntype = \"filesystem\"\npath = \"~/notes\"\nfileext = \".txt\"\n");
    // This configuration is there at the same time, but must not be read while XDG_CONFIG_HOME
    // names cfg: ~/other exists and is still absent from the first expected list.
    tree.file(".config/vdirsyncer/config",
              "[storage other]\ntype = \"filesystem\"\npath = \"~/other\"\nfileext = \".vcf\"\n");
    for (const char* folder : {".contacts", "cals/personal", "sync/books", "notes", "other"}) tree.folder(folder);

    const HomeSources found =
        findHomeSources(environment({{"XDG_CONFIG_HOME", tree.hostPath("cfg")}, {"CALENDARS", tree.hostPath("cals")}}));
    // One .ics storage gives two sources, calendar and tasks, on the same path. ".VCF" counts as
    // ".vcf". The ~/notes storage with ".txt" gives no source and, as the next check shows, is not
    // told as an empty place either.
    EXPECT_EQ(sources(found), (Lines{"contacts ~/.contacts (vdirsyncer) also home folders",
                                     "calendar ~/cals/personal (vdirsyncer)", "tasks ~/cals/personal (vdirsyncer)",
                                     "contacts ~/sync/books (vdirsyncer)"}));
    // The path is configured as "~/gone/" and told without its last slash.
    EXPECT_EQ(places(found, "vdirsyncer"), Lines{"~/gone: no such folder (named in ~/cfg/vdirsyncer/config)"});

    // Without the variable, the configuration in ~/.config; without that, the older place.
    EXPECT_EQ(sources(findHomeSources(environment()))[0], "contacts ~/other (vdirsyncer)");
    // With .config gone, the look falls back to ~/.vdirsyncer/config. Just the first source is
    // compared, because ~/.contacts from the start of the test is still there and follows as a
    // home folder.
    std::filesystem::remove_all(tree.hostPath(".config"));
    // The folder that was passed over for its ".txt" storage now counts, since the same path is
    // named with ".ics".
    tree.file(".vdirsyncer/config", "[storage old]\ntype = \"filesystem\"\npath = \"~/notes\"\nfileext = \".ics\"\n");
    EXPECT_EQ(sources(findHomeSources(environment()))[0], "calendar ~/notes (vdirsyncer)");
}

TEST_F(HomeSourcesTest, KhardBooksAreReadOnceWithinAFolderThatHoldsThemAndPatternsNameFolders) {
    // Each book has its own outcome: family and linked end up inside ~/.contacts, work is a
    // pattern with two matches, and loop, gone and none give nothing, each for a different reason.
    // The [general] section after the books must not be taken for one.
    tree.file(".config/khard/khard.conf",
              "[addressbooks]\n"
              "[[family]]\npath = ~/.contacts/family/\n"
              "[[work]]\npath = ~/books/*/cards\ntype = discover\n"
              "[[loop]]\npath = ~/loop\n"
              "[[gone]]\npath = $NOT_SET/x\n"
              "[[linked]]\npath = ~/family-link\n"
              "[[none]]\npath = ~/none/*\ntype = discover\n"
              "[general]\ndefault_action = list\n");
    tree.file(".contacts/family/a.vcf", "BEGIN:VCARD\r\nEND:VCARD\r\n");
    tree.folder("books/one/cards");
    tree.folder("books/two/cards");
    tree.folder("books/three");
    // The link comes first and its target second: loop leads to itself, and family-link below
    // leads into ~/.contacts.
    tree.symlink("loop", "loop");
    tree.symlink("family-link", ".contacts/family");

    const HomeSources found = findHomeSources(environment());
    // ~/.contacts comes last because it belongs to the home folders, which are looked at after the
    // programs. Two khard books lie in it, family directly and linked through the link, yet "also
    // khard" appears once.
    EXPECT_EQ(sources(found), (Lines{"contacts ~/books/one/cards (khard)", "contacts ~/books/two/cards (khard)",
                                     "contacts ~/.contacts (home folders) also khard"}));
    // A variable that is not set stays in the path as written, and what remains is taken as
    // relative to the home, hence "~/$NOT_SET/x". A pattern without a match is told with the
    // pattern itself, as there is no folder to name.
    EXPECT_EQ(places(found, "khard"),
              (Lines{"~/loop: a loop of symbolic links (named in ~/.config/khard/khard.conf)",
                     "~/$NOT_SET/x: no such folder (named in ~/.config/khard/khard.conf)",
                     "~/none/*: no folder matches (named in ~/.config/khard/khard.conf)"}));
}

// Each program's configured path a link that leads to itself, and a configuration file that
// is one: each told as a loop, and the look goes on.
TEST_F(HomeSourcesTest, ALinkLoopInAConfiguredPathIsToldAsOne) {
    struct Case {
        // Compared in full by places(), so the Thunderbird case carries its profile in the name.
        const char* program;
        const char* config;
        // With nullptr the configuration file itself becomes the looping link; otherwise this is
        // its content.
        const char* text;
        const char* told;  // "PATH: FINDING"
    };
    // The looping path is spelled in a different way from program to program: with "~", a last
    // slash, $HOME, ${HOME}, relative to the home, and relative to the folder of profiles.ini.
    // That last one is told with its ".." still in it. The khard line has no "named in" part,
    // since the place that fails is the configuration and not a path read from it.
    const Case cases[] = {
        {"vdirsyncer", ".config/vdirsyncer/config", "[storage a]\ntype = \"filesystem\"\npath = \"~/loop\"\nfileext = \".ics\"\n",
         "~/loop: a loop of symbolic links (named in ~/.config/vdirsyncer/config)"},
        {"khal", ".config/khal/config", "[calendars]\n[[a]]\npath = ~/loop/\n",
         "~/loop: a loop of symbolic links (named in ~/.config/khal/config)"},
        {"todoman", ".config/todoman/config.py", "path = \"$HOME/loop\"\n",
         "~/loop: a loop of symbolic links (named in ~/.config/todoman/config.py)"},
        {"mbsync", ".mbsyncrc", "MaildirStore a\nInbox ~/loop\nSubFolders Maildir++\n",
         "~/loop: a loop of symbolic links (named in ~/.mbsyncrc)"},
        {"offlineimap", ".offlineimaprc", "[Repository a]\ntype = Maildir\nlocalfolders = loop\n",
         "~/loop: a loop of symbolic links (named in ~/.offlineimaprc)"},
        {"notmuch", ".notmuch-config", "[database]\nmail_root=${HOME}/loop\n",
         "~/loop: a loop of symbolic links (named in ~/.notmuch-config)"},
        {"Thunderbird, profile loop", ".thunderbird/profiles.ini", "[Profile0]\nIsRelative=1\nPath=../loop\n",
         "~/.thunderbird/../loop: a loop of symbolic links (named in ~/.thunderbird/profiles.ini)"},
        {"khard", ".config/khard/khard.conf", nullptr, "~/.config/khard/khard.conf: a loop of symbolic links"},
    };
    tree.symlink("loop", "loop");
    for (const Case& each : cases) {
        // A relative link target is resolved from the folder the link is in. For
        // .config/khard/khard.conf the target is therefore just "khard.conf", which leads back to
        // the link; the whole path as target would lead to a file that does not exist instead of a
        // loop.
        if (each.text != nullptr)
            tree.file(each.config, each.text);
        else
            tree.symlink(each.config, std::filesystem::path(each.config).filename().string());
    }
    // The home folders are looked at after the programs, so finding this one shows that none of
    // the loops ended the look.
    tree.folder(".contacts");

    // One look covers all the cases together, so no two of them may use the same configuration
    // file.
    const HomeSources found = findHomeSources(environment());
    for (const Case& each : cases) EXPECT_EQ(places(found, each.program), Lines{each.told}) << each.program;
    EXPECT_EQ(sources(found), Lines{"contacts ~/.contacts (home folders)"});
}

// $XDG_CONFIG_HOME and $XDG_DATA_HOME name the folders of configuration and data only when
// they hold an absolute path; unset, empty or relative, the home's own folders are taken.
TEST_F(HomeSourcesTest, TheXdgFoldersSetUnsetEmptyOrRelative) {
    // Both configurations exist and name different books, so the book that is found tells which
    // configuration folder was taken. The two local-mail folders do the same for the data folder.
    tree.file(".config/khard/khard.conf", "[addressbooks]\n[[a]]\npath = ~/books/a\n");
    tree.file("cfg/khard/khard.conf", "[addressbooks]\n[[b]]\npath = ~/books/b\n");
    for (const char* folder : {"books/a", "books/b", ".local/share/local-mail/inbox/cur", "data/local-mail/inbox/cur"})
        tree.folder(folder);
    struct Case {
        const char* config;  // nullptr: unset; "~/..." a folder in the home
        const char* data;
        Lines sources;
        Lines khard;  // the places khard looked at in vain
    };
    // What the home's own .config and .local/share give; the first three cases must all come to
    // this.
    const Lines own{"contacts ~/books/a (khard)", "mail ~/.local/share/local-mail (KMail) store local-mail"};
    // In the third case cfg and data do exist in the home, so a relative value that was followed
    // from there would give books/b. The last case shows that an absolute folder is kept even when
    // it is missing: nothing is found, and the look does not go back to ~/.config.
    const Case cases[] = {
        {nullptr, nullptr, own, {}},
        {"", "", own, {}},
        {"cfg", "data", own, {}},
        {"~/cfg", "~/data", {"contacts ~/books/b (khard)", "mail ~/data/local-mail (KMail) store local-mail"}, {}},
        {"/nonexistent/cfg", "/nonexistent/data", {}, {"/nonexistent/cfg/khard/khard.conf: no such file"}},
    };
    for (const Case& each : cases) {
        std::map<std::string, std::string> variables;
        // Leaving the variable out and storing an empty text are two different cases, so nullptr
        // returns before the map is touched. The "~/" is replaced here by the test: "~/cfg"
        // reaches the look as an absolute path, while "cfg" goes in unchanged.
        auto set = [&](const char* name, const char* value) {
            if (value == nullptr) return;
            const std::string text = value;
            variables[name] = text.starts_with("~/") ? tree.hostPath(text.substr(2)) : text;
        };
        set("XDG_CONFIG_HOME", each.config);
        set("XDG_DATA_HOME", each.data);
        const HomeSources found = findHomeSources(environment(variables));
        // Naming the configuration value is enough to tell the cases apart in a failure, because
        // the data value changes along with it in each row.
        const std::string shownCase = each.config == nullptr ? "unset" : "'" + std::string(each.config) + "'";
        EXPECT_EQ(sources(found), each.sources) << shownCase;
        EXPECT_EQ(places(found, "khard"), each.khard) << shownCase;
    }
}

TEST_F(HomeSourcesTest, KhalCalendarsAndTodomanListsAreFoundAsTheirPatternsSay) {
    // The birthdays calendar points at ~/.contacts, which this test does not make. It must be
    // passed over entirely: no calendar source, and no missing folder told for khal.
    tree.file(".khal/khal.conf",
              "[calendars]\n[[home]]\npath = cal/home\n[[all]]\npath = ~/.calendars/*\ntype = discover\n"
              "[[bdays]]\npath = ~/.contacts/\ntype = birthdays\n");
    tree.file(".config/todoman/config.py",
              "# path = \"~/old/*\"\npath = \"~/tasks/*\"\ndate_format = \"%Y-%m-%d\"\n");
    for (const char* folder : {"cal/home", ".calendars/work", ".calendars/family", ".calendars/.hidden", "tasks/a", "tasks/b"})
        tree.folder(folder);
    tree.file("tasks/c", "a file, no list");

    const HomeSources found = findHomeSources(environment());
    // The relative "cal/home" is counted from the home. The folders that khal's pattern finds in
    // ~/.calendars are read as part of that folder, so khal appears there after "also", once for
    // the calendar and once for the tasks.
    EXPECT_EQ(sources(found),
              (Lines{"calendar ~/cal/home (khal)", "tasks ~/cal/home (khal)", "tasks ~/tasks/a (todoman)",
                     "tasks ~/tasks/b (todoman)", "calendar ~/.calendars (home folders) also khal",
                     "tasks ~/.calendars (home folders) also khal"}));
    EXPECT_EQ(places(found, "khal"), Lines{});
    EXPECT_EQ(places(found, "todoman"), Lines{});
}

TEST_F(HomeSourcesTest, MbsyncStoresWithTheirInboxesAndEachFolderOnce) {
    // The IMAPStore has a Path as well but is no folder on disk, so it must give nothing. The
    // store home-local names no Inbox, and ~/Maildir is then expected as its inbox. For dovecot,
    // with SubFolders Maildir++, the Inbox alone counts: ~/not-used does not exist and is not
    // told. The store gone has its Inbox within its Path, so one missing folder is told instead of
    // two.
    tree.file(".config/isyncrc",
              "IMAPStore work-remote\nPath INBOX.\n\n"
              "MaildirStore work-local\nPath ~/Mail/work/\nInbox ~/Mail/work/INBOX\nSubFolders Verbatim\n\n"
              "MaildirStore home-local\nPath ~/Mail/home/\n\n"
              "MaildirStore dovecot\nPath ~/not-used/\nInbox ~/dovecot\nSubFolders Maildir++\n\n"
              "MaildirStore gone\nPath ~/Mail/gone/\nInbox ~/Mail/gone/INBOX\n");
    // The configuration in ~/.config is found first, so this one is not read: ~/older exists and
    // still is no source.
    tree.file(".mbsyncrc", "MaildirStore older\nPath ~/older/\n");
    for (const char* folder : {"Mail/work/INBOX/cur", "Mail/home/Sent/cur", "Maildir/cur", "dovecot/cur", "older"})
        tree.folder(folder);

    const HomeSources found = findHomeSources(environment());
    // ~/Mail, a folder of stores, holds the stores work and home: they are read there.
    EXPECT_EQ(sources(found), (Lines{"mail ~/Maildir (mbsync) store Maildir also home folders",
                                     "mail ~/dovecot (mbsync) store dovecot",
                                     "mail ~/Mail (home folders) store Mail of stores also mbsync"}));
    EXPECT_EQ(places(found, "mbsync"), (Lines{"~/Mail/gone: no such folder (named in ~/.config/isyncrc)"}));
}

TEST_F(HomeSourcesTest, OfflineimapRepositoriesAndTheNotmuchMailRoot) {
    // The Remote repository is of type IMAP and has no local folder, so it adds neither a source
    // nor an empty place.
    tree.file(".offlineimaprc", "[Repository Local]\ntype = Maildir\nlocalfolders = ~/offline\n"
                                "[Repository Remote]\ntype = IMAP\n");
    // The root is given by the key "path" here and by "mail_root" in the other file; both must be
    // read. The relative "mail" is counted from the home, not from the nm folder.
    tree.file("nm/config", "[database]\npath=mail\n");
    tree.file(".notmuch-config", "[database]\nmail_root=/nonexistent/mail\n");
    // This folder and the one below have the same shape, with a mailbox one level down. Still,
    // offlineimap's localfolders is one store, while notmuch's mail root is a folder of stores.
    tree.folder("offline/INBOX/cur");
    tree.folder("mail/personal/cur");

    const HomeSources named = findHomeSources(environment({{"NOTMUCH_CONFIG", tree.hostPath("nm/config")}}));
    EXPECT_EQ(sources(named), (Lines{"mail ~/offline (offlineimap) store offline", "mail ~/mail (notmuch) store mail of stores"}));
    // The place found first is the one read, as the programs read it; the ones before it are not told.
    EXPECT_EQ(places(named, "offlineimap"), Lines{});

    // Without NOTMUCH_CONFIG the look reaches ~/.notmuch-config. The missing
    // ~/.config/notmuch/default/config, which comes before it, is not told, because a later place
    // was found.
    const HomeSources usual = findHomeSources(environment());
    EXPECT_EQ(places(usual, "notmuch"),
              Lines{"/nonexistent/mail: no such folder (named in ~/.notmuch-config)"});
}

TEST_F(HomeSourcesTest, ThunderbirdProfilesRelativeAndAbsoluteWithTheirBooksCalendarAndAccounts) {
    // Profile1 stands before Profile0 and its source is expected first, so the order of the file
    // counts and not the numbers. With IsRelative=0 the path is absolute; with 1 it is counted
    // from the folder of profiles.ini. [General] is no profile.
    tree.file(".thunderbird/profiles.ini",
              "[Profile1]\nName=work\nIsRelative=0\nPath=" + tree.hostPath("elsewhere/efgh.work") + "\n\n"
              "[Profile0]\nName=default-release\nIsRelative=1\nPath=Profiles/abcd.default-release\nDefault=1\n\n"
              "[Profile2]\nName=gone\nIsRelative=1\nPath=gone.profile\n\n"
              "[General]\nStartWithLastProfile=1\n");
    const std::string profile = ".thunderbird/Profiles/abcd.default-release/";
    // The files are empty, so they have to be recognised by name and place. Two of them must be
    // passed over: places.sqlite, though it ends like the address books, and the .msf file, which
    // lies beside the mail folder of the same server.
    for (const char* file : {"abook.sqlite", "abook-1.sqlite", "history.sqlite", "places.sqlite", "calendar-data/local.sqlite",
                             "Mail/Local Folders/Inbox", "ImapMail/imap.example.com/INBOX", "ImapMail/imap.example.com.msf"})
        tree.file(profile + file, "");
    tree.folder("elsewhere/efgh.work/Mail/pop.example.com");
    // For Thunderbird the places are not alternatives: this profiles.ini is read in addition to
    // the one in ~/.thunderbird, and just the snap one is missing.
    tree.file(".var/app/org.mozilla.Thunderbird/.thunderbird/profiles.ini", "[Profile0]\nIsRelative=1\nPath=flat.default\n");
    // The profile folder exists but holds nothing the look wants, which is told differently from a
    // folder that is missing.
    tree.file(".var/app/org.mozilla.Thunderbird/.thunderbird/flat.default/prefs.js", "");

    const HomeSources found = findHomeSources(environment());
    // A profile is called by the last part of its path, "efgh.work", and not by the "work" of its
    // Name line.
    const std::string work = "Thunderbird, profile efgh.work", release = "Thunderbird, profile abcd.default-release";
    const std::string at = "~/" + profile;
    // Within a profile come the address books, then calendar and tasks from the one database, then
    // the mail. The books are in order of name: "abook-1.sqlite" precedes "abook.sqlite" because
    // "-" sorts before ".".
    EXPECT_EQ(sources(found), (Lines{
                                  "mail ~/elsewhere/efgh.work/Mail/pop.example.com (" + work + ") store pop.example.com",
                                  "contacts " + at + "abook-1.sqlite (" + release + ")",
                                  "contacts " + at + "abook.sqlite (" + release + ")",
                                  "contacts " + at + "history.sqlite (" + release + ")",
                                  "calendar " + at + "calendar-data/local.sqlite (" + release + ")",
                                  "tasks " + at + "calendar-data/local.sqlite (" + release + ")",
                                  "mail " + at + "Mail/Local Folders (" + release + ") store Local Folders",
                                  "mail " + at + "ImapMail/imap.example.com (" + release + ") store imap.example.com",
                              }));
    EXPECT_EQ(places(found, "Thunderbird, profile gone.profile"),
              Lines{"~/.thunderbird/gone.profile: no such folder (named in ~/.thunderbird/profiles.ini)"});
    EXPECT_EQ(places(found, "Thunderbird"), Lines{"~/snap/thunderbird/common/.thunderbird/profiles.ini: no such file"});
    EXPECT_EQ(places(found, "Thunderbird, profile flat.default"),
              Lines{"~/.var/app/org.mozilla.Thunderbird/.thunderbird/flat.default: no address book, calendar or mail folder in it"});
}

TEST_F(HomeSourcesTest, EvolutionAndKmailInTheXdgDataFolder) {
    // The last file must not become a source; of the two in addressbook, just system/contacts.db
    // is expected.
    for (const char* file : {"data/evolution/addressbook/system/contacts.db", "data/evolution/calendar/system/calendar.ics",
                             "data/evolution/tasks/system/tasks.ics", "data/evolution/addressbook/1234@host/other.db"})
        tree.file(file, "");
    tree.folder("data/evolution/mail/local/cur");
    tree.folder("data/local-mail/inbox/cur");
    tree.folder(".local/share/local-mail/inbox/cur");  // not the data folder when XDG_DATA_HOME names one

    const HomeSources found = findHomeSources(environment({{"XDG_DATA_HOME", tree.hostPath("data")}}));
    EXPECT_EQ(sources(found), (Lines{"contacts ~/data/evolution/addressbook/system/contacts.db (Evolution)",
                                     "calendar ~/data/evolution/calendar/system/calendar.ics (Evolution)",
                                     "tasks ~/data/evolution/tasks/system/tasks.ics (Evolution)",
                                     "mail ~/data/evolution/mail/local (Evolution) store local",
                                     "mail ~/data/local-mail (KMail) store local-mail"}));
    // In the same home without the variable, the look turns to ~/.local/share and no longer finds
    // anything under ~/data.
    EXPECT_EQ(sources(findHomeSources(environment())),
              (Lines{"mail ~/.local/share/local-mail (KMail) store local-mail"}));
}

TEST_F(HomeSourcesTest, TheSameFolderNamedTwiceThroughALinkIsOneSource) {
    // mbsync names the real folder, and ~/Maildir below is a link to it. The source keeps the path
    // of whoever named it first, and the home folders are added after "also".
    tree.file(".mbsyncrc", "MaildirStore local\nInbox ~/mailbox\nSubFolders Maildir++\n");
    tree.folder("mailbox/cur");
    tree.symlink("Maildir", "mailbox");
    tree.symlink(".mail", "Mail");  // two names of one folder of stores
    tree.folder("Mail/work/cur");
    // ~/Mail has no "also": its second name, ~/.mail, comes from the home folders too, and a
    // program is not listed beside itself.
    EXPECT_EQ(sources(findHomeSources(environment())),
              (Lines{"mail ~/mailbox (mbsync) store mailbox also home folders",
                     "mail ~/Mail (home folders) store Mail of stores"}));
}

// A folder of stores reads each store it holds; a store that another program names as well,
// directly or through a link, is read there once. A store deeper down is no store of it.
TEST_F(HomeSourcesTest, AStoreThatAFolderOfStoresHoldsIsReadOnlyThere) {
    // The store linked leads through a link to ~/Mail/work, directly inside the folder of stores.
    // The store old lies two levels down, in Mail/archive/2019, so ~/Mail does not cover it.
    tree.file(".mbsyncrc", "MaildirStore linked\nPath ~/elsewhere/\nInbox ~/elsewhere/INBOX\nSubFolders Verbatim\n\n"
                           "MaildirStore old\nPath ~/Mail/archive/2019/\nInbox ~/Mail/archive/2019/INBOX\n");
    tree.file(".offlineimaprc", "[Repository Local]\ntype = Maildir\nlocalfolders = ~/Mail/personal\n");
    tree.file(".notmuch-config", "[database]\nmail_root=Mail\n");
    for (const char* folder : {"Mail/work/INBOX/cur", "Mail/personal/INBOX/cur", "Mail/archive/2019/INBOX/cur"})
        tree.folder(folder);
    // Reaching Mail/work and Mail/personal through links must not make them sources of their own;
    // that depends on comparing where the links lead, not the paths as written.
    tree.symlink("elsewhere", "Mail/work");
    tree.symlink("Maildir", "Mail/personal");

    // ~/Mail belongs to notmuch, which names it before the home folders do. mbsync and
    // offlineimap, which name stores inside it, come last after "also". mbsync still has a source
    // of its own for 2019.
    EXPECT_EQ(sources(findHomeSources(environment())),
              (Lines{"mail ~/Mail/archive/2019 (mbsync) store 2019",
                     "mail ~/Mail (notmuch) store Mail of stores also home folders also mbsync also offlineimap"}));
}

TEST_F(HomeSourcesTest, AConfigurationThatIsNoFileIsToldAndTheNextProgramStillLooked) {
    // A folder under the configuration's name does exist, so the finding has to be "not a file"
    // and not "no such file".
    tree.folder(".config/khard/khard.conf");
    tree.folder(".contacts");
    const HomeSources found = findHomeSources(environment());
    EXPECT_EQ(places(found, "khard"), Lines{"~/.config/khard/khard.conf: not a file"});
    EXPECT_EQ(sources(found), Lines{"contacts ~/.contacts (home folders)"});
}

// Run in a child without the privileges that let the superuser read anything: exits 0 when
// the unreadable configuration is told with its reason and the rest is still found.
void lookAsNobody(const HomeEnvironment& environment, const std::string& root) {
    constexpr uid_t kNobody = 65534;
    // The group has to go first: once the user is no longer the superuser, setgid would be
    // refused. A user who is not the superuser skips both calls, as file permissions already apply
    // to it. Exit status 3 sets a failed change of user apart from a failed look, which gives 1.
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(3);
    const HomeSources found = findHomeSources(environment);
    bool told = false;
    for (const EmptyPlace& place : found.emptyPlaces)
        told |= place.program == "khard" && place.path == root + "/.config/khard/khard.conf" &&
                place.finding == "cannot be read: Permission denied";
    // Exactly one source may be there. The book ~/.contacts/a, named in the unreadable file, lies
    // inside ~/.contacts and would not show up as a second one in any case.
    const bool rest = found.sources.size() == 1 && found.sources[0].path == root + "/.contacts";
    // _exit ends the child at once, without exit handlers or a second flush of output buffers
    // copied from the parent. Nor does the child return into the test, where the fixture's
    // destructor would run in both processes.
    _exit(told && rest ? 0 : 1);
}

TEST_F(HomeSourcesTest, AnUnreadableConfigurationIsToldWithItsReason) {
    tree.file(".config/khard/khard.conf", "[addressbooks]\n[[a]]\npath = ~/.contacts/a\n");
    tree.folder(".contacts/a");
    // With mode 0 nobody but the superuser can open the file, which is why the look below runs in
    // a child that gives up that right. Doing it in this process would leave the later tests
    // without their privileges, since setuid cannot be undone.
    ASSERT_EQ(chmod(tree.hostPath(".config/khard/khard.conf").c_str(), 0), 0);
    // Made before the fork, so the child does nothing but drop its privileges and look.
    const HomeEnvironment home = environment();
    const pid_t child = fork();
    if (child == 0) lookAsNobody(home, tree.root());
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WEXITSTATUS means something only for a child that ended by itself, so WIFEXITED is asked
    // first; a child killed by a signal fails here as well. The number printed is the raw status:
    // on Linux, exit 1 shows as 256 and exit 3 as 768.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

}  // namespace
}  // namespace device
