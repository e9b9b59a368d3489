#include "platform/Signals.h"

#include <csignal>
#include <cstdio>
#include <initializer_list>
#include <unistd.h>

#include <SDL.h>

namespace platform {

namespace {

volatile std::sig_atomic_t received = 0;
volatile std::sig_atomic_t pending = 0;

void OnSignal(int signal) {
    if (received == 0) {
        received = signal;
    }
    pending = 1;
}

} // namespace

void QuitOnSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // A second signal of the same kind finds the default action: it ends a show
    // that is held up (in a message box waiting for a click, say) at once.
    action.sa_flags = SA_RESETHAND;
    // SIGHUP is the terminal going away: the show is ended as by the others, so
    // that a changed display mode is put back.
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

int QuitSignal() {
    return received;
}

void EndBySignal(int signal) {
    std::fflush(nullptr);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    _exit(128 + signal);
}

bool TakeQuitSignal(int* exitCode) {
    if (pending == 0) {
        return false;
    }
    pending = 0;
    *exitCode = 128 + received;
    return true;
}

} // namespace platform
