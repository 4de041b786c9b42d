// Runs the benchmarks and prints, for every pair "<name>/baseline" and "<name>/subject"
// measured in this run, the ratio subject / baseline.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Prints the usual console report and also keeps each benchmark's CPU time per iteration by name,
// so that printRatios can pair the times once every benchmark has run.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Failed runs and aggregate rows (mean, median and so on) are skipped, so only plain
            // iteration times are kept; a later run with the same name overwrites the earlier one.
            if (run.error_occurred || run.run_type != Run::RT_Iteration) {
                continue;
            }
            // The time is in the benchmark's own unit, so a pair's ratio is only meaningful when
            // baseline and subject declare the same unit.
            mTimes[run.benchmark_name()] = run.GetAdjustedCPUTime();
        }
    }

    void printRatios() const {
        std::printf("\nRatios (subject / baseline, same run):\n");
        for (const auto& [name, time] : mTimes) {
            const std::string suffix = "/subject";
            // Only names ending in "/subject" start a pair: "DrawGame/subject" gives group
            // "DrawGame" and looks up "DrawGame/baseline"; a missing or zero baseline prints
            // nothing for that group.
            if (name.size() <= suffix.size() ||
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
                continue;
            }
            std::string group = name.substr(0, name.size() - suffix.size());
            auto base = mTimes.find(group + "/baseline");
            if (base != mTimes.end() && base->second > 0) {
                std::printf("  %-50s %8.3f\n", group.c_str(), time / base->second);
            }
        }
    }

  private:
    std::map<std::string, double> mTimes;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
