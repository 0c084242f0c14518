#include "engine/platform/WebPageOpener.h"

#include "engine/core/Log.h"
#include "support/RecordingWebPageOpener.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(WebPageOpenerTest, OnlyWellFormedHttpsAddressesAreHandedOn) {
    const char* allowed[] = {
        "https://example.com",       "https://www.example.com/quillrun", "HTTPS://Example.COM/path?query=1&b=%20#top",
        "https://example.com:8443/", "https://192.0.2.7/page",
    };
    const std::string refused[] = {
        "http://example.com/",
        "javascript:alert(1)",
        "file:///etc/passwd",
        "https://exa mple.com/",
        "https://example.com/a page",
        " https://example.com/",
        "https://example.com/\n",
        std::string("https://example.com/\0x", 22),
        "https://",
        "https:///path",
        "https://user:secret@example.com/",
        "https://example.com@evil.example/",
        "https://example.com:0/",
        "https://example.com:65536/",
        "https://example.com:/",
        "https://.example.com/",
        "https://example..com/",
        "https://example.com\\@evil.example/",
        "https://exämple.com/",
        "mailto:someone@example.com",
        "",
        "https://example.com/" + std::string(3000, 'a'),
    };
    RecordingWebPageOpener opener;
    LogCapture log;
    for (const char* url : allowed)
        EXPECT_TRUE(WebPageOpener::Current().Open(url)) << url;
    for (const std::string& url : refused)
        EXPECT_FALSE(WebPageOpener::Current().Open(url)) << url;
    EXPECT_EQ(opener.Opened(), std::vector<std::string>(std::begin(allowed), std::end(allowed)));
    EXPECT_EQ(log.Count("Web page refused"), static_cast<int>(std::size(refused))) << "one line each";
    EXPECT_TRUE(log.Contains("\"javascript:alert(1)\""));
}

TEST(WebPageOpenerTest, TheBuiltInOpenerOnlyLogsWithoutAWindow) {
    WebPageOpener& builtIn = WebPageOpener::Current();
    LogCapture log;
    EXPECT_FALSE(builtIn.Open("https://example.com/quillrun"));
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>{"Web page (not opened without a window): https://example.com/quillrun"});
    {
        RecordingWebPageOpener opener;
        EXPECT_EQ(&WebPageOpener::Current(), &opener);
    }
    EXPECT_EQ(&WebPageOpener::Current(), &builtIn);
}

} // namespace
} // namespace quill
