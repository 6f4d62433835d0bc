#pragma once
// Test environment: a fresh temporary working folder with the shipped working files, fresh
// globals, and a fresh embedded database holding every declared table.

#include "platform/db/connection.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace testenv {

enum class Driver { Native, Odbc };
const char* driverName(Driver d);

// Opens a new SQLite database file natively or through the SQLite ODBC driver.
std::unique_ptr<platform::Connection> openDatabase(const QString& file, Driver driver);
// Creates every declared table (per-season ones for `season`); fails the test on error.
void createAllTables(platform::Connection& c, int season);
// Copies the shipped working files (layouts/) into `dir`.
void layShippedFiles(const QString& dir);

// Base fixture: working folder set, globals reset, ak_kurum_a = 1, season 2023 names set,
// g().baglanti on a fresh embedded database with all tables.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override { setUpWith(Driver::Native); }
    void TearDown() override;
    void setUpWith(Driver driver);
    QString workdir() const { return dir_.path(); }
    platform::Connection& conn();

    QTemporaryDir dir_;
};

// The same fixture run once natively and once through ODBC.
class DbBothTest : public DbTest, public ::testing::WithParamInterface<Driver> {
protected:
    void SetUp() override { setUpWith(GetParam()); }
};

}  // namespace testenv

#define KURUM_BOTH_DRIVERS(Suite)                                                                    \
    INSTANTIATE_TEST_SUITE_P(Drivers, Suite,                                                          \
                             ::testing::Values(testenv::Driver::Native, testenv::Driver::Odbc),       \
                             [](const auto& info) { return std::string(testenv::driverName(info.param)); })
