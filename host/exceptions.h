#pragma once
// The exception classes of the platform's class library that the system raises and catches.
#include <QString>
#include <exception>

namespace host {

// Root of every exception the program raises; carries a message like the class library's.
class Exception : public std::exception {
public:
    explicit Exception(QString message, int systemCode = 0)
        : message_(std::move(message)), utf8_(message_.toUtf8()), systemCode_(systemCode) {}
    const QString& Message() const { return message_; }
    // The operating system's error number behind the failure (errno), 0 when none.
    int SystemCode() const { return systemCode_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
    int systemCode_;
};

#define HOST_EXCEPTION(Name, Base)                                                                 \
    class Name : public Base {                                                                     \
    public:                                                                                        \
        using Base::Base;                                                                          \
    };

HOST_EXCEPTION(EListError, Exception)          // list index or duplicate errors
HOST_EXCEPTION(EArgumentOutOfRange, Exception) // index or count outside the valid range
HOST_EXCEPTION(EOutOfMemory, Exception)        // a container cannot grow further
HOST_EXCEPTION(EInvalidOperation, Exception)   // an operation not allowed in this state
HOST_EXCEPTION(EConvertError, Exception)       // assignment or conversion between classes
HOST_EXCEPTION(EComponentError, Exception)     // component naming and ownership
HOST_EXCEPTION(EStreamError, Exception)        // stream failures
HOST_EXCEPTION(EReadError, EStreamError)       // a stream read returned less than asked
HOST_EXCEPTION(EWriteError, EStreamError)      // a stream write stored less than asked
HOST_EXCEPTION(EFCreateError, EStreamError)    // a file cannot be created
HOST_EXCEPTION(EFOpenError, EStreamError)      // a file cannot be opened
HOST_EXCEPTION(EAbort, Exception)              // silent abort

} // namespace host
