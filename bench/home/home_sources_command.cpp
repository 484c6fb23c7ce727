// quarrix-home-sources HOME [RUNS]: finds the data in HOME as `quarrix --home HOME` does, RUNS
// times (default 20) after a warm-up, and prints the sources, the places that gave nothing and
// the median and slowest time of one look, in milliseconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "device/home/home_sources.h"

extern char** environ;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: quarrix-home-sources HOME [RUNS]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    const device::HomeEnvironment environment = device::processHomeEnvironment(argv[1], environ);
    device::HomeSources found = device::findHomeSources(environment);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        found = device::findHomeSources(environment);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("%zu sources, %zu places with nothing\n", found.sources.size(), found.emptyPlaces.size());
    for (const device::DataSource& source : found.sources)
        std::printf("  %s: %s\n", source.program.c_str(), environment.shown(source.path).c_str());
    std::printf("one look: median %.3f ms, slowest %.3f ms (%d runs)\n", times[times.size() / 2], times.back(), runs);
    return 0;
}
