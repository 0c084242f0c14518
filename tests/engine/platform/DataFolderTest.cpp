/*
 * Exercises the data folder on a real file system: where it lies, how it is created, and how files
 * in it are written, read, moved aside and tidied up. Each test gets a fresh directory under /tmp
 * and a log capture, and points the static folder path there if it needs to. Results are checked
 * by looking at the disk itself, with the log showing whether a failure was reported. The path,
 * the environment and the working folder belong to the whole process, so they are put back
 * afterwards.
 */
#include "engine/platform/DataFolder.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace quill {
namespace {

namespace fs = std::filesystem;

// Gives an empty string for a file that cannot be opened, so a missing file fails a comparison
// with expected text.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Sets or unsets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        // The old value is copied into a string before the change, since setenv may invalidate the
        // pointer from getenv. A variable that was unset stays apart from one that was empty, so
        // the destructor can restore either.
        if (const char* old = std::getenv(name))
            previous = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { previous ? setenv(name, previous->c_str(), 1) : unsetenv(name); }

private:
    const char* name;
    std::optional<std::string> previous;
};

class DataFolderTest : public testing::Test {
protected:
    void SetUp() override {
        // An array, not a pointer to a literal, because mkdtemp writes the final name over the X
        // characters.
        char pattern[] = "/tmp/quillrun-data-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
    }
    void TearDown() override {
        // The path is static, so it is reset here to keep it from pointing at a removed directory.
        DataFolder::SetPath({});
        std::error_code error;
        // The overload with an error code does not throw for a file system error, so a failed
        // removal cannot break the teardown.
        fs::remove_all(root, error);
    }

    fs::path root;
    LogCapture log;
};

TEST_F(DataFolderTest, DefaultPathFollowsTheEnvironment) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(DataFolder::DefaultPath(), fs::path("/xdg/data/quillrun"));
    }
    // Unset, relative and empty values must all be passed over in favour of the folder under HOME.
    for (const char* xdgValue : {static_cast<const char*>(nullptr), "relative/data", ""}) {
        SCOPED_TRACE(xdgValue ? xdgValue : "unset");
        ScopedEnv xdg("XDG_DATA_HOME", xdgValue);
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(DataFolder::DefaultPath(), fs::path("/home/player/.local/share/quillrun"));
    }
}

TEST_F(DataFolderTest, PathIsTheDefaultUntilSet) {
    ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
    DataFolder::SetPath({});
    EXPECT_EQ(DataFolder::Path(), fs::path("/xdg/data/quillrun"));
    DataFolder::SetPath(root / "chosen");
    EXPECT_EQ(DataFolder::Path(), root / "chosen");
}

TEST_F(DataFolderTest, EnsureCreatesAPrivateFolderAndLeavesExistingOnesAlone) {
    fs::path folder = root / "a" / "b" / "quillrun";
    DataFolder::SetPath(folder);
    ASSERT_TRUE(DataFolder::Ensure());
    // Only the owner gets access (0700), and the missing parents "a" and "b" were created on the
    // way.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);

    // Widens the folder to 0750. The next Ensure must succeed without narrowing it again.
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    EXPECT_TRUE(DataFolder::Ensure());
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DataFolderTest, EnsureFailsWithALogLineWhenAFileIsInTheWay) {
    std::ofstream(root / "blocker") << "x";
    // A regular file stands where a parent folder is needed, so creation fails even for root.
    DataFolder::SetPath(root / "blocker" / "quillrun");
    EXPECT_FALSE(DataFolder::Ensure());
    EXPECT_EQ(log.Count("Cannot create the data folder"), 1);
}

TEST_F(DataFolderTest, WriteFileAtomicReplacesTheContentAndLeavesNoTemporaryFile) {
    DataFolder::SetPath(root);
    // A bare name is placed in the data folder, while the second call passes a full path to the
    // same file. The new text is shorter, so any rest of the old one would show.
    ASSERT_TRUE(DataFolder::WriteFileAtomic("player.data", "old content that is longer"));
    ASSERT_TRUE(DataFolder::WriteFileAtomic(root / "player.data", "new"));
    EXPECT_EQ(ReadText(root / "player.data"), "new");
    EXPECT_EQ(fs::status(root / "player.data").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(root))
        ++entries;
    // Counting the entries finds a leftover temporary under whatever name it has.
    EXPECT_EQ(entries, 1);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DataFolderTest, WriteFileAtomicFailureKeepsTheOldFileAndRemovesTheTemporary) {
    DataFolder::SetPath(root);
    fs::create_directory(root / "occupied"); // a folder cannot be replaced by a file
    std::ofstream(root / "occupied" / "keep") << "x";
    EXPECT_FALSE(DataFolder::WriteFileAtomic("occupied", "new"));
    EXPECT_TRUE(fs::is_directory(root / "occupied"));
    EXPECT_EQ(log.Count("Cannot write "), 1);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(root))
        ++entries;
    // Only "occupied" may remain: the temporary has to be removed on failure as well.
    EXPECT_EQ(entries, 1);

    // The parent folder does not exist and is not created for the caller. The log count is a
    // running total, hence 2.
    EXPECT_FALSE(DataFolder::WriteFileAtomic(root / "missing" / "player.data", "new"));
    EXPECT_EQ(log.Count("Cannot write "), 2);
}

TEST_F(DataFolderTest, ARelativeFolderIsResolvedOnceAndCanBeCreated) {
    const fs::path previous = fs::current_path();
    fs::current_path(root);
    // Read back instead of using root, because the system may report the directory under another
    // path, for instance when /tmp is a link.
    const fs::path here = fs::current_path();
    DataFolder::SetPath("rel1");
    EXPECT_EQ(DataFolder::Path(), here / "rel1");
    EXPECT_TRUE(DataFolder::Ensure());
    EXPECT_TRUE(fs::is_directory(here / "rel1"));

    DataFolder::SetPath("./rel2/");
    // The leading "./" and the trailing slash must be gone from the resolved path.
    EXPECT_EQ(DataFolder::Path(), here / "rel2");
    fs::current_path(here / "rel1"); // a later change of working folder does not move it
    EXPECT_EQ(DataFolder::Path(), here / "rel2");
    EXPECT_TRUE(DataFolder::Ensure());
    EXPECT_TRUE(fs::is_directory(here / "rel2"));
    // Goes back before the teardown removes the directory the process would otherwise still be in.
    fs::current_path(previous);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DataFolderTest, ReadFileTellsAMissingFileFromOneThatCannotBeRead) {
    using Status = FileRead::StatusEnum;
    std::ofstream(root / "file") << "12345";
    fs::create_directory(root / "folder");
    // A link to itself, which cannot be resolved, unlike the next one, whose target is merely
    // absent.
    fs::create_symlink("loop", root / "loop");
    fs::create_symlink("nowhere", root / "dangling");
    // Opening a pipe for reading normally waits for a writer, so a reader that did not rule it out
    // could hang here.
    ASSERT_EQ(::mkfifo((root / "pipe").c_str(), 0600), 0);
    struct Case {
        const char* name;
        uintmax_t maxBytes;
        Status status;
        const char* reason;
    };
    // The limit is inclusive: 5 bytes pass with a limit of 5 and fail with 4. A path that runs
    // through a regular file and a link with no target both count as missing, not as errors.
    for (const Case& c : {Case{"file", 5, Status::Read, ""}, Case{"file", 4, Status::TooLarge, "5 bytes"},
                          Case{"missing", 5, Status::NotFound, ""}, Case{"file/below", 5, Status::NotFound, ""},
                          Case{"dangling", 5, Status::NotFound, ""}, Case{"folder", 5, Status::NotAFile, "regular"},
                          Case{"pipe", 5, Status::NotAFile, "regular"},
                          Case{"loop", 5, Status::Unreadable, "Too many levels of symbolic links"}}) {
        FileRead read = DataFolder::ReadFile(root / c.name, c.maxBytes);
        EXPECT_EQ(read.Status, c.status) << c.name;
        // An empty reason is found in any string, so those rows put no demand on the text.
        EXPECT_NE(read.Reason.find(c.reason), std::string::npos) << c.name << ": " << read.Reason;
        EXPECT_EQ(read.Bytes, c.status == Status::Read ? "12345" : "") << c.name;
    }
    if (::geteuid() != 0) { // root reads any file
        fs::permissions(root / "file", fs::perms::none);
        EXPECT_EQ(DataFolder::ReadFile(root / "file", 5).Status, Status::Unreadable);
    }
}

TEST_F(DataFolderTest, MoveAsideTakesTheFirstFreeNameAndNeverReplacesOne) {
    std::ofstream(root / "player.data") << "new";
    std::ofstream(root / "player.data.old") << "first";
    fs::create_symlink("nowhere", root / "player.data.old-2"); // a broken link is an entry too
    Result<fs::path> aside = DataFolder::MoveAside(root / "player.data", ".old");
    ASSERT_TRUE(aside.Ok()) << aside.Error();
    // ".old" is taken by a file and ".old-2" by a link whose target is absent. A check that
    // follows links would call the second one free and overwrite it.
    EXPECT_EQ(*aside, root / "player.data.old-3");
    EXPECT_EQ(ReadText(*aside), "new");
    EXPECT_EQ(ReadText(root / "player.data.old"), "first");
    EXPECT_FALSE(fs::exists(root / "player.data"));

    EXPECT_FALSE(DataFolder::MoveAside(root / "player.data", ".old").Ok()) << "nothing to move";
    ASSERT_TRUE(DataFolder::MoveAside(root / "player.data.old-2", ".x").Ok());
    // The link itself is moved, not its target, and the suffix goes after the whole existing name.
    EXPECT_TRUE(fs::is_symlink(root / "player.data.old-2.x"));
}

} // namespace
} // namespace quill

namespace quill {
namespace {

TEST_F(DataFolderTest, TemporariesOfDeadWritersAreRemovedAndThoseOfLiveOnesKept) {
    const fs::path file = root / "player.data";
    const std::string own = "player.data.tmp-" + std::to_string(::getpid());
    // One name for each outcome: this process's own id is alive, 999999999 is above the highest
    // process id Linux gives out, "x" is no id at all, and the last belongs to a different file.
    // Only the second may be removed, which makes the count 1.
    for (const std::string& name : {own, std::string("player.data.tmp-999999999"), std::string("player.data.tmp-x"),
                                    std::string("music.data.tmp-999999999")})
        std::ofstream(root / name) << "torn";
    EXPECT_EQ(DataFolder::RemoveStaleTemporaries(file), 1);
    EXPECT_TRUE(fs::exists(root / own));
    EXPECT_FALSE(fs::exists(root / "player.data.tmp-999999999"));
    EXPECT_TRUE(fs::exists(root / "player.data.tmp-x"));
    EXPECT_TRUE(fs::exists(root / "music.data.tmp-999999999"));
}

} // namespace
} // namespace quill
