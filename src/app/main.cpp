// Program start: the launcher first, then on START the game window, all in
// one main loop. Closing the launcher before START, or the game window
// after it, ends the program with status 0.
#include <SDL.h>

#include "app/command_line.h"
#include "app/main_loop.h"
#include "app/program.h"
#include "app/start_up.h"
#include "app/startup_timing.h"
#include "platform/gl_probe.h"
#include "platform/sdl_ui.h"

int main(int argc, char** argv) {
    using namespace vx;
    if (AnswerGlProbe()) return 0;
    const CommandLine cl = ParseCommandLine(argc, argv);
    if (int status = AnswerCommandLine(cl, "vendrix"); status >= 0) return status;
    timing::ProcessStart();
    SdlUi ui;
    Folders folders;
    if (int status = StartUp(cl, ui, folders); status >= 0) return status;

    int status = 0;
    {
        Program program(cl, folders.program, folders.saves, ui);
        MainLoop loop([&program] { return program.Next(); });
        RunOnDesktop(loop);
        status = program.Status();
    }
    SDL_Quit();
    return status;
}
