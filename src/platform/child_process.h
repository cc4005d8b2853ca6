// A program started beside this one (the computer opponent): started with
// its arguments, watched without blocking, ended on request. POSIX only.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace vx {

class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // Ends a child still running.
    ~ChildProcess();

    // Starts `argv[0]` with the arguments; its stdout goes nowhere and the
    // end of its stderr is kept for Ended. "" on success, else why not.
    std::string Start(const std::vector<std::string>& argv);
    // The child has ended (reaped now); `why` tells its status and the last
    // line it wrote to stderr. False while it runs or when none was started.
    bool Ended(std::string& why);
    // Sends SIGTERM and reaps the child.
    void Stop();
    bool Running() const { return pid_ > 0; }

private:
    std::string LastErrorLine();

    pid_t pid_ = -1;
    int errFd_ = -1;
    std::string err_;
};

// The folder of this program's executable ("" when it cannot be found).
std::string OwnExecutableFolder();

}  // namespace vx
