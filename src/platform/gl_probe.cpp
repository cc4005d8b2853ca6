/*
 * Learns the OpenGL renderer's name by running the program's own executable again and reading one
 * line from it through a pipe. ProbeGlRenderer is the parent side: it spawns the copy with a
 * marker variable set, collects its stdout and reaps it. AnswerGlProbe is the child side and acts
 * only when it sees that marker, so the program has to call it early in startup, before its normal
 * work.
 */
#include "platform/gl_probe.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace vx {

namespace {

constexpr const char* kProbeVariable = "VENDRIX_GL_PROBE";
constexpr int kProbeMs = 5000;

}  // namespace

bool AnswerGlProbe() {
    const char* v = std::getenv(kProbeVariable);
    if (!v || std::strcmp(v, "1") != 0) return false;
    // Without video nothing is printed, and the parent reads the empty output as no renderer.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return true;
    SDL_Window* w = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext ctx = w ? SDL_GL_CreateContext(w) : nullptr;
    using GetString = const unsigned char* (*)(unsigned int);
    // Fetched at run time through SDL, so this code needs no GL header or direct link to a GL
    // library.
    auto glGetString = ctx ? reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")) : nullptr;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = glGetString ? glGetString(kGlRenderer) : nullptr;
    if (name) std::printf("%s\n", reinterpret_cast<const char*>(name));
    // _Exit need not flush stdio buffers, and stdout to a pipe is buffered, so the name could be
    // lost without this.
    std::fflush(stdout);
    // Leave without tearing GL down: exiting is the cheapest clean-up.
    std::_Exit(0);
}

std::string ProbeGlRenderer() {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicate on stdout does not inherit close-on-exec, so it survives the exec while both
    // original pipe ends close in the child.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, kProbeVariable, std::strlen(kProbeVariable)) != 0) env.emplace_back(*e);
    // Inherited copies were left out above, so the child finds just this value.
    env.push_back(std::string(kProbeVariable) + "=1");
    std::vector<char*> envp;
    // Pointers are taken only once `env` is complete, since growing it could move the strings.
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return {};
    }
    std::string answer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kProbeMs);
    bool timedOut = false;
    for (;;) {
        // Measured against a fixed deadline, so signals and partial reads do not restart the five
        // seconds.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        char buf[256];
        ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // Zero means end of file, which can arrive only because the parent closed its own write
        // end after the spawn.
        if (n <= 0) break;
        answer.append(buf, static_cast<size_t>(n));
        if (answer.size() > 4096) break;
    }
    ::close(out[0]);
    if (timedOut) ::kill(pid, SIGKILL);  // our own child, known by its id
    int status = 0;
    // Reaping keeps the child from staying a zombie; a signal merely repeats the wait.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Output cut short by the deadline is dropped, not passed off as a name.
    if (timedOut) return {};
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
    return answer;
}

}  // namespace vx
