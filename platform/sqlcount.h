#pragma once

#include <QString>

// The statement that counts the rows of a select: the select without its ORDER BY, which
// changes the order of the rows but never their number, inside SELECT COUNT(*). Without
// the ordering SQLite can fold the select into the count and answer it from an index
// alone, instead of running the whole select a second time. An ORDER BY that holds a
// parameter stays, so that every parameter of the select still has its place.
QString CountSql(const QString& select);
