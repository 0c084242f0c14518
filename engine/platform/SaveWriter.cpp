#include "engine/platform/SaveWriter.h"

#include "engine/core/Log.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace quill {

namespace {

namespace fs = std::filesystem;

enum class OperationEnum { None, Write, Remove };

// One per file ever asked for; kept for the life of the process, so that a later request for the
// same file allocates nothing.
struct Slot {
    fs::path file;
    OperationEnum waiting = OperationEnum::None;
    std::string waitingBytes;
    uint64_t order = 0; // when the waiting request was first made
    OperationEnum running = OperationEnum::None;
    // The bytes being written. Only the writer changes them, under the lock; readers copy them
    // under the lock while the writer reads them outside it.
    std::string runningBytes;
    std::string lastFailure; // the writer thread's alone
};

class Writer {
public:
    // The log must outlive the writer, which may still log while it drains at exit: touching
    // it first makes its state older than ours, so it is destroyed later.
    Writer() { Log::IsConsoleEnabled(); }
    ~Writer() { Shutdown(); }

    void Request(const fs::path& file, OperationEnum operation, std::string& bytes);
    FileRead Read(const fs::path& file, uintmax_t maxBytes);
    void Flush();
    void Shutdown();
    void Hold(bool held);
    uint64_t Requests();
    uint64_t Performed();

private:
    Slot& SlotFor(const fs::path& file);
    Slot* Find(const fs::path& file);
    Slot* Oldest();
    bool Busy() const;
    void Run();
    static std::optional<std::string> Perform(const Slot& slot);
    static void Report(Slot& slot, const std::optional<std::string>& failure);

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Slot> slots; // stable addresses while growing
    std::thread thread;
    uint64_t nextOrder = 0;
    uint64_t requests = 0;
    uint64_t performed = 0;
    bool stopping = false;
    bool held = false;
};

Writer& TheWriter() {
    static Writer writer;
    return writer;
}

void Writer::Request(const fs::path& file, OperationEnum operation, std::string& bytes) {
    {
        std::lock_guard lock(mutex);
        Slot& slot = SlotFor(file);
        if (slot.waiting == OperationEnum::None)
            slot.order = nextOrder++;
        slot.waiting = operation;
        // The replaced bytes go back to the caller, to be freed outside the lock.
        slot.waitingBytes.swap(bytes);
        ++requests;
        if (!thread.joinable())
            thread = std::thread([this] { Run(); });
    }
    wake.notify_one();
}

FileRead Writer::Read(const fs::path& file, uintmax_t maxBytes) {
    {
        std::lock_guard lock(mutex);
        if (const Slot* slot = Find(file)) {
            bool waiting = slot->waiting != OperationEnum::None;
            OperationEnum latest = waiting ? slot->waiting : slot->running;
            const std::string& bytes = waiting ? slot->waitingBytes : slot->runningBytes;
            if (latest == OperationEnum::Remove)
                return {FileRead::StatusEnum::NotFound, {}, {}};
            if (latest == OperationEnum::Write && bytes.size() > maxBytes)
                return {
                    FileRead::StatusEnum::TooLarge, {}, std::to_string(bytes.size()) + " bytes waiting to be written"};
            if (latest == OperationEnum::Write)
                return {FileRead::StatusEnum::Read, bytes, {}};
        }
    }
    // Nothing waits for this file, and only this thread could ask for it: the disk is current.
    return DataFolder::ReadFile(file, maxBytes);
}

void Writer::Flush() {
    std::unique_lock lock(mutex);
    held = false;
    wake.notify_one();
    idle.wait(lock, [this] { return !Busy(); });
}

void Writer::Shutdown() {
    {
        std::lock_guard lock(mutex);
        if (!thread.joinable())
            return;
        held = false;
        stopping = true;
    }
    wake.notify_one();
    thread.join();
    std::lock_guard lock(mutex);
    thread = std::thread();
    stopping = false;
}

void Writer::Hold(bool hold) {
    {
        std::lock_guard lock(mutex);
        held = hold;
    }
    wake.notify_one();
}

uint64_t Writer::Requests() {
    std::lock_guard lock(mutex);
    return requests;
}

uint64_t Writer::Performed() {
    std::lock_guard lock(mutex);
    return performed;
}

Slot& Writer::SlotFor(const fs::path& file) {
    if (Slot* slot = Find(file))
        return *slot;
    Slot& slot = slots.emplace_back();
    slot.file = file;
    return slot;
}

Slot* Writer::Find(const fs::path& file) {
    for (Slot& slot : slots)
        if (slot.file.native() == file.native())
            return &slot;
    return nullptr;
}

Slot* Writer::Oldest() {
    Slot* oldest = nullptr;
    for (Slot& slot : slots)
        if (slot.waiting != OperationEnum::None && (!oldest || slot.order < oldest->order))
            oldest = &slot;
    return oldest;
}

bool Writer::Busy() const {
    for (const Slot& slot : slots)
        if (slot.waiting != OperationEnum::None || slot.running != OperationEnum::None)
            return true;
    return false;
}

void Writer::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        Slot* slot = held ? nullptr : Oldest();
        if (!slot) {
            idle.notify_all();
            if (stopping)
                return;
            wake.wait(lock);
            continue;
        }
        slot->running = slot->waiting;
        slot->waiting = OperationEnum::None;
        // The buffers trade places, so the next request's swap hands back the old one.
        slot->runningBytes.swap(slot->waitingBytes);
        lock.unlock();
        Report(*slot, Perform(*slot));
        lock.lock();
        slot->running = OperationEnum::None;
        slot->runningBytes.clear();
        ++performed;
    }
}

std::optional<std::string> Writer::Perform(const Slot& slot) {
    if (slot.running == OperationEnum::Remove)
        return DataFolder::RemoveFile(slot.file);
    const fs::path folder = slot.file.parent_path();
    if (std::optional<std::string> failure = DataFolder::CreatePrivateFolder(folder))
        return "Cannot create the data folder " + folder.string() + ": " + *failure;
    return DataFolder::ReplaceFile(slot.file, slot.runningBytes);
}

// A full disk would otherwise log the same line at every save.
void Writer::Report(Slot& slot, const std::optional<std::string>& failure) {
    if (!failure) {
        slot.lastFailure.clear();
        return;
    }
    if (*failure == slot.lastFailure)
        return;
    Log::Error(*failure);
    slot.lastFailure = *failure;
}

// A relative path is resolved now: the thread must not depend on the working folder of the
// moment it gets to the request. An absolute one is passed on as it is, without a copy.
template <class Use>
auto WithAbsolute(const fs::path& file, Use&& use) {
    if (file.is_absolute())
        return use(file);
    return use(DataFolder::Absolute(file));
}

} // namespace

void SaveWriter::Write(const fs::path& file, std::string bytes) {
    WithAbsolute(file, [&](const fs::path& absolute) { TheWriter().Request(absolute, OperationEnum::Write, bytes); });
}

void SaveWriter::Remove(const fs::path& file) {
    std::string none;
    WithAbsolute(file, [&](const fs::path& absolute) { TheWriter().Request(absolute, OperationEnum::Remove, none); });
}

FileRead SaveWriter::Read(const fs::path& file, uintmax_t maxBytes) {
    return WithAbsolute(file, [&](const fs::path& absolute) { return TheWriter().Read(absolute, maxBytes); });
}

void SaveWriter::Flush() { TheWriter().Flush(); }
void SaveWriter::Shutdown() { TheWriter().Shutdown(); }
void SaveWriter::Hold(bool held) { TheWriter().Hold(held); }
uint64_t SaveWriter::RequestCount() { return TheWriter().Requests(); }
uint64_t SaveWriter::PerformedCount() { return TheWriter().Performed(); }

} // namespace quill
