// The inner loops every search runs once per item: name tests, upper-casing, content scan,
// and the conversions of names, paths and dates on the way.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/date_text.h"
#include "core/fixed_text.h"
#include "core/folded_query.h"
#include "core/text_match.h"
#include "platform/filesystem.h"
#include "platform/posix/name_mapping.h"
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

// The email search's body test with case ignored, as it was (convert a copy of the body, then
// the exact scan) and as it is (the scan through the mapping), on a body of 9 700 units
// without the query.
std::u16string lunchBody() {
    std::u16string body;
    while (body.size() < 9700) body += u"Hi Ann, shall we meet for lunch on Friday at the harbour café? ";
    return body;
}

void BM_BodyUpperCasedThenScanned(benchmark::State& state) {
    const std::u16string body = lunchBody();
    std::u16string work;
    for (auto _ : state) {
        work = body;
        benchmark::DoNotOptimize(containsQuery(platform::upperInPlace(work.data()), u"ZANZIBAR"));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(body.size() * 2));
}
BENCHMARK(BM_BodyUpperCasedThenScanned);

void BM_BodyScannedCaseBlind(benchmark::State& state) {
    const std::u16string body = lunchBody();
    // A query whose first letter is rare, and one whose first letter is in most words.
    const char16_t* query = state.range(0) == 0 ? u"ZANZIBAR" : u"ELEPHANT";
    const FoldedQuery test(query, platform::upperCaseTable());
    for (auto _ : state) benchmark::DoNotOptimize(test.foundIn(body.c_str(), body.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(body.size() * 2));
}
BENCHMARK(BM_BodyScannedCaseBlind)->Arg(0)->Arg(1);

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

// Every name the walk meets is turned from host UTF-8 into a device name.
void BM_HostNameToDevice(benchmark::State& state) {
    const std::string name = state.range(0) == 0 ? "Quarterly budget review 2006 final version.xls"
                                                 : "R\xC3\xA9sum\xC3\xA9 \xE2\x80\x94 \xE6\x97\xA5\xE6\x9C\xAC.doc";
    char16_t out[platform::kMaxNameUnits];
    for (auto _ : state) benchmark::DoNotOptimize(platform::hostNameToDevice(name.data(), name.size(), out, platform::kMaxNameUnits));
}
BENCHMARK(BM_HostNameToDevice)->Arg(0)->Arg(1);

// Every file opened (a help page, a listed file's size and date) has its path turned back.
void BM_DevicePathToHost(benchmark::State& state) {
    const std::u16string path = u"\\My Documents\\Reports\\2006\\Quarterly budget review final version.xls";
    std::string out;
    for (auto _ : state) {
        out.clear();
        benchmark::DoNotOptimize(platform::deviceTextToHost(path.data(), path.size(), out));
    }
}
BENCHMARK(BM_DevicePathToHost);

void BM_FormatDateTime(benchmark::State& state) {
    const platform::SYSTEMTIME time{2006, 12, 0, 24, 18, 5, 0, 0};
    char16_t out[40];
    for (auto _ : state) {
        formatDateTime(time, out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_FormatDateTime);

}  // namespace

BENCHMARK_MAIN();
