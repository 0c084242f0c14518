/*
 * Checks that Resources finds text files below its root by a path without extension, refuses paths
 * that lead out of the root, and shares cached texts until they are unloaded. The fixture points
 * the process-wide root at a fresh folder, each test writes files there and asks for them by
 * resource path, and the root is cleared afterwards. A log capture tells a plain miss, which is
 * silent, from a refused path, which logs one line.
 */
#include "engine/resources/Resources.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace quill {
namespace {

namespace fs = std::filesystem;

// Each test gets its own root inside a scratch folder, so a file one level above the root can
// stand for what a ".." path would try to reach.
class ResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name make the folder unique, so test processes running side
        // by side don't write into each other's roots.
        scratch = fs::temp_directory_path() / ("quillrun-resources-" + std::to_string(getpid()) + "-" + info->name());
        root = scratch / "root";
        fs::create_directories(root);
        Resources::SetRoot(root);
    }

    void TearDown() override {
        // The root outlives the test object, so it is cleared before the folder goes; otherwise it
        // would still name a deleted folder.
        Resources::SetRoot({});
        std::error_code error;
        fs::remove_all(scratch, error);
    }

    void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a test loads it.
        std::ofstream(file, std::ios::binary) << text;
    }

    fs::path scratch, root;
};

TEST_F(ResourcesTest, LoadsByResourcePathPreferringJson) {
    Write(root / "JSON/Levels.json", R"({"levels": []})");
    Write(root / "JSON/Levels.txt", "not this one");
    Write(root / "Localization/English.txt", "Hello");
    Write(root / "Notes/readme.md", "as given");
    Write(root / "Empty.json", "");
    Write(root / "Marked.txt", "\xEF\xBB\xBFtext");

    struct Case {
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"JSON/Levels", R"({"levels": []})"},
        {"Localization/English", "Hello"},
        {"Notes/readme.md", "as given"},
        {"Empty", ""},
        {"Marked", "text"}, // the byte order mark is dropped
    };
    for (const auto& c : cases) {
        auto text = Resources::LoadText(c.path);
        ASSERT_TRUE(text.has_value()) << c.path;
        EXPECT_EQ(*text, c.expected) << c.path;
    }
    // The order of the list decides when both files exist: .txt comes first here and wins, while
    // LoadText above chose the .json file.
    EXPECT_EQ(Resources::Locate("JSON/Levels", {".txt", ".json"}), root / "JSON/Levels.txt");
}

TEST_F(ResourcesTest, MissingResourceIsEmptyAndSilent) {
    Write(root / "JSON/Other.json", "{}");
    Write(root / "JSON/Bare", "no extension");
    LogCapture log;
    EXPECT_FALSE(Resources::LoadText("JSON/Nothing").has_value());
    EXPECT_FALSE(Resources::LoadText("JSON").has_value()) << "a folder is not a text";
    EXPECT_FALSE(Resources::LoadText("JSON/Other.txt").has_value()) << "an extension of its own is not swapped";
    EXPECT_FALSE(Resources::LoadText("JSON/Bare").has_value()) << "only a path with an extension is taken as given";
    EXPECT_FALSE(Resources::LoadText("").has_value());
    // Other.json exists, but an empty list leaves no extension to try.
    EXPECT_FALSE(Resources::Locate("JSON/Other", {}).has_value());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ResourcesTest, PathsLeavingTheRootAreRefusedWithOneLine) {
    Write(scratch / "secret.json", "outside");
    Write(root / "JSON/Levels.json", "{}");
    const std::string outsideAbsolute = (scratch / "secret").string();
    // The second path goes down one folder and up two, so it lands beside the root, while
    // "JSON/.." only reaches the root itself and is refused too. secret.json does exist, so its
    // refusal can't be mistaken for a missing file.
    for (const std::string& path : {std::string("../secret"), std::string("JSON/../../secret"), std::string("JSON/.."),
                                    outsideAbsolute, std::string("/etc/hostname")}) {
        LogCapture log;
        EXPECT_FALSE(Resources::LoadText(path).has_value()) << path;
        EXPECT_EQ(log.Lines().size(), 1u) << path;
        EXPECT_TRUE(log.Contains(path)) << path;
    }
}

TEST_F(ResourcesTest, UnloadUnusedAssetsReleasesOnlyTextsNobodyHolds) {
    Write(root / "A.json", "a");
    Write(root / "B.json", "b");
    auto held = Resources::LoadSharedText("A");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(Resources::LoadSharedText("A"), held) << "a cached text is shared, not read again";
    EXPECT_EQ(Resources::LoadText("B"), "b");

    // Only B goes, since the cache is its last owner; A stays until held is reset below, and then
    // counts as the next 1.
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 1);
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 0);
    EXPECT_EQ(*held, "a");
    held.reset();
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 1);
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 0);
}

TEST_F(ResourcesTest, UnloadedTextsAreReadAfresh) {
    Write(root / "A.json", "first");
    EXPECT_EQ(Resources::LoadText("A"), "first");
    Write(root / "A.json", "second");
    // The file has changed, but the cached text still answers until it is unloaded.
    EXPECT_EQ(Resources::LoadText("A"), "first");
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(Resources::LoadText("A"), "second");
}

TEST_F(ResourcesTest, DefaultRootComesFromTheEnvironmentFirst) {
    const char* previous = std::getenv("QUILLRUN_RESOURCES");
    // The value is copied because setenv and unsetenv may invalidate the pointer that getenv
    // returned.
    const std::string saved = previous ? previous : "";

    setenv("QUILLRUN_RESOURCES", root.c_str(), 1);
    Resources::SetRoot({});
    EXPECT_EQ(Resources::Root(), root);

    unsetenv("QUILLRUN_RESOURCES");
    Resources::SetRoot({});
    EXPECT_EQ(Resources::Root().filename(), "resources");

    if (previous)
        setenv("QUILLRUN_RESOURCES", saved.c_str(), 1);
}

} // namespace
} // namespace quill
