// RecordingWebPageOpener: a web-page opener for tests that keeps the addresses it was handed (only
// those that passed WebPageOpener's check) instead of opening them, and is current while it lives.
#pragma once

#include "engine/platform/WebPageOpener.h"

#include <string>
#include <vector>

namespace quill {

class RecordingWebPageOpener final : public WebPageOpener {
public:
    RecordingWebPageOpener() { SetCurrent(this); }
    ~RecordingWebPageOpener() override { SetCurrent(nullptr); }

    const std::vector<std::string>& Opened() const { return opened; }

protected:
    bool OpenAllowed(const std::string& url) override {
        opened.push_back(url);
        return true;
    }

private:
    std::vector<std::string> opened;
};

} // namespace quill
