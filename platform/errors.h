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

// Raised by the database layer; the text is the database's own.
class DatabaseError : public AppError {
public:
    using AppError::AppError;
};

// A text that is not a whole number where one is required.
class ConvertError : public AppError {
public:
    using AppError::AppError;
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
