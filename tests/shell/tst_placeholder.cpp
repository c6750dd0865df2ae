#include <gtest/gtest.h>

#include <QCoreApplication>

// Holds the executable together until the library's first unit arrives.
TEST(Harness, ApplicationObjectExists) { EXPECT_NE(QCoreApplication::instance(), nullptr); }
