// LoopbackHttpServer: a tiny HTTP/1.1 server on 127.0.0.1 (ephemeral port) for tests. It serves
// one configurable answer to every request on its own thread, one connection at a time, and can
// hold the answer back, drip it byte by byte, or hang up instead. It keeps what it was sent (a
// body announced by Content-Length is read). Stops itself when destroyed.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace quill {

struct HttpAnswer {
    int Status = 200;
    std::string Body{};
    /// Waited before answering (cut short when the server stops).
    std::chrono::milliseconds Delay{0};
    /// Closes the connection after reading the request, without any answer.
    bool HangUp = false;
    /// Off: no Content-Length header; the body ends when the connection closes.
    bool SendLength = true;
    /// Non-zero: the answer goes out one byte at a time, this long apart (a server that drips).
    std::chrono::milliseconds DripInterval{0};
};

struct HttpRequest {
    /// "GET /settings.json HTTP/1.1".
    std::string RequestLine;
    std::string Body;
};

class LoopbackHttpServer {
public:
    explicit LoopbackHttpServer(HttpAnswer answer = {});
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    /// 0 when the server could not start (the constructor has then failed the test).
    uint16_t Port() const { return port; }
    /// "http://127.0.0.1:<port><path>".
    std::string Url(std::string_view path = "/settings.json") const;
    /// Requests read so far.
    int RequestCount() const { return requests.load(); }
    /// Copies of the requests read so far, in order.
    std::vector<HttpRequest> Requests() const;
    /// Replaces the answer for later requests. Safe while the server runs.
    void SetAnswer(HttpAnswer answer);

private:
    void Run();
    void Serve(int connection);
    void Answer(int connection, const HttpAnswer& answer);
    HttpAnswer CurrentAnswer();
    bool WaitUnlessStopping(std::chrono::milliseconds delay);

    int listener = -1;
    uint16_t port = 0;
    std::atomic<int> requests{0};
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::vector<HttpRequest> received;
    bool stopping = false;
    HttpAnswer answer;
    std::thread thread;
};

} // namespace quill
