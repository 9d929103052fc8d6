#pragma once
// The one application object of the benchmark process, on the offscreen platform; widgets need a
// QApplication, so every benchmark that draws with Qt shares this one.
#include <QApplication>

namespace ztmca::bench {

inline QApplication& Application() {
    static int argc = 1;
    static char name[] = "ztmca_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    return application;
}

}  // namespace ztmca::bench
