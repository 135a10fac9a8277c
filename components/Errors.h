#pragma once

#include <stdexcept>

// The platform's errors. The message is what the error box shows.
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EIntOverflow : public Exception {
public:
    EIntOverflow() : Exception("整数オーバーフロー") {}
};

class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};
