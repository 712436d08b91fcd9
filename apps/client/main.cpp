// The headless client: starts the engine with the real clock and runs the frame loop.
#include <cstdio>

int main() {
    std::puts("client: engine not started yet");
    return 0;
}
