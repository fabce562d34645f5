#pragma once

#include <QString>

#include <functional>

namespace testsupport {

// Opens the yearly report from the menu, chooses the year, runs before() and prints,
// answering the print dialog with OK.
void PrintYearlyReport(const QString& year, const std::function<void()>& before = [] {});
// Opens the statement of the account in the first row of the account list, chooses the
// year, runs before() and prints, answering the print dialog with OK.
void PrintStatementReport(const QString& year, const std::function<void()>& before = [] {});

} // namespace testsupport
