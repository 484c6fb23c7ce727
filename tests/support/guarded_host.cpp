#include "tests/support/guarded_host.h"

#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>

namespace testing_support {

namespace {

constexpr uid_t kNobody = 65534;

[[noreturn]] void becomeHost(const std::vector<std::string>& arguments, bool withoutPrivileges) {
    if (withoutPrivileges && geteuid() == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(125);
    }
    std::vector<std::string> all{QUARRIX_EXECUTABLE};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(QUARRIX_EXECUTABLE, argv.data());
    _exit(126);
}

}  // namespace

GuardedRun runGuardedHost(const std::vector<std::string>& arguments, const GuardOptions& options) {
    GuardedRun run;
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return run;
    const pid_t child = fork();
    if (child == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        becomeHost(arguments, options.withoutPrivileges);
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
