#include <gtest/gtest.h>

#include <QApplication>

// The main of every test program that drives widgets. They run without a display,
// and so do the bench programs they start: the platform is set for the children too.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
