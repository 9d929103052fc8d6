// The benchmark program's main: with the window layer built, the application object lives in
// main's frame, so it is destroyed before the exit handlers run (a static one crashed at exit).
#include <benchmark/benchmark.h>

#ifdef ZTMCA_BENCH_WITH_QT
#include <QApplication>
#endif

int main(int argc, char** argv) {
#ifdef ZTMCA_BENCH_WITH_QT
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
