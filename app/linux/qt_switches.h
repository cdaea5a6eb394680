#pragma once

#include <string>
#include <vector>

namespace mirtel {

// Settings of Qt's own that make the clock lighter, made for this program alone: each only
// where the user has not set it, and taken back out of the environment once the application
// has read them, so that programs the clock starts do not inherit them.
class TQtSwitches {
public:
    // Sets the switches; call before the application object is made.
    TQtSwitches();
    // Takes back out of the environment what the constructor set; call once the application
    // object has been made.
    void Withdraw();

    const std::vector<std::string>& Set() const { return Names; }

private:
    std::vector<std::string> Names;
};

}  // namespace mirtel
