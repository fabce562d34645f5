#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <utility>

// Every failure the program reports to the user carries its text as a QString; what()
// gives the same text in UTF-8 for anything that only knows std::exception.
class AppError : public std::exception {
public:
    explicit AppError(QString message)
        : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// Raised by the database layer; the text is the database's own. The code is SQLite's
// primary result code (0 when the failure did not come from SQLite).
class DatabaseError : public AppError {
public:
    explicit DatabaseError(QString message, int code = 0) : AppError(std::move(message)), code_(code) {}
    int code() const noexcept { return code_; }
    // Another connection holds the file: the statement gave up after the busy wait.
    bool busy() const noexcept { return code_ == 5 || code_ == 6; } // SQLITE_BUSY, SQLITE_LOCKED

private:
    int code_;
};

// A text that is not a whole number where one is required.
class ConvertError : public AppError {
public:
    using AppError::AppError;
};

// An amount or a balance beyond what 64 bits hold: refused rather than wrapped around.
class OverflowError : public ConvertError {
public:
    using ConvertError::ConvertError;
};

// A key looked up in a dictionary that does not hold it.
class KeyNotFoundError : public AppError {
public:
    using AppError::AppError;
};

// A position outside a list.
class IndexError : public AppError {
public:
    using AppError::AppError;
};
