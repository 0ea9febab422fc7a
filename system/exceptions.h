// The error family of the platform layer. A platform operation that fails the way the program
// expects it to raises one of these; its Message is a CP936 text such as
// "Invalid data type for 'Installed'". The window's handler guard shows it.
#pragma once

#include <exception>

#include "system/codepage.h"

class Exception : public std::exception {
public:
  explicit Exception(AnsiString message) : Message(std::move(message)) {}
  const char* what() const noexcept override { return Message.c_str(); }
  AnsiString Message;
};

class ERegistryException : public Exception {
  using Exception::Exception;
};
class EIniFileException : public Exception {
  using Exception::Exception;
};
// A COM call failed; the message is the system's description of the error code.
class EOleSysError : public Exception {
public:
  EOleSysError(AnsiString message, long errorCode) : Exception(std::move(message)), ErrorCode(errorCode) {}
  long ErrorCode;
};
// An object lacks an interface that was asked of it.
class EIntfCastError : public Exception {
  using Exception::Exception;
};

