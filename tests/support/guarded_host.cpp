#include "tests/support/guarded_host.h"

#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace testing_support {

namespace {

constexpr uid_t kNobody = 65534;

// A copy of the executable and its store modules that nobody can reach: the checkout may lie
// below a folder only its owner may enter (a clone in root's home, mode 0700). It needs
// nothing else of the checkout: the tests give it a device, and the libraries it loads are
// the system's. Laid out as installed (bin/quarrix, lib/quarrix/), made once, in a fresh
// folder of the temporary directory, and removed when the tests end.
std::string unprivilegedExecutable() {
    static const std::string path = [] {
        namespace fs = std::filesystem;
        std::string folder = (fs::temp_directory_path() / "quarrix-nobody-XXXXXX").string();
        if (mkdtemp(folder.data()) == nullptr) return std::string(QUARRIX_EXECUTABLE);
        static const std::string made = folder;
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(made, ignored);
        });
        constexpr fs::perms kReachable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec;
        const fs::path bin = fs::path(folder) / "bin";
        const fs::path modules = fs::path(folder) / "lib" / "quarrix";
        const fs::path copy = bin / "quarrix";
        std::error_code error;
        fs::create_directories(bin, error);
        if (!error) fs::create_directories(modules, error);
        if (!error) fs::copy_file(QUARRIX_EXECUTABLE, copy, error);
#ifdef QUARRIX_MODULE_FOLDER
        if (!error) fs::copy(QUARRIX_MODULE_FOLDER, modules, error);
#endif
        for (const fs::path& reached : {fs::path(folder), bin, copy, modules.parent_path(), modules}) {
            if (!error) fs::permissions(reached, kReachable, error);
        }
        for (auto it = fs::directory_iterator(modules, error); !error && it != fs::directory_iterator(); ++it)
            fs::permissions(it->path(), kReachable, error);
        return error ? std::string(QUARRIX_EXECUTABLE) : copy.string();
    }();
    return path;
}

[[noreturn]] void becomeHost(const std::string& executable, const std::vector<std::string>& arguments,
                             bool withoutPrivileges) {
    if (withoutPrivileges && geteuid() == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(125);
    }
    std::vector<std::string> all{executable};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(executable.c_str(), argv.data());
    _exit(126);
}

}  // namespace

GuardedRun runGuardedHost(const std::vector<std::string>& arguments, const GuardOptions& options) {
    GuardedRun run;
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return run;
    // Made before the fork: the child only calls what is safe after it.
    const std::string executable =
        options.withoutPrivileges && geteuid() == 0 ? unprivilegedExecutable() : std::string(QUARRIX_EXECUTABLE);
    const pid_t child = fork();
    if (child == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        becomeHost(executable, arguments, options.withoutPrivileges);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (child < 0) {
        for (int fd : {in[1], out[0], err[0]}) close(fd);
        return run;
    }
    // Scripts are far smaller than a pipe's buffer, so writing them first cannot block.
    // A host that dies before reading its script must fail the run, not end the test program.
    signal(SIGPIPE, SIG_IGN);
    if (!options.input.empty() && write(in[1], options.input.data(), options.input.size()) < 0) run.err = "cannot write input\n";
    close(in[1]);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    int open = 2;
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            run.timedOut = true;
            kill(child, SIGKILL);
            break;
        }
        if (poll(fds, 2, static_cast<int>(left.count())) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[8192];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            } else {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            }
        }
    }
    for (const pollfd& fd : fds) {
        if (fd.fd >= 0) close(fd.fd);
    }
    int status = 0;
    if (!run.timedOut) {
        // Output closed but the host may still be ending; it gets the rest of its time.
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                run.timedOut = true;
                kill(child, SIGKILL);
                break;
            }
            usleep(10000);
        }
    }
    if (run.timedOut) waitpid(child, &status, 0);
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

std::string firstFault(const GuardedRun& run) {
    std::istringstream lines(run.err);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("Sanitizer") != std::string::npos || line.find("runtime error:") != std::string::npos ||
            line.rfind("error:", 0) == 0) {
            return line;
        }
    }
    return "";
}

}  // namespace testing_support
