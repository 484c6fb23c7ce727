// The inner loops every search runs once per item: name tests, upper-casing, content scan.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/fixed_text.h"
#include "core/text_match.h"
#include "platform/text_case.h"

using namespace quarrix;

namespace {

void BM_ContainsQueryInName(benchmark::State& state) {
    const char16_t* name = u"QUARTERLY BUDGET REVIEW 2006 FINAL VERSION.XLS";
    for (auto _ : state) benchmark::DoNotOptimize(containsQuery(name, u"MINUTES"));
}
BENCHMARK(BM_ContainsQueryInName);

void BM_UpperCaseAName(benchmark::State& state) {
    char16_t name[64];
    for (auto _ : state) {
        copyText(name, u"Quarterly budget review 2006 final version.xls");
        benchmark::DoNotOptimize(platform::upperInPlace(name));
    }
}
BENCHMARK(BM_UpperCaseAName);

void BM_UpperCaseABody(benchmark::State& state) {
    std::u16string body;
    while (body.size() < 10000) body += u"Hi Ann, shall we meet for lunch on Friday at the harbour cafe? ";
    std::u16string work;
    for (auto _ : state) {
        work = body;
        benchmark::DoNotOptimize(platform::upperInPlace(work.data()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(body.size() * 2));
}
BENCHMARK(BM_UpperCaseABody);

void BM_EndsWithSuffix(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(endsWithSuffix(u"QUARTERLY BUDGET.XLS", u".DOC"));
}
BENCHMARK(BM_EndsWithSuffix);

void BM_ContentScan(benchmark::State& state) {
    std::string page;
    while (page.size() < static_cast<std::size_t>(state.range(0))) page += "<p>The quick brown fox jumps over the lazy dog.</p>\n";
    const auto* bytes = reinterpret_cast<const unsigned char*>(page.data());
    for (auto _ : state) benchmark::DoNotOptimize(contentContainsQuery(bytes, page.size(), u"Wireless"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_ContentScan)->Arg(4 << 10)->Arg(1 << 20);

}  // namespace

BENCHMARK_MAIN();
