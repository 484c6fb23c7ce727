#include "tests/hostile/hostile_device.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace testing_support {

namespace {

constexpr time_t kFixedTime = 1147262400;  // 10 May 2006 12:00:00 UTC

void require(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error("hostile device: cannot " + what);
}

std::string message(const std::string& subject, const std::string& rest) {
    return "From: Hostile Sender <hostile@example.org>\nTo: victim@example.org\nSubject: " + subject +
           "\nDate: Wed, 10 May 2006 12:00:00 +0000\n" + rest;
}

}  // namespace

HostileDevice::HostileDevice() {
    buildFiles();
    buildDeepChain();
    buildPim();
    buildMail();
}

HostileDevice::~HostileDevice() { stopChurn(); }

void HostileDevice::buildFiles() const {
    const auto& t = tree_;
    t.file("files/hostile report.doc", "plain", kFixedTime);
    t.file("files/hostile page.htm", "<html>a page about nothing</html>", kFixedTime);
    t.file("files/hostile note.pwi", "note", kFixedTime);
    // Link cycles: to the root, to the parent, to itself, and a dangling one.
    t.symlink("files/loop/hostile-up.doc", "..");
    t.symlink("files/loop/hostile-root", "/");
    t.symlink("files/hostile-self.htm", "hostile-self.htm");
    t.symlink("files/hostile-dangling.htm", "nowhere/at/all");
    t.symlink("files/hostile-zero.htm", "/dev/zero");
    // Special files whose names every search would open.
    t.fifo("files/hostile fifo.htm");
    t.fifo("files/hostile fifo.doc");
    t.socket("files/hostile socket.htm");
    // Names that are not UTF-8 and names with a backslash.
    t.file("files/hostile \xff\xfe bytes.doc", "x", kFixedTime);
    t.file("files/hostile \xc3\x28 broken.htm", "hostile content", kFixedTime);
    t.file("files/hostile back\\slash.doc", "x", kFixedTime);
    t.file("files/hostile \xef\x81\x9c lookalike.doc", "x", kFixedTime);
    // Unreadable folder and files (only a reader without privileges sees them so).
    t.file("files/locked/hostile inside.doc", "x", kFixedTime);
    t.file("files/hostile secret.htm", "hostile content", kFixedTime);
    require(chmod(t.hostPath("files/hostile secret.htm").c_str(), 0) == 0, "chmod a file");
    require(chmod(t.hostPath("files/locked").c_str(), 0) == 0, "chmod a folder");
    // A 4 GiB sparse help page: text at its start and its end, nothing between.
    const std::string giant = t.hostPath("files/hostile giant.htm");
    const int fd = open(giant.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    require(fd >= 0, "create the giant page");
    const std::string head = "<html>hostile giant head";
    const std::string tail = "hostile giant tail</html>";
    const off_t size = off_t{4} << 30;
    require(pwrite(fd, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size()) &&
                pwrite(fd, tail.data(), tail.size(), size - static_cast<off_t>(tail.size())) ==
                    static_cast<ssize_t>(tail.size()),
            "write the giant page");
    close(fd);
    t.folder(kChurnFolder);
}

void HostileDevice::buildDeepChain() const {
    // 40 folders of 200 bytes each: 8000 bytes, past the device's 1024-unit paths and the
    // host's own 4096-byte path limit, so it is built one level at a time.
    const std::string level(200, 'd');
    int fd = open(tree_.hostPath("files").c_str(), O_RDONLY | O_DIRECTORY);
    require(fd >= 0, "open files/");
    const std::string first = "deep";
    require(mkdirat(fd, first.c_str(), 0755) == 0, "make the deep chain");
    int next = openat(fd, first.c_str(), O_RDONLY | O_DIRECTORY);
    close(fd);
    fd = next;
    for (int depth = 0; depth < 40 && fd >= 0; ++depth) {
        if (depth == 2 || depth == 39) {
            const int file = openat(fd, "hostile deep.doc", O_WRONLY | O_CREAT, 0644);
            if (file >= 0) close(file);
        }
        require(mkdirat(fd, level.c_str(), 0755) == 0, "make a deep level");
        next = openat(fd, level.c_str(), O_RDONLY | O_DIRECTORY);
        close(fd);
        fd = next;
    }
    require(fd >= 0, "open the deepest level");
    close(fd);
}

void HostileDevice::buildPim() const {
    const auto& t = tree_;
    t.file("contacts/hostile.vcf",
           "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:hostile-whole\r\nN:Hostile;Whole;;;\r\nEND:VCARD\r\n"
           "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:hostile-cut\r\nN:Hostile;Cu",
           kFixedTime);
    t.file("contacts/hostile-binary.vcf", std::string("BEGIN:VCARD\r\nN:Hostile\0\xff\xfe;\r\n", 25), kFixedTime);
    // Cut right after a quoted-printable soft line break: the value asks for a next line.
    t.file("contacts/hostile-soft-break.vcf",
           "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Hostile;Soft\r\nNOTE;ENCODING=QUOTED-PRINTABLE:caf=C3=", kFixedTime);
    t.fifo("contacts/hostile fifo.vcf");
    t.file("contacts/hostile locked/inside.vcf", "BEGIN:VCARD\r\nN:Hostile;Locked\r\nEND:VCARD\r\n", kFixedTime);
    require(chmod(t.hostPath("contacts/hostile locked").c_str(), 0) == 0, "chmod an address book");
    t.file("calendar/hostile.ics",
           "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:hostile-event\r\nSUMMARY:hostile meeting\r\n"
           "DTSTART:20060510T090000Z\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nUID:hostile-cut-event\r\nSUMMARY:hostile cu",
           kFixedTime);
    // A component the parser refuses outright: an unclosed time zone inside an event.
    t.file("calendar/hostile-refused.ics",
           "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nSUMMARY:hostile\r\nBEGIN:VTIMEZONE\r\n"
           "TZID:hostile\xff\r\nBE\xb6\r\n",
           kFixedTime);
    t.fifo("calendar/hostile fifo.ics");
    t.file("tasks/hostile.ics",
           "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nUID:hostile-task\r\nSUMMARY:hostile chore\r\n"
           "DUE:2006051",
           kFixedTime);
    t.file("tasks/hostile-refused.ics",
           "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nSUMMARY:hostile\r\nBEGIN:VTIMEZONE\r\n"
           "TZID:hostile\xff\r\nBE\xb6\r\n",
           kFixedTime);
    t.file("tasks/hostile-unreadable.ics", "BEGIN:VCALENDAR\r\n", kFixedTime);
    require(chmod(t.hostPath("tasks/hostile-unreadable.ics").c_str(), 0) == 0, "chmod a calendar");
}

void HostileDevice::buildMail() const {
    const auto& t = tree_;
    const std::string store = "mail/Hostile/";
    t.file(store + "cur/1.plain:2,S", message("hostile plain", "\nhostile body\n"), kFixedTime);
    t.file(store + "cur/2.garbage:2,", std::string("\0\xff\r\r\n\n:::\x80 hostile", 18), kFixedTime);
    t.file(store + "cur/3.noheaders:2,", "hostile without any header line at all", kFixedTime);
    std::string nested = "Content-Type: multipart/mixed; boundary=b\n\n";
    for (int i = 0; i < 2000; ++i) nested += "--b\nContent-Type: multipart/mixed; boundary=b\n\n";
    t.file(store + "cur/4.nested:2,", message("hostile nested", nested), kFixedTime);
    t.file(store + "cur/5.badcharset:2,",
           message("=?x-unknown?Q?hostile?= =?utf-8?B?####?=",
                   "Content-Type: text/plain; charset=x-no-such\nContent-Transfer-Encoding: base64\n\n@@@@\n"),
           kFixedTime);
    // A huge message: 40 MB of one line with no break.
    t.file(store + "cur/6.huge:2,", message("hostile huge", "\n" + std::string(40 << 20, 'h')), kFixedTime);
    t.file(store + "cur/7.cut:2,", message("hostile cut", "Content-Type: multipart/mixed; boundary=z\n\n--z\nConte"),
           kFixedTime);
    t.folder(store + "cur/8.folder:2,");
    t.fifo(store + "new/9.fifo");
    t.file(store + ".Drafts/cur/10.unreadable:2,D", message("hostile draft", "\nbody\n"), kFixedTime);
    require(chmod(t.hostPath(store + ".Drafts/cur/10.unreadable:2,D").c_str(), 0) == 0, "chmod a message");
    t.folder(store + "tmp");

    // A store of mbox files: a From line every few bytes, a run of quote marks no piece of a
    // reading holds, a header line longer than any load, zero bytes and lone carriage returns;
    // a FIFO and an unreadable file under the five folders' names; and an Inbox that the churn
    // grows and cuts while the searches read it.
    const std::string box = "mail/HostileBox/";
    std::string inbox = "From a\n" + message("hostile mbox plain", "\nhostile body\n>From the top\n") + "\n";
    for (int i = 0; i < 20000; ++i) inbox += "From \n";
    inbox += "From b\nSubject: hostile quotes\n\n" + std::string(1 << 20, '>') + "From x\n";
    inbox += "From c\nSubject: hostile long\nX-Long: " + std::string(600 << 10, 'h') + "\n\nhostile\n";
    inbox += std::string("From d\rSubject: hostile\0cr\r\rbody\r", 32) + "\nFrom e\n";
    t.file(box + "Trash", inbox, kFixedTime);
    t.fifo(box + "Sent");
    t.file(box + "Drafts", "From f\n" + message("hostile locked draft", "\nbody\n"), kFixedTime);
    require(chmod(t.hostPath(box + "Drafts").c_str(), 0) == 0, "chmod an mbox");
    t.symlink(box + "Inbox", "../../" + std::string(kChurnFolder) + "/hostile.mbox");
}

void HostileDevice::startChurn() {
    if (churning_.exchange(true)) return;
    const std::string folder = tree_.hostPath(kChurnFolder);
    churn_ = std::thread([this, folder] {
        const std::string growing = folder + "/hostile growing.htm";
        const int fd = open(growing.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        const std::string chunk(4096, 'g');
        // An mbox as a mail program appends to it and compacts it; its messages match no search
        // of the sweep, whose rows must stay the same from one run to the next.
        const int mbox = open((folder + "/hostile.mbox").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        const std::string delivery = "From m\nSubject: growing mbox\n\n" + std::string(3000, 'm') + "\n\n";
        for (unsigned n = 0; churning_.load(); ++n) {
            if (fd >= 0 && n % 64 == 0) {
                if (ftruncate(fd, 0) != 0) break;
            }
            if (fd >= 0 && write(fd, chunk.data(), chunk.size()) < 0) break;
            if (mbox >= 0 && n % 50 == 0 && ftruncate(mbox, 0) != 0) break;
            if (mbox >= 0 && write(mbox, delivery.data(), n % 7 == 0 ? delivery.size() / 2 : delivery.size()) < 0) break;
            const std::string vanishing = folder + "/hostile vanishing " + std::to_string(n % 8) + ".doc";
            if (n % 2 == 0) {
                const int v = open(vanishing.c_str(), O_WRONLY | O_CREAT, 0644);
                if (v >= 0) close(v);
            } else {
                unlink(vanishing.c_str());
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (fd >= 0) close(fd);
        if (mbox >= 0) close(mbox);
    });
}

void HostileDevice::stopChurn() {
    churning_ = false;
    if (churn_.joinable()) churn_.join();
}

}  // namespace testing_support
