#include "platform/ui/language.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // A laptop's screen (the offscreen default of 800 x 600 is smaller than any office's).
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" KURUM_FIXTURES "/offscreen-screen.json");
    QApplication app(argc, argv);
    platform::ui::installTurkish(&app);  // as the program runs
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
