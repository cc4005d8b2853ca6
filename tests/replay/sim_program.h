// Runs the built vendrix-sim with `args`, its stdout and stderr together.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <memory>
#include <string>

namespace vx::test {

inline std::string RunSim(const std::string& args, int& status) {
    const std::string cmd = std::string(VX_BINARY_DIR) + "/vendrix-sim " + args + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p.get())) out.append(buf, n);
    status = WEXITSTATUS(pclose(p.release()));
    return out;
}

}  // namespace vx::test
