/*
 * Runs one child program at a time and keeps the tail of its error output. Start launches it with
 * stderr on a pipe, Ended polls without blocking and builds the reason from the exit status and
 * last error line, and Stop terminates it. A positive pid_ marks a child not yet collected, and
 * errFd_ is -1 when no pipe is open.
 */
#include "platform/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace vx {

ChildProcess::~ChildProcess() { Stop(); }

std::string ChildProcess::Start(const std::vector<std::string>& argv) {
    if (pid_ > 0) return "already running";
    if (argv.empty()) return "no program";
    if (access(argv[0].c_str(), X_OK) != 0) return argv[0] + ": " + std::strerror(errno);
    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of the child; the copy made on its stderr lacks the
    // flag and survives.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return std::string("pipe: ") + std::strerror(errno);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&fa, pipeFds[1], STDERR_FILENO);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0].c_str(), &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // While the parent held this write end, the read end could never report end of file.
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        return argv[0] + ": " + std::strerror(rc);
    }
    pid_ = pid;
    errFd_ = pipeFds[0];
    // An empty pipe now ends the read loop at once instead of stalling the caller.
    fcntl(errFd_, F_SETFL, O_NONBLOCK);
    err_.clear();
    return "";
}

std::string ChildProcess::LastErrorLine() {
    if (errFd_ >= 0) {
        char buf[512];
        ssize_t n;
        while ((n = read(errFd_, buf, sizeof buf)) > 0) {
            err_.append(buf, static_cast<size_t>(n));
            // Keeps the newest 4096 bytes: 4000 held plus 512 read drops the oldest 416.
            if (err_.size() > 4096) err_.erase(0, err_.size() - 4096);
        }
    }
    std::string s = err_;
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    const size_t nl = s.rfind('\n');
    return nl == std::string::npos ? s : s.substr(nl + 1);
}

bool ChildProcess::Ended(std::string& why) {
    if (pid_ <= 0) return false;
    LastErrorLine();  // keeps the pipe drained while the child runs
    int status = 0;
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == 0) return false;
    pid_ = -1;
    why = WIFEXITED(status) ? "ended with status " + std::to_string(WEXITSTATUS(status))
          : WIFSIGNALED(status) ? std::string("killed by signal ") + std::to_string(WTERMSIG(status))
                                : "ended";
    // Reads again for anything written between the first drain and the exit.
    const std::string last = LastErrorLine();
    if (!last.empty()) why += ": " + last;
    close(errFd_);
    errFd_ = -1;
    return true;
}

void ChildProcess::Stop() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        // Blocks until the child is gone, which also keeps it from lingering as a zombie.
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    if (errFd_ >= 0) {
        close(errFd_);
        errFd_ = -1;
    }
}

std::string OwnExecutableFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? "" : exe.parent_path().string();
}

}  // namespace vx
