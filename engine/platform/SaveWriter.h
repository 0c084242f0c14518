// SaveWriter: the one background thread that writes the game's files, so that a save costs the
// game thread only the hand-over of its encoded bytes. Requests are carried out in the order the
// files were first asked for; a newer request for a file replaces an older one that still waits
// (the latest state wins, the file's place in the queue stays). Each write is
// DataFolder::ReplaceFile (temporary file, fsync, rename, folder fsync), so a crash at any moment
// leaves the file as some request wrote it. Reads through SaveWriter see what is still waiting.
// A failure is logged once per file until that file is written again.
#pragma once

#include "engine/platform/DataFolder.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace quill {

class SaveWriter {
public:
    /// Queues `bytes` to replace `file` (a relative path is resolved against the working folder
    /// now); the folder of the file is created (0700) if missing. Returns at once; the bytes are
    /// taken over, nothing else is allocated for an absolute path asked for before. Main thread.
    static void Write(const std::filesystem::path& file, std::string bytes);
    /// Queues the deletion of `file`; it replaces a write that still waits.
    static void Remove(const std::filesystem::path& file);
    /// The file as it will be once the queue is written: the bytes of a waiting (or running)
    /// write, NotFound for a waiting deletion, else DataFolder::ReadFile. Main thread.
    static FileRead Read(const std::filesystem::path& file, uintmax_t maxBytes);
    /// Blocks until everything asked for before the call is done (written, or failed and
    /// logged). For a clean exit and for the app going to the background. Main thread.
    static void Flush();
    /// Flush, then ends the thread; the next request starts a new one. A process that forks
    /// calls it first: the child has no writer thread and starts its own.
    static void Shutdown();

    /// While held, the writer starts nothing new (the write in progress finishes): lets tests
    /// see requests wait. Flush and Shutdown release it.
    static void Hold(bool held);
    /// Requests made since the start of the process.
    static uint64_t RequestCount();
    /// Writes and deletions carried out on disk (successful or not).
    static uint64_t PerformedCount();
};

} // namespace quill
