// A page cannot start programs: the computer opponent plays inside it
// instead (app/computer_opponent_web.cpp), and nothing else starts one.
#include "platform/child_process.h"

namespace vx {

ChildProcess::~ChildProcess() = default;

std::string ChildProcess::Start(const std::vector<std::string>& argv) {
    return (argv.empty() ? std::string("a program") : argv[0]) + ": a web page cannot start programs";
}

bool ChildProcess::Ended(std::string&) { return false; }

void ChildProcess::Stop() { pid_ = errFd_ = -1; }

std::string ChildProcess::LastErrorLine() { return err_; }

std::string OwnExecutableFolder() { return ""; }

}  // namespace vx
