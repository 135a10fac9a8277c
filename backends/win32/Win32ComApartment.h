#pragma once

// COM on the calling thread for as long as this lives: started once for the thread that makes
// the windows, and shut down only after the last of them, whose accessible objects COM marshals.
class Win32ComApartment {
public:
    Win32ComApartment();
    ~Win32ComApartment();
    Win32ComApartment(const Win32ComApartment&) = delete;
    Win32ComApartment& operator=(const Win32ComApartment&) = delete;

private:
    bool started_;
};
