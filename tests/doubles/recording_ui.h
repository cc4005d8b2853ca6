// The message box of the tests: keeps every text it was asked to show.
#pragma once

#include <string>
#include <vector>

#include "core/services.h"

namespace vx::test {

class RecordingUi : public Ui {
public:
    std::vector<std::string> messages;
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
};

}  // namespace vx::test
